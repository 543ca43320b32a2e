#ifndef ORV_KERNELTERMINALCONFIG_H
#define ORV_KERNELTERMINALCONFIG_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Settings of console programs that the program-level OrvTestFramework::mainTest reads.
class ORV_BASE_EXPORT KernelTerminalConfig
{
public:
    static bool flagWindowsConsole; // true: keep the console window
    static bool flagTesting;        // true: the first argument names the context to run
    static QString mainMethod;      // the context run when not testing
};

} // namespace orv

#endif
