#include "XLineStorage_p.h"

#include <orv/XPagesAhead.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <new>
#include <system_error>
#include <utility>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orv {
namespace lineindex {

namespace {

uintptr_t pageSize()
{
    static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

uintptr_t pageDown(uintptr_t a)
{
    return a & ~(pageSize() - 1);
}

uintptr_t pageUp(uintptr_t a)
{
    return (a + pageSize() - 1) & ~(pageSize() - 1);
}

// Applies advice to the whole pages inside [p, p + bytes).
void adviseInside(void* p, size_t bytes, int advice)
{
    const uintptr_t from = pageUp(reinterpret_cast<uintptr_t>(p));
    const uintptr_t to = pageDown(reinterpret_cast<uintptr_t>(p) + bytes);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, advice);
}

// Prepares a fresh block that is about to be filled: huge pages under the whole huge pages
// inside it (a few faults instead of one per 4 KiB page, where a fault of its own is dear), and
// a large block is left out of forked children: the program starts other programs by fork and
// exec only, and a fork would otherwise mark every page of the block copy-on-write, so the next
// build that writes into it would fault on each page again.
void prepareBlock(void* p, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = 2u << 20;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
    // only a block of its own mapping: glibc maps every block from 32 MiB on by itself, while a
    // smaller one may share pages with the heap that a child still uses
    if (bytes >= (32u << 20))
        adviseInside(p, bytes, MADV_DONTFORK);
}

// One spare block of a kind, freed by a helper thread when no build took it within kSpareKeep.
template <class Block>
struct SparePool
{
    std::mutex mutex;
    std::condition_variable wake;
    Block spare;
    std::chrono::steady_clock::time_point dropAt;
    bool reaper = false;

    // The spare when it fits n, else an empty block. A spare far larger than n is freed rather
    // than handed on: the new build would hold its pages for as long as it lives.
    Block take(size_t n)
    {
        Block out;
        Block dropped; // freed after the lock is released
        std::lock_guard<std::mutex> lock(mutex);
        if (spare.capacity() >= n && spare.capacity() - n <= n / 2)
            out.swap(spare);
        else if (spare.capacity() > n)
            dropped.swap(spare);
        return out;
    }

    // Keeps the larger of v and the spare; v is left empty.
    void park(Block& v)
    {
        Block dropped;
        dropped.swap(v);
        if (dropped.capacity() * sizeof(typename Block::value_type) < kSpareFromBytes)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (dropped.capacity() > spare.capacity())
            dropped.swap(spare);
        dropAt = std::chrono::steady_clock::now() + kSpareKeep;
        if (!reaper) {
            try {
                std::thread([this] { reap(); }).detach();
                reaper = true;
            } catch (const std::system_error&) {
                // no thread to free it later: nothing is kept
                Block().swap(spare);
                return;
            }
        }
        wake.notify_one();
        // the smaller block is freed here, after the lock is released
    }

    void reap()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (spare.capacity() == 0) {
                wake.wait(lock);
            } else if (std::chrono::steady_clock::now() >= dropAt) {
                Block dropped;
                dropped.swap(spare);
                lock.unlock();
                Block().swap(dropped); // freed without the lock
                lock.lock();
            } else {
                wake.wait_until(lock, dropAt);
            }
        }
    }
};

// Never destroyed: readers in static objects may park their blocks at exit, and the reaper
// threads wait on them until the process ends.
SparePool<std::vector<XLineInfo>>& indexPool()
{
    static auto* p = new SparePool<std::vector<XLineInfo>>;
    return *p;
}

SparePool<ByteBlock>& bufferPool()
{
    static auto* p = new SparePool<ByteBlock>;
    return *p;
}

std::atomic<unsigned long long> g_indexLimitBytes{0};

// The memory an index may take by default: a quarter of the physical memory and of the
// address space and data limits, so that growing it (old and new block at once) stays within half.
unsigned long long defaultIndexLimitBytes()
{
    unsigned long long bytes = static_cast<unsigned long long>(::sysconf(_SC_PHYS_PAGES)) * pageSize();
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit lim;
        if (::getrlimit(resource, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
            bytes = std::min<unsigned long long>(bytes, lim.rlim_cur);
    }
    return bytes / 4;
}

} // namespace

void setIndexLimitBytes(unsigned long long bytes)
{
    g_indexLimitBytes = bytes;
}

unsigned long long indexLimitBytes()
{
    const unsigned long long set = g_indexLimitBytes.load();
    return set != 0 ? set : defaultIndexLimitBytes();
}

size_t indexRecordLimit()
{
    // records are numbered by 32 bits
    const unsigned long long records = indexLimitBytes() / sizeof(XLineInfo);
    return static_cast<size_t>(std::max<unsigned long long>(1, std::min<unsigned long long>(records, 0xFFFFFFFFull)));
}

void reserveIndex(std::vector<XLineInfo>& v, size_t records)
{
    if (v.capacity() >= records)
        return;
    if (records > indexRecordLimit())
        throw std::bad_alloc();
    std::vector<XLineInfo> bigger;
    bigger.reserve(records);
    prepareBlock(bigger.data(), bigger.capacity() * sizeof(XLineInfo));
    orv::backPages(bigger.data(), v.size() * sizeof(XLineInfo));
    bigger.insert(bigger.end(), v.begin(), v.end());
    v.swap(bigger);
}

std::vector<XLineInfo> takeIndexStorage(size_t records)
{
    // also a small build asks: a large spare it cannot use is freed now, not seconds later
    records = std::min(records, indexRecordLimit());
    std::vector<XLineInfo> out = indexPool().take(records);
    out.clear();
    if (out.capacity() < records) {
        out.reserve(records);
        prepareBlock(out.data(), out.capacity() * sizeof(XLineInfo));
    }
    return out;
}

void parkIndexStorage(std::vector<XLineInfo>& v)
{
    // the pages stay mapped: a page written for the first time costs far more than the write
    // itself, on virtual machines most of all (MADV_FREE would bring that cost back)
    v.clear();
    indexPool().park(v);
}

ByteBlock::ByteBlock(size_t bytes)
{
    if (bytes == 0)
        return;
    // over-allocated by a huge page, so the block can start on one
    constexpr size_t kHuge = 2u << 20;
    const size_t len = (bytes + kHuge + pageSize() - 1) & ~(pageSize() - 1);
    void* p = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_map = static_cast<char*>(p);
    m_mapLen = len;
    m_data = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1));
    m_size = bytes;
#ifdef MADV_HUGEPAGE
    ::madvise(m_map, m_mapLen, MADV_HUGEPAGE);
#endif
    // a mapping of its own: a forked child never needs it, and a fork would make its pages
    // copy-on-write, to be faulted in again by the next build
    ::madvise(m_map, m_mapLen, MADV_DONTFORK);
}

ByteBlock::~ByteBlock()
{
    if (m_map)
        ::munmap(m_map, m_mapLen);
}

void ByteBlock::swap(ByteBlock& other) noexcept
{
    std::swap(m_map, other.m_map);
    std::swap(m_mapLen, other.m_mapLen);
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
}

ByteBlock takeBuffer(size_t bytes)
{
    ByteBlock out;
    if (bytes >= kSpareFromBytes)
        bufferPool().take(bytes).swap(out);
    if (out.capacity() < bytes)
        ByteBlock(bytes).swap(out);
    return out;
}

void parkBuffer(ByteBlock& b)
{
    bufferPool().park(b);
}

size_t estimateRecords(const SampleReader& read, unsigned long long from, unsigned long long len,
                       unsigned long long maxLen)
{
    constexpr size_t kSample = 64u << 10;
    constexpr int kSamples = 3;
    const unsigned long long L = std::max<unsigned long long>(maxLen, 2);
    std::vector<char> buf(kSample);
    unsigned long long sampled = 0, records = 0;
    for (int i = 0; i < kSamples; ++i) {
        // start, middle and end of the text; a short text is read once, whole
        const unsigned long long at =
            len <= kSample ? from : from + (len - kSample) * static_cast<unsigned long long>(i) / (kSamples - 1);
        const size_t got = read(buf.data(), static_cast<size_t>(std::min<unsigned long long>(kSample, len)), at);
        unsigned long long lineBytes = 0;
        for (size_t k = 0; k < got; ++k) {
            if (buf[k] == '\n') {
                records += 1 + lineBytes / L;
                lineBytes = 0;
            } else {
                ++lineBytes;
            }
        }
        records += lineBytes / L + (lineBytes ? 1 : 0);
        sampled += got;
        if (len <= kSample)
            break;
    }
    if (sampled == 0)
        return 16;
    // an eighth more than the samples suggest, never more than one record per byte
    const long double perByte = static_cast<long double>(records) / static_cast<long double>(sampled);
    const unsigned long long guess = static_cast<unsigned long long>(perByte * len * 1.125L) + 16;
    // a guess beyond half the memory would fail where growing as needed may not
    const unsigned long long memRecords =
        static_cast<unsigned long long>(::sysconf(_SC_PHYS_PAGES)) * pageSize() / 2 / sizeof(XLineInfo);
    return static_cast<size_t>(std::min({guess, len + 1, std::max<unsigned long long>(memRecords, 1u << 20)}));
}

IndexAppender::IndexAppender(std::vector<XLineInfo>& out)
    : m_out(out), m_mapped(out.size() * sizeof(XLineInfo)), m_checkAt(out.size())
{
#ifdef MADV_POPULATE_WRITE
    if ((out.capacity() - out.size()) * sizeof(XLineInfo) >= kHelperFromBytes) {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // no helper: the writer maps its pages itself
        }
    }
#endif
}

IndexAppender::~IndexAppender()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    // pages past the last record go back
    const size_t bytes = m_out.capacity() * sizeof(XLineInfo);
    if (bytes >= kSpareFromBytes) {
        const size_t used = m_out.size() * sizeof(XLineInfo);
        adviseInside(reinterpret_cast<char*>(m_out.data()) + used, bytes - used, MADV_DONTNEED);
    }
}

void IndexAppender::progress()
{
    if (!m_thread.joinable())
        return;
    m_written.store(m_out.size() * sizeof(XLineInfo), std::memory_order_relaxed);
    m_wake.notify_one();
}

void IndexAppender::raiseMapped(size_t bytes)
{
    size_t cur = m_mapped.load();
    while (cur < bytes && !m_mapped.compare_exchange_weak(cur, bytes)) {}
}

void IndexAppender::makeRoom()
{
    if (m_out.size() == m_out.capacity())
        grow();
    const size_t size = m_out.size();
    const size_t capBytes = m_out.capacity() * sizeof(XLineInfo);
    size_t mapped = m_mapped.load();
    if (mapped < (size + 1) * sizeof(XLineInfo) && m_populate.load(std::memory_order_relaxed)) {
        // the helper is behind (or there is none): the next batch, mapped here in one call
        const size_t from = size * sizeof(XLineInfo);
        const size_t to = std::min(capBytes, from + kWriterStep);
        if (!orv::backPages(reinterpret_cast<char*>(m_out.data()) + from, to - from))
            m_populate = false;
        raiseMapped(to);
        mapped = std::max(mapped, to);
    }
    m_checkAt =
        m_populate ? std::max(size + 1, std::min(m_out.capacity(), mapped / sizeof(XLineInfo))) : m_out.capacity();
}

void IndexAppender::grow()
{
    const size_t limit = indexRecordLimit();
    if (m_out.capacity() >= limit)
        throw std::bad_alloc(); // the index may not take more memory
    std::lock_guard<std::mutex> lock(m_mutex);
    reserveIndex(m_out, std::min(std::max<size_t>(m_out.capacity() * 2, 1024), limit));
    m_mapped.store(m_out.size() * sizeof(XLineInfo));
}

void IndexAppender::run()
{
    const size_t page = static_cast<size_t>(pageSize());
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop && m_populate.load(std::memory_order_relaxed)) {
        const size_t written = m_written.load(std::memory_order_relaxed);
        // a slow scan (long lines) gets few pages ahead, a fast one up to kAhead
        const size_t ahead = std::min(kAhead, kStep + written / 4);
        const size_t capBytes = m_out.capacity() * sizeof(XLineInfo);
        const size_t target = std::min(capBytes, written + ahead);
        const size_t from = m_mapped.load();
        if (from + page > target) {
            m_wake.wait_for(lock, std::chrono::milliseconds(2));
            continue;
        }
        const size_t to = std::min(target, from + kStep);
        if (!orv::backPages(reinterpret_cast<char*>(m_out.data()) + from, to - from)) {
            m_populate = false; // not supported here: the scan faults its pages itself
            return;
        }
        raiseMapped(to);
    }
}

} // namespace lineindex
} // namespace orv
