#ifndef ORV_MODULETESTS_H
#define ORV_MODULETESTS_H

#include <orv/TestContextAdder.h>
#include <orv/base_export.h>

#include <initializer_list>

namespace orv {

// Groups the registrations of a module: static ModuleTests tests{{...}, {...}};
struct ORV_BASE_EXPORT ModuleTests
{
    ModuleTests(std::initializer_list<TestContextAdder> adders);
};

} // namespace orv

#endif
