// A large block of MappedAllocator is a mapping of its own, gone from the process once freed; a
// small one comes from the heap. A list on it keeps what it holds through its growth.
#include <orv/MappedAllocator.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// whether the pages of the block are mapped in the process
bool mapped(const void* p, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
    std::vector<unsigned char> resident((bytes + page - 1) / page + 1);
    return ::mincore(reinterpret_cast<void*>(at), bytes, resident.data()) == 0;
}

} // namespace

TEST(MappedAllocator, LargeBlocksAreMappingsGivenBackWhenFreedSmallOnesComeFromTheHeap)
{
    using Alloc = orv::MappedAllocator<std::uint32_t>;
    Alloc alloc;
    const std::size_t large = Alloc::MAPPED_FROM / sizeof(std::uint32_t);
    for (const std::size_t n : {large, large + 1, 10 * large + 3}) {
        std::uint32_t* p = alloc.allocate(n);
        ASSERT_NE(p, nullptr);
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % page, 0u) << n;
        std::memset(p, 0xab, n * sizeof(std::uint32_t));
        EXPECT_EQ(p[n - 1], 0xababababu);
        EXPECT_TRUE(mapped(p, n * sizeof(std::uint32_t))) << n;
        alloc.deallocate(p, n);
        errno = 0;
        EXPECT_FALSE(mapped(p, n * sizeof(std::uint32_t))) << n << ": still mapped after it was freed";
        EXPECT_EQ(errno, ENOMEM);
    }
    for (const std::size_t n : {std::size_t(0), std::size_t(1), large - 1}) {
        std::uint32_t* p = alloc.allocate(n);
        ASSERT_NE(p, nullptr);
        if (n > 0)
            p[n - 1] = 7;
        alloc.deallocate(p, n); // from the heap: a munmap would fail here, a free of a mapping abort
    }
}

TEST(MappedAllocator, AListKeepsItsItemsWhileItGrowsThroughBothKinds)
{
    std::vector<std::uint64_t, orv::MappedAllocator<std::uint64_t>> items;
    for (std::uint64_t i = 0; i < 100000; ++i)
        items.push_back(i * 3);
    for (std::uint64_t i = 0; i < 100000; ++i)
        ASSERT_EQ(items[i], i * 3);
    items.resize(10);
    items.shrink_to_fit();
    EXPECT_EQ(items.back(), 27u);
}
