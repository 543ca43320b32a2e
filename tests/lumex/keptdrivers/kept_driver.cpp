// A stand-in for an OpenGL driver: on load it takes a block that only its own global points to.
#include <cstdlib>

extern "C" {
__attribute__((visibility("default"))) void* orvtest_kept_driver_block = nullptr;
}

namespace {

__attribute__((constructor)) void takeBlock()
{
    orvtest_kept_driver_block = std::realloc(nullptr, 128);
}

} // namespace
