#ifndef ORV_XLINESTORAGE_P_H
#define ORV_XLINESTORAGE_P_H

#include <orv/XLineInfo.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace orv {
namespace lineindex {

// The memory one index may take (a set value, else a share of the machine's memory and of the
// process's limits), and the record count that gives; 0 restores the default. An index that
// would need more fails with std::bad_alloc.
void setIndexLimitBytes(unsigned long long bytes);
unsigned long long indexLimitBytes();
size_t indexRecordLimit();

// Raises the capacity of v to at least records without a fault per page: the new block's pages
// for the records already held are mapped in one call before they are copied over.
// Throws std::bad_alloc past indexRecordLimit().
void reserveIndex(std::vector<XLineInfo>& v, size_t records);

// A block for an index of about `records` records, empty: the spare block of an index built
// before when it fits, else a fresh one.
std::vector<XLineInfo> takeIndexStorage(size_t records);
// Keeps the block of an index that is no longer needed for the next build (v is left empty).
// One block is kept, the larger, with its pages mapped, and freed when no build takes it within
// kSpareKeep. Small blocks are freed at once.
void parkIndexStorage(std::vector<XLineInfo>& v);

// A byte buffer in a mapping of its own, on huge pages where the system gives them.
class ByteBlock
{
public:
    using value_type = char;

    ByteBlock() = default;
    explicit ByteBlock(size_t bytes); // throws std::bad_alloc
    ~ByteBlock();
    ByteBlock(ByteBlock&& other) noexcept { swap(other); }
    ByteBlock& operator=(ByteBlock&& other) noexcept
    {
        ByteBlock(std::move(other)).swap(*this);
        return *this;
    }
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    char* data() const { return m_data; }
    size_t capacity() const { return m_size; }
    void swap(ByteBlock& other) noexcept;

private:
    char* m_map = nullptr;
    size_t m_mapLen = 0;
    char* m_data = nullptr;
    size_t m_size = 0;
};

// The same for a byte buffer of at least `bytes` bytes (contents undefined).
ByteBlock takeBuffer(size_t bytes);
void parkBuffer(ByteBlock& b);

// Blocks from this size on are worth keeping between builds.
constexpr size_t kSpareFromBytes = 4u << 20;
constexpr std::chrono::milliseconds kSpareKeep{3000};

// Reads up to `bytes` bytes at `offset` of the text into buf; the number read.
using SampleReader = std::function<size_t(char* buf, size_t bytes, unsigned long long offset)>;

// The number of records an index of the len bytes at from will hold, guessed from a few samples
// of the text, with room to spare: a block of this size rarely needs to grow.
size_t estimateRecords(const SampleReader& read, unsigned long long from, unsigned long long len,
                       unsigned long long maxLen);

// Appends records to an index whose pages are mapped in batches ahead of the writes: a helper
// thread maps pages ahead of the scan, and when the scan catches up it maps the next batch
// itself, so no record write takes a page fault of its own. Pages mapped past the last record go
// back when the appender ends. Only grow() reallocates the block, under the lock the helper holds
// while it works.
class IndexAppender
{
public:
    // output bytes mapped ahead of the scan at most, and per call of the helper
    static constexpr size_t kAhead = 16u << 20;
    static constexpr size_t kStep = 2u << 20;
    // the writer's own batch when it catches up with the helper
    static constexpr size_t kWriterStep = 2u << 20;
    // smaller indexes are mapped by the writer alone
    static constexpr size_t kHelperFromBytes = 8u << 20;

    explicit IndexAppender(std::vector<XLineInfo>& out);
    ~IndexAppender();

    IndexAppender(const IndexAppender&) = delete;
    IndexAppender& operator=(const IndexAppender&) = delete;

    void append(const XLineInfo& li)
    {
        if (m_out.size() >= m_checkAt)
            makeRoom();
        m_out.push_back(li);
    }

    // Tells the helper how far the scan is.
    void progress();

private:
    void makeRoom();
    void grow();
    void run();
    void raiseMapped(size_t bytes);

    std::vector<XLineInfo>& m_out;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<size_t> m_written{0};
    std::atomic<size_t> m_mapped{0}; // bytes from the block start whose pages are mapped
    std::atomic<bool> m_populate{true};
    size_t m_checkAt = 0; // record count at which the writer looks at room and pages
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace lineindex
} // namespace orv

#endif
