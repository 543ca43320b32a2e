#include "XLineIndexer_p.h"
#include "XLineStorage_p.h"

#include <orv/XDelimiter.h>
#include <orv/XFileMapper.h>
#include <orv/XUTF8_Detector.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orv {
namespace lineindex {

namespace {

// Byte tables of the word delimiters (XDelimiter's sets) for the indexer's cut search.
struct DelimiterTables
{
    std::array<bool, 256> ascii{}; // ASCII word delimiters and the zero byte
    std::array<bool, 256> cjkLead{};
    std::vector<std::array<unsigned char, 3>> cjk;

    DelimiterTables()
    {
        for (const char* p = XDelimiter::pDelimASCII; *p; ++p)
            ascii[static_cast<unsigned char>(*p)] = true;
        ascii[0] = true;
        for (const char* c : XDelimiter::arDelimChinese) {
            if (std::strlen(c) != 3)
                continue;
            const auto* u = reinterpret_cast<const unsigned char*>(c);
            cjk.push_back({u[0], u[1], u[2]});
            cjkLead[u[0]] = true;
        }
    }
};

const DelimiterTables& tables()
{
    static const DelimiterTables t;
    return t;
}

// Length of the wrapped piece that starts at s when the line is cut at c = s + L.
unsigned long long wrapPieceLength(const unsigned char* s, const unsigned char* c, bool& utf8Wrap)
{
    const DelimiterTables& t = tables();
    for (const unsigned char* q = c; q > s; --q) {
        if (t.ascii[*q])
            return q == c ? static_cast<unsigned long long>(c - s) : static_cast<unsigned long long>(q - s + 1);
        if (q + 3 <= c && t.cjkLead[*q] && isCjkDelimiter(q)) {
            utf8Wrap = true;
            return static_cast<unsigned long long>(q - s + 3);
        }
    }
    for (const unsigned char* q = c; q > s; --q) {
        if (XUTF8_Detector::matchFirstByteOfSequences(*q))
            return static_cast<unsigned long long>(q - s);
    }
    return static_cast<unsigned long long>(c - s);
}

inline int wrapIndexOf(unsigned int piece)
{
    return static_cast<int>(std::min<unsigned int>(piece, XLineInfo::kMaxWrapIndex));
}

// First line feed in [p, limit), or null. Short lines are found inline, 16 bytes at a time;
// the rest of a long line goes to memchr. Nothing outside [p, limit) is read.
inline const char* findLineFeed(const char* p, const char* limit)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 8 && p + 16 <= limit; ++i, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf));
        if (m)
            return p + __builtin_ctz(static_cast<unsigned int>(m));
    }
#endif
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(limit - p)));
}

} // namespace

bool isAsciiDelimiter(unsigned char b)
{
    return tables().ascii[b];
}

bool isCjkDelimiter(const unsigned char* p)
{
    for (const auto& d : tables().cjk) {
        if (p[0] == d[0] && p[1] == d[1] && p[2] == d[2])
            return true;
    }
    return false;
}

bool looksBinary(const char* start, unsigned long long len)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(start);
    const unsigned long long n = std::min<unsigned long long>(len, 1024);
    for (unsigned long long i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x20 && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D)
            return true;
    }
    return false;
}

// Finds line feeds with a bit mask over 64 bytes at a time, kept between calls, so a block of
// short lines is compared once per byte. Reads nothing at or past end.
constexpr size_t kPrefetchAhead = 4096;

class LineFeedScanner
{
public:
    explicit LineFeedScanner(const char* end) : m_end(end) {}

    const char* operator()(const char* p, const char* limit)
    {
        for (;;) {
            const size_t off = static_cast<size_t>(p - m_block);
            if (!m_valid || p < m_block || off >= 64) {
                load(p);
                continue;
            }
            const uint64_t m = m_mask & (~0ull << off);
            if (m) {
                const char* hit = m_block + __builtin_ctzll(m);
                return hit < limit ? hit : nullptr;
            }
            if (m_block + 64 >= limit)
                return nullptr;
            p = m_block + 64;
        }
    }

private:
    void load(const char* p)
    {
        m_block = p;
        m_valid = true;
        const size_t avail = static_cast<size_t>(m_end - p);
        uint64_t mask = 0;
#ifdef __SSE2__
        if (avail >= 64) {
            // the hardware prefetcher stops at page ends of a file mapping: run ahead of it
            if (avail >= kPrefetchAhead + 64)
                __builtin_prefetch(p + kPrefetchAhead);
            const __m128i lf = _mm_set1_epi8('\n');
            for (int i = 0; i < 4; ++i) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
                const uint64_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
                mask |= bits << (16 * i);
            }
            m_mask = mask;
            return;
        }
#endif
        const size_t n = avail < 64 ? avail : 64;
        for (size_t i = 0; i < n; ++i)
            mask |= static_cast<uint64_t>(p[i] == '\n') << i;
        m_mask = mask;
    }

    const char* m_end;
    const char* m_block = nullptr;
    uint64_t m_mask = 0;
    bool m_valid = false;
};

struct PlainFinder
{
    const char* operator()(const char* p, const char* limit) const { return findLineFeed(p, limit); }
};

template <class Finder>
inline bool nextRecordWith(LineIndexCursor& cur, XLineInfo& li, bool wrap, Finder& findLineFeedIn)
{
    li = XLineInfo();
    li.posMemory = cur.base + static_cast<unsigned long long>(cur.pos - cur.start);
    li.lineNumber = cur.lineCounter;
    if (cur.pos >= cur.end)
        return false;

    const unsigned long long L = std::min(std::max<unsigned long long>(cur.maxLen, 2), kMaxCut);
    const unsigned long long n = static_cast<unsigned long long>(cur.end - cur.pos);
    // Only a line feed within L bytes matters: the search never runs ahead of the cut.
    const unsigned long long window = std::min(n, L + 1);
    const char* lf = findLineFeedIn(cur.pos, cur.pos + window);
    unsigned long long k;
    bool hasLF;
    if (lf) {
        k = static_cast<unsigned long long>(lf - cur.pos);
        hasLF = true;
    } else {
        k = n; // the block end stands in for the line feed
        hasLF = false;
    }

    if (k <= L) {
        const bool cr = k > 0 && cur.pos[k - 1] == '\r';
        li.lenBytes = static_cast<unsigned int>(cr ? k - 1 : k);
        // the last record of a block without final line feed holds only the bytes that are there
        li.lenTotal = static_cast<unsigned int>(hasLF ? k + 1 : k);
        li.flagLF = true;
        if (wrap) {
            li.wrapIndex = wrapIndexOf(cur.pieceCounter);
            cur.pieceCounter = 0;
        }
        cur.pos += li.lenTotal;
        ++cur.lineCounter;
        return true;
    }

    unsigned long long piece = L;
    if (wrap) {
        const unsigned char* s = reinterpret_cast<const unsigned char*>(cur.pos);
        piece = wrapPieceLength(s, s + L, cur.utf8Wrap);
        li.wrapIndex = wrapIndexOf(cur.pieceCounter);
        ++cur.pieceCounter;
    }
    li.lenBytes = static_cast<unsigned int>(piece);
    li.lenTotal = static_cast<unsigned int>(piece);
    cur.pos += piece;
    return true;
}

// Mask of the line feeds in the 64 bytes at p.
inline uint64_t lineFeedMask64(const char* p)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * i);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        mask |= static_cast<uint64_t>(p[i] == '\n') << i;
    return mask;
#endif
}

// Lines this long or longer are left to nextRecordWith: the fast path would scan them twice.
constexpr unsigned long long kFastLineBytes = 4096;

// The records of whole lines shorter than the cut that start before stop, found 64 bytes at a
// time, passed to put. Returns at the first line that is longer than kFastLineBytes or the cut,
// or when fewer than 64 bytes are left; cur.pos is then the start of the next record.
// Only called between lines (cur.pieceCounter == 0). Reads nothing at or past cur.end.
template <class Put>
inline void scanShortLines(LineIndexCursor& cur, const char* stop, bool wrap, Put&& put)
{
    const unsigned long long L = std::min(std::max<unsigned long long>(cur.maxLen, 2), kMaxCut);
    const size_t longest = static_cast<size_t>(std::min(L, kFastLineBytes));
    const char* lineStart = cur.pos;
    const char* p = cur.pos;
    unsigned int lineNumber = cur.lineCounter;
    XLineInfo li;
    li.wrapIndex = wrap ? 0 : -1;
    li.flagLF = true;
    while (lineStart < stop && cur.end - p >= 64) {
        uint64_t mask = lineFeedMask64(p);
        while (mask) {
            const char* lf = p + __builtin_ctzll(mask);
            mask &= mask - 1;
            const size_t k = static_cast<size_t>(lf - lineStart);
            if (k > longest)
                goto done;
            li.posMemory = cur.base + static_cast<unsigned long long>(lineStart - cur.start);
            li.lenBytes = static_cast<unsigned int>(k > 0 && lf[-1] == '\r' ? k - 1 : k);
            li.lenTotal = static_cast<unsigned int>(k + 1);
            li.lineNumber = lineNumber++;
            put(li);
            lineStart = lf + 1;
            if (lineStart >= stop)
                goto done;
        }
        p += 64;
        if (static_cast<size_t>(p - lineStart) > longest)
            break;
    }
done:
    cur.pos = lineStart;
    cur.lineCounter = lineNumber;
}

// The records from the cursor that start before stop, passed to put.
template <class Finder, class Put>
inline void indexUntil(LineIndexCursor& cur, const char* stop, bool wrap, Finder& finder, Put&& put)
{
    XLineInfo li;
    while (cur.pos < stop) {
        if (cur.pieceCounter == 0) {
            scanShortLines(cur, stop, wrap, put);
            if (cur.pos >= stop)
                break;
        }
        if (!nextRecordWith(cur, li, wrap, finder))
            break;
        put(li);
    }
}

bool nextRecord(LineIndexCursor& cur, XLineInfo& li, bool wrap)
{
    PlainFinder finder;
    return nextRecordWith(cur, li, wrap, finder);
}

namespace {

constexpr size_t kPopulateChunk = 32u << 20;
constexpr size_t kMemorySlice = 4u << 20;

uintptr_t pageSize()
{
    static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Maps the pages of [p, p + len) of a file mapping in one call instead of one fault per page.
// Only a hint: errors (a file cut short included) leave the reads to fault as usual.
void populate(const char* p, size_t len)
{
#ifdef MADV_POPULATE_READ
    const uintptr_t mask = pageSize() - 1;
    const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~mask;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + len + mask) & ~mask;
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_READ);
#else
    (void)p;
    (void)len;
#endif
}

} // namespace

void buildIndex(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out)
{
    LineFeedScanner scanner(cur.end);
    IndexAppender appender(out);
    auto put = [&appender](const XLineInfo& r) { appender.append(r); };
    // slice by slice, so the appender's helper learns how far the scan is
    while (cur.pos < cur.end) {
        const size_t chunk = std::min(static_cast<size_t>(cur.end - cur.pos), kMemorySlice);
        indexUntil(cur, cur.pos + chunk, wrap, scanner, put);
        appender.progress();
    }
}

bool buildIndexMapped(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out)
{
    // The appender and its helper thread live outside the guards: a fault jumps out of the
    // slice's scan only, which holds nothing that needs a destructor.
    IndexAppender appender(out);
    auto put = [&appender](const XLineInfo& r) { appender.append(r); };
    const char* populated = cur.pos;
    while (cur.pos < cur.end) {
        const size_t rest = static_cast<size_t>(cur.end - cur.pos);
        const size_t chunk = std::min(rest, kMemorySlice);
        if (cur.pos + chunk > populated) {
            // the pages of the next few slices are mapped ahead of their scan
            const size_t ahead = std::min(rest, kPopulateChunk);
            const size_t lookAhead = std::min<unsigned long long>(rest - ahead, cur.maxLen + 1);
            populate(cur.pos, ahead + lookAhead);
            populated = cur.pos + ahead;
        }
        const LineIndexCursor before = cur;
        const size_t records = out.size();
        const bool ok = XFileMapper::runGuarded([&cur, chunk, wrap, &put] {
            LineFeedScanner scanner(cur.end);
            indexUntil(cur, cur.pos + chunk, wrap, scanner, put);
        });
        if (!ok) {
            // the index ends before the slice the fault cut short
            out.resize(records);
            cur = before;
            return false;
        }
        appender.progress();
    }
    return true;
}

size_t readFileAt(int fd, char* buf, size_t count, unsigned long long offset)
{
    size_t got = 0;
    while (got < count) {
        const ssize_t r = ::pread(fd, buf + got, count - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    return got;
}

bool fileLooksBinary(int fd, unsigned long long fileLen)
{
    char head[1024];
    const size_t want = static_cast<size_t>(std::min<unsigned long long>(fileLen, sizeof(head)));
    const size_t got = readFileAt(fd, head, want, 0);
    return looksBinary(head, got);
}

namespace {

// Reads the bytes [from, fileLen) of a file chunk by chunk into a ring of buffers; for a large
// file a second thread reads ahead while the caller scans, so the copy out of the page cache
// and the scan overlap. Each chunk has `keep` bytes of room in front, where next() puts the
// bytes of the chunk before that the caller did not consume.
class ChunkReader
{
public:
    static constexpr size_t kChunk = 1u << 20;
    static constexpr size_t kSlots = 4;
    // smaller reads are done by the caller's thread alone
    static constexpr unsigned long long kThreadFromBytes = 8ull << 20;

    struct Chunk
    {
        char* data = nullptr;          // the chunk's bytes; the carried tail lies right before
        unsigned long long offset = 0; // file offset of data[0]
        size_t got = 0;
        size_t want = 0; // got < want: the file ended early
    };

    ChunkReader(int fd, unsigned long long from, unsigned long long fileLen, size_t keep)
        : m_fd(fd), m_from(from), m_fileLen(std::max(fileLen, from)), m_keep(keep)
    {
        const unsigned long long toRead = m_fileLen - m_from;
        // never less than keep, so each chunk but the last leaves a whole record to scan
        m_chunk = std::max(keep, static_cast<size_t>(std::min<unsigned long long>(toRead, kChunk)));
        const bool threaded = toRead >= kThreadFromBytes;
        m_slotCount = threaded ? kSlots : 2;
        m_slotBytes = m_keep + m_chunk;
        // the ring of the build before, when there was one: its pages are mapped already
        takeBuffer(m_slotBytes * m_slotCount).swap(m_mem);
        m_slots.resize(m_slotCount);
        if (threaded) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // no reader thread: the caller reads each chunk itself
            }
        }
    }

    ~ChunkReader()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
            }
            m_slotFree.notify_one();
            m_thread.join();
        }
        parkBuffer(m_mem);
    }

    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The next chunk, with the tailLen bytes at tail (the unread end of the chunk before, at most
    // keep bytes) copied in front of it.
    Chunk next(const char* tail, size_t tailLen)
    {
        const size_t k = m_next++;
        const size_t slot = k % m_slotCount;
        Chunk c;
        if (m_thread.joinable()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_slotFilled.wait(lock, [&] { return m_slots[slot].filled && m_slots[slot].index == k; });
            c = m_slots[slot].chunk;
        } else {
            c = readChunk(k, slot);
        }
        if (tailLen > 0)
            std::memcpy(c.data - tailLen, tail, tailLen);
        if (k > 0 && m_thread.joinable()) {
            // the tail is copied: the slot before may be read into again
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_slots[(k - 1) % m_slotCount].filled = false;
            }
            m_slotFree.notify_one();
        }
        return c;
    }

private:
    struct Slot
    {
        Chunk chunk;
        size_t index = 0;
        bool filled = false;
    };

    Chunk readChunk(size_t k, size_t slot) const
    {
        Chunk c;
        c.data = m_mem.data() + slot * m_slotBytes + m_keep;
        c.offset = m_from + static_cast<unsigned long long>(k) * m_chunk;
        c.want =
            c.offset < m_fileLen ? static_cast<size_t>(std::min<unsigned long long>(m_chunk, m_fileLen - c.offset)) : 0;
        c.got = readFileAt(m_fd, c.data, c.want, c.offset);
        return c;
    }

    void run()
    {
        for (size_t k = 0;; ++k) {
            const size_t slot = k % m_slotCount;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_slotFree.wait(lock, [&] { return m_stop || !m_slots[slot].filled; });
                if (m_stop)
                    return;
            }
            const Chunk c = readChunk(k, slot);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_slots[slot].chunk = c;
                m_slots[slot].index = k;
                m_slots[slot].filled = true;
            }
            m_slotFilled.notify_one();
            if (c.got < c.want || c.offset + c.got >= m_fileLen)
                return; // the last chunk
        }
    }

    const int m_fd;
    const unsigned long long m_from;
    const unsigned long long m_fileLen;
    const size_t m_keep;
    size_t m_chunk = 0;
    size_t m_slotCount = 0;
    size_t m_slotBytes = 0;
    size_t m_next = 0;
    ByteBlock m_mem;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_slotFree;
    std::condition_variable m_slotFilled;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

bool buildIndexFromFile(int fd, unsigned long long fileLen, unsigned long long fromOffset, LineIndexCursor& cur,
                        bool wrap, std::vector<XLineInfo>& out, unsigned long long& endOffset)
{
    const unsigned long long L = std::max<unsigned long long>(cur.maxLen, 2);
    // a record needs at most L + 1 bytes ahead of its start in the buffer
    const size_t keep = static_cast<size_t>(L + 2);
    ChunkReader reader(fd, fromOffset, fileLen, keep);
    bool complete = true;
    LineFeedScanner scanner(nullptr);
    IndexAppender appender(out);
    const char* tail = nullptr;
    size_t tailLen = 0;
    for (;;) {
        const ChunkReader::Chunk c = reader.next(tail, tailLen);
        if (c.got < c.want)
            complete = false; // the file shrank: index what is there
        const bool atEnd = !complete || c.offset + c.got >= fileLen;

        cur.start = c.data - tailLen;
        cur.base = c.offset - tailLen;
        cur.pos = cur.start;
        cur.end = c.data + c.got;
        scanner = LineFeedScanner(cur.end);
        const char* stop = atEnd ? cur.end : cur.end - keep;
        indexUntil(cur, stop, wrap, scanner, [&appender](const XLineInfo& r) { appender.append(r); });
        appender.progress();
        if (atEnd)
            break;
        // the unread end goes in front of the next chunk
        tail = cur.pos;
        tailLen = static_cast<size_t>(cur.end - cur.pos);
    }
    endOffset = cur.base + static_cast<unsigned long long>(cur.pos - cur.start);
    cur.start = cur.pos = cur.end = nullptr;
    return complete;
}

namespace {

// Part boundaries for a parallel build: each lies just after a line feed, where the sequential
// build starts a record too. A part without a line feed in its first MiB joins the one before.
std::vector<unsigned long long> partBounds(int fd, unsigned long long fileLen, unsigned int parts)
{
    std::vector<unsigned long long> bounds{0};
    char probe[4096];
    for (unsigned int i = 1; i < parts; ++i) {
        unsigned long long at = std::max(fileLen * i / parts, bounds.back());
        const unsigned long long limit = std::min(fileLen * (i + 1) / parts, at + (1ull << 20));
        while (at < limit) {
            const size_t want = static_cast<size_t>(std::min<unsigned long long>(sizeof(probe), limit - at));
            const size_t got = readFileAt(fd, probe, want, at);
            if (got == 0)
                break;
            if (const char* lf = static_cast<const char*>(std::memchr(probe, '\n', got))) {
                const unsigned long long next = at + static_cast<unsigned long long>(lf - probe) + 1;
                if (next < fileLen && next > bounds.back())
                    bounds.push_back(next);
                break;
            }
            at += got;
        }
    }
    bounds.push_back(fileLen);
    return bounds;
}

} // namespace

bool buildIndexFromFileParallel(int fd, unsigned long long fileLen, LineIndexCursor& cur, bool wrap,
                                std::vector<XLineInfo>& out, unsigned long long& endOffset, bool& complete)
{
    // off unless ORV_LINE_INDEX_THREADS asks for more than one thread: measured on a loaded
    // machine, the parts and their copy into one index were slower than one sequential pass
    const char* wanted = std::getenv("ORV_LINE_INDEX_THREADS");
    const unsigned int threads = wanted ? std::min({kMaxIndexThreads, std::thread::hardware_concurrency(),
                                                    static_cast<unsigned int>(std::max(1, std::atoi(wanted)))})
                                        : 1u;
    if (threads < 2 || fileLen < kParallelIndexBytes || cur.maxLen > kMaxBufferedCut || cur.lineCounter != 0
        || cur.pieceCounter != 0 || !out.empty())
        return false;
    const std::vector<unsigned long long> bounds = partBounds(fd, fileLen, threads);
    const size_t n = bounds.size() - 1;
    if (n < 2)
        return false;

    struct Part
    {
        LineIndexCursor cur;
        std::vector<XLineInfo> records;
        unsigned long long end = 0;
        bool complete = true;
    };
    std::vector<Part> parts(n);
    auto build = [&](size_t i) {
        Part& part = parts[i];
        part.cur.maxLen = cur.maxLen;
        std::vector<XLineInfo>& target = i == 0 ? out : part.records;
        if (i != 0) {
            const unsigned long long from = bounds[i], len = bounds[i + 1] - bounds[i];
            target.reserve(std::min(indexRecordLimit(), estimateRecords(
                                                            [fd](char* buf, size_t bytes, unsigned long long at) {
                                                                return readFileAt(fd, buf, bytes, at);
                                                            },
                                                            from, len, cur.maxLen)));
        }
        part.complete = buildIndexFromFile(fd, bounds[i + 1], bounds[i], part.cur, wrap, target, part.end);
    };
    // a part that fails keeps its error for the calling thread
    std::vector<std::exception_ptr> errors(n);
    auto run = [&](size_t i) {
        try {
            build(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(n - 1);
    size_t started = 1;
    try {
        for (; started < n; ++started)
            workers.emplace_back(run, started);
    } catch (const std::system_error&) {
        // no more threads: the calling thread builds the parts left
    }
    run(0);
    for (size_t i = started; i < n; ++i)
        run(i);
    for (std::thread& t : workers)
        t.join();
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }

    // the parts in order, their line numbers moved on by the lines before them; a part that
    // found the file shorter ends the index like a sequential build would end there
    complete = true;
    unsigned int lines = parts[0].cur.lineCounter;
    bool utf8Wrap = parts[0].cur.utf8Wrap;
    size_t last = 0;
    if (parts[0].complete) {
        size_t more = 0;
        for (size_t i = 1; i < n; ++i)
            more += parts[i].records.size();
        reserveIndex(out, out.size() + more);
        for (size_t i = 1; i < n; ++i) {
            Part& part = parts[i];
            const size_t from = out.size();
            out.insert(out.end(), part.records.begin(), part.records.end());
            std::vector<XLineInfo>().swap(part.records);
            for (size_t k = from; k < out.size(); ++k)
                out[k].lineNumber += lines;
            lines += part.cur.lineCounter;
            utf8Wrap = utf8Wrap || part.cur.utf8Wrap;
            last = i;
            if (!part.complete)
                break;
        }
    }
    complete = parts[last].complete;
    endOffset = parts[last].end;
    cur.lineCounter = lines;
    cur.pieceCounter = parts[last].cur.pieceCounter;
    cur.utf8Wrap = utf8Wrap;
    cur.start = cur.pos = cur.end = nullptr;
    return true;
}

} // namespace lineindex
} // namespace orv
