#include <orv/XPagesAhead.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> pattern(size_t size)
{
    std::vector<unsigned char> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(i * 31 + 7);
    return out;
}

// Backing pages never changes what they hold, whatever the borders of the range.
TEST(BackPages, KeepsTheContentsOfEveryRange)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t size = 16 * page;
    void* area = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(area);
    // the first half written, the second half never touched
    const std::vector<unsigned char> expected = pattern(size / 2);
    std::copy(expected.begin(), expected.end(), bytes);
    struct Range
    {
        size_t from;
        size_t length;
    };
    const Range ranges[] = {{0, size}, {3, 5}, {page - 1, 2}, {page + 17, 5 * page + 3}, {size / 2 - 1, size / 2 + 1}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.from) + "+" + std::to_string(r.length));
        orv::backPages(bytes + r.from, r.length);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes));
        for (size_t i = size / 2; i < size; ++i)
            ASSERT_EQ(bytes[i], 0) << i;
    }
    // nothing to back, and a range past the mapping's end: no harm either
    orv::backPages(nullptr, page);
    orv::backPages(bytes, 0);
    orv::backPages(bytes + size - page, 4 * page);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes));
    ::munmap(area, size);
}

// Following the blocks of a growing heap (and blocks from elsewhere in between) leaves every
// block as it was written.
TEST(PagesAhead, FollowingAHeapKeepsItsBlocks)
{
    orv::XPagesAhead ahead;
    std::vector<std::unique_ptr<std::string>> kept;
    std::vector<std::unique_ptr<std::string>> elsewhere;
    for (int i = 0; i < 20000; ++i) {
        kept.push_back(std::make_unique<std::string>(std::string(100 + i % 300, static_cast<char>('a' + i % 26))));
        ahead.follow(kept.back()->data());
        if (i % 97 == 0) {
            // a block that lies far from the heap: a large one of its own mapping
            elsewhere.push_back(std::make_unique<std::string>(std::string(1 << 20, 'z')));
            ahead.follow(elsewhere.back()->data());
        }
        ahead.follow(nullptr);
    }
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(*kept[static_cast<size_t>(i)], std::string(100 + i % 300, static_cast<char>('a' + i % 26))) << i;
    for (const auto& s : elsewhere)
        ASSERT_EQ(*s, std::string(1 << 20, 'z'));
}

} // namespace
