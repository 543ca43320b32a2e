/*
 * Wraps malloc and free and keeps an atomic count of the bytes handed out. The size given to
 * freeMemory() must equal the one given to getMemory(), because the count is reduced by that
 * number alone.
 */
#include <orv/XMemDevice.h>

#include <orv/Log.h>

#include <atomic>
#include <cstdlib>

namespace orv {

namespace {
std::atomic<quint64> g_allocated{0};
}

void* MemoryAllocator::getMemory(quint64 size)
{
    void* p = std::malloc(size_t(size));
    if (!p) {
        logError("MemoryAllocator::getMemory, sz:$ Problems", size);
        return nullptr;
    }
    g_allocated += size;
    return p;
}

bool MemoryAllocator::freeMemory(void* pointer, quint64 size)
{
    if (!pointer) {
        logError("MemoryAllocator::freeMemory Problems");
        return false;
    }
    std::free(pointer);
    g_allocated -= size;
    return true;
}

quint64 MemoryAllocator::allocatedMemory()
{
    return g_allocated.load();
}

} // namespace orv
