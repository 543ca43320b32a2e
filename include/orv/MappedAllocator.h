#ifndef ORV_MAPPEDALLOCATOR_H
#define ORV_MAPPEDALLOCATOR_H

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace orv {

// An allocator that takes a block of at least MAPPED_FROM bytes as a mapping of its own, given back
// to the system when it is freed; smaller ones come from the heap. The program lets each thread's
// heap keep a large free room (setLargeHeapSteps): a large list a worker thread makes for a while
// would keep that thread's heap as large as it was.
template <typename T>
class MappedAllocator
{
public:
    using value_type = T;
    static constexpr std::size_t MAPPED_FROM = 64 * 1024;

    MappedAllocator() noexcept = default;
    template <typename U>
    MappedAllocator(const MappedAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < MAPPED_FROM) {
            if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
                return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < MAPPED_FROM)
            std::free(p);
        else
            ::munmap(p, bytes);
    }

    template <typename U>
    bool operator==(const MappedAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const MappedAllocator<U>&) const noexcept
    {
        return false;
    }
};

} // namespace orv

#endif
