#ifndef ORV_XLIBBASE_H
#define ORV_XLIBBASE_H

#include <orv/base_export.h>

namespace orv {

// One-time initialisation of the base library.
class ORV_BASE_EXPORT XLibBase
{
public:
    static bool flagInitialized;
    static void iniLibrary(int argc, char** argv, char** env);
};

} // namespace orv

#endif
