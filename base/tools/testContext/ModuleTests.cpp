/*
 * The list is ignored, because constructing its TestContextAdder elements has already registered
 * the tests.
 */
#include <orv/ModuleTests.h>

namespace orv {

ModuleTests::ModuleTests(std::initializer_list<TestContextAdder>) {}

} // namespace orv
