#include "FileResultSort.h"

#include "FileResultModel.h"

#include <orv/FileNames.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStringView>

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace troskar {

namespace {

using RowIndex = FileResultSort::RowIndex;

// The unit at i of a text case-folded, as QString::compare with Qt::CaseInsensitive folds it:
// simple folding per character; a letter outside the basic plane folds in its low surrogate.
ushort foldedUnit(QStringView text, qsizetype i)
{
    const ushort u = text[i].unicode();
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? ushort(u + 32) : u;
    if (QChar::isLowSurrogate(u) && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text[i - 1].unicode(), u)));
    if (QChar::isSurrogate(u))
        return u;
    return QChar::toCaseFolded(u);
}

// Appends a text case-folded in a byte form whose bytewise order is the order of the folded
// UTF-16 units: a unit below 0x80 as one byte, any other as three (0x80 | bits 12-15, then two
// bytes 0x40 | six bits). Most names take one byte per character.
template <typename Bytes>
void appendFolded(Bytes& out, QStringView text)
{
    // room for three bytes per unit, given back at the end
    const std::size_t at = out.size();
    out.resize(at + 3 * std::size_t(text.size()));
    char* p = out.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort u = foldedUnit(text, i);
        if (u < 0x80) {
            *p++ = char(u);
        } else {
            *p++ = char(0x80 | (u >> 12));
            *p++ = char(0x40 | ((u >> 6) & 0x3F));
            *p++ = char(0x40 | (u & 0x3F));
        }
    }
    out.resize(std::size_t(p - out.data()));
}

std::string folded(QStringView text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    appendFolded(out, text);
    return out;
}

// Allocator of the sort buffers: new elements are left uninitialised (every buffer is written in
// full before it is read, so no pass zeroes it first), and large buffers come from the block
// cache.
// The large blocks of the sort buffers, mapped on their own in huge pages where the system
// allows. Freed blocks are kept for the next sort up to a bound: memory the process has written
// before takes no page faults, while fresh pages are faulted in and cleared one by one.
class BlockCache
{
public:
    static constexpr std::size_t kLimit = std::size_t(64) << 20;

    static BlockCache& instance()
    {
        static BlockCache cache;
        return cache;
    }

    void* allocate(std::size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // the smallest kept block that fits without wasting more than half of it
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->second >= bytes && it->second / 2 <= bytes && (best == kept.end() || it->second < best->second))
                best = it;
        }
        void* p = nullptr;
        std::size_t size = bytes;
        if (best != kept.end()) {
            p = best->first;
            size = best->second;
            keptBytes -= size;
            kept.erase(best);
        } else {
            p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            ::madvise(p, size, MADV_HUGEPAGE);
        }
        live.emplace(p, size);
        return p;
    }

    void release(void* p)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = live.find(p);
        if (it == live.end())
            return;
        const std::size_t size = it->second;
        live.erase(it);
        if (keptBytes + size <= kLimit) {
            kept.emplace_back(p, size);
            keptBytes += size;
        } else {
            ::munmap(p, size);
        }
    }

private:
    std::mutex mutex;
    std::unordered_map<void*, std::size_t> live;
    std::vector<std::pair<void*, std::size_t>> kept;
    std::size_t keptBytes = 0;
};

template <typename T>
struct SortAllocator
{
    using value_type = T;
    template <typename U>
    struct rebind
    {
        using other = SortAllocator<U>;
    };
    SortAllocator() = default;
    template <typename U>
    SortAllocator(const SortAllocator<U>&) noexcept
    {}

    static constexpr std::size_t kLarge = std::size_t(4) << 20;

    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < kLarge)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(BlockCache::instance().allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n * sizeof(T) < kLarge)
            std::allocator<T>().deallocate(p, n);
        else
            BlockCache::instance().release(p);
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const SortAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const SortAllocator<U>&) const noexcept
    {
        return false;
    }
};
template <typename T>
using Scratch = std::vector<T, SortAllocator<T>>;

// Folded texts back to back in one buffer: no allocation per text.
struct FoldedTexts
{
    Scratch<char> bytes;
    Scratch<std::uint32_t> start{0}; // text i is bytes[start[i], start[i + 1])

    void append(QStringView text)
    {
        appendFolded(bytes, text);
        start.push_back(std::uint32_t(bytes.size()));
    }
    std::size_t size() const { return start.size() - 1; }
    std::string_view at(std::size_t i) const
    {
        return std::string_view(bytes.data() + start[i], start[i + 1] - start[i]);
    }
};


// Lists from this size on are read and sorted on several threads.
constexpr std::size_t kParallelRows = std::size_t(1) << 15;

unsigned threadsFor(std::size_t n)
{
    if (n < kParallelRows)
        return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::min<std::size_t>({cores, 4, n / (kParallelRows / 2)}));
}

// Runs job(0) .. job(count - 1), each on its own thread, job(0) on the calling one; a job
// whose thread cannot be started runs here.
template <typename Job>
void runJobs(unsigned count, const Job& job)
{
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (unsigned j = 1; j < count; ++j) {
        try {
            threads.emplace_back([&job, j] { job(j); });
        } catch (const std::system_error&) {
            job(j);
        }
    }
    job(0);
    for (std::thread& t : threads)
        t.join();
}

// Splits [0, n) into `parts` ranges and runs job(part, begin, end) for each.
template <typename Job>
void forRanges(std::size_t n, unsigned parts, const Job& job)
{
    runJobs(parts, [n, parts, &job](unsigned p) { job(p, n * p / parts, n * (p + 1) / parts); });
}

// std::sort on `parts` threads: the parts are sorted alone, then merged pairwise. `less` must
// be a total order, so the result does not depend on the parts.
template <typename T, typename Less>
void parallelSort(Scratch<T>& v, unsigned parts, const Less& less)
{
    const std::size_t n = v.size();
    if (parts <= 1 || n < 2 * std::size_t(parts)) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    std::vector<std::size_t> bounds;
    for (unsigned p = 0; p <= parts; ++p)
        bounds.push_back(n * p / parts);
    forRanges(n, parts, [&v, &less](unsigned, std::size_t b, std::size_t e) {
        std::sort(v.begin() + std::ptrdiff_t(b), v.begin() + std::ptrdiff_t(e), less);
    });
    Scratch<T> merged(n);
    while (bounds.size() > 2) {
        const std::size_t runs = bounds.size() - 1;
        std::vector<std::size_t> next;
        for (std::size_t r = 0; r < runs; r += 2)
            next.push_back(bounds[r]);
        next.push_back(n);
        runJobs(unsigned((runs + 1) / 2), [&](unsigned pair) {
            const std::size_t r = 2 * std::size_t(pair);
            const auto at = [&v, &bounds, runs](std::size_t i) {
                return v.begin() + std::ptrdiff_t(bounds[std::min(i, runs)]);
            };
            std::merge(at(r), at(r + 1), at(r + 1), at(r + 2), merged.begin() + std::ptrdiff_t(bounds[r]), less);
        });
        v.swap(merged);
        bounds.swap(next);
    }
}

// A number key and the list position it belongs to.
struct KeyedRow
{
    std::uint64_t key;
    RowIndex index;
};

constexpr unsigned kRadixBits = 11;
constexpr std::size_t kRadixDigits = std::size_t(1) << kRadixBits;

// Stable LSD radix sort in `passes` passes of eleven bits; digitBits(x, shift) gives the bits of
// x from shift up. A pass in which every entry has the same digit is left out.
template <class T, class DigitBits>
void radixSortPasses(Scratch<T>& v, unsigned passes, DigitBits digitBits)
{
    const std::size_t n = v.size();
    const auto digit = [&digitBits](const T& x, unsigned b) {
        return static_cast<std::size_t>(digitBits(x, b * kRadixBits) & (kRadixDigits - 1));
    };
    std::vector<std::size_t> counts(passes * kRadixDigits, 0);
    for (const T& x : v) {
        for (unsigned b = 0; b < passes; ++b)
            ++counts[b * kRadixDigits + digit(x, b)];
    }
    Scratch<T> other;
    for (unsigned b = 0; b < passes; ++b) {
        std::size_t* place = counts.data() + b * kRadixDigits;
        if (place[digit(v[0], b)] == n)
            continue; // one digit for all
        std::size_t sum = 0;
        for (std::size_t i = 0; i < kRadixDigits; ++i) {
            const std::size_t count = place[i];
            place[i] = sum;
            sum += count;
        }
        other.resize(n);
        for (const T& x : v)
            other[place[digit(x, b)]++] = x;
        v.swap(other);
    }
}

// Stable radix sort by key, on the keys' distance from the smallest: digits above the largest
// distance cost no pass (sizes and times use few of their 64 bits).
void radixSort(Scratch<KeyedRow>& rows)
{
    if (rows.size() < 2)
        return;
    std::uint64_t low = rows[0].key;
    std::uint64_t high = rows[0].key;
    for (const KeyedRow& r : rows) {
        low = std::min(low, r.key);
        high = std::max(high, r.key);
    }
    const std::uint64_t range = high - low;
    unsigned passes = 0;
    while (passes * kRadixBits < 64 && (range >> (passes * kRadixBits)) != 0)
        ++passes;
    radixSortPasses(rows, passes, [low](const KeyedRow& r, unsigned shift) { return (r.key - low) >> shift; });
}

// The number of bits below the highest set bit of x, and that bit.
unsigned bitsFor(std::uint64_t x)
{
    unsigned bits = 0;
    while (bits < 64 && (x >> bits) != 0)
        ++bits;
    return bits;
}

// Stable radix sort of numbers by their bits [from, to); the bits from `to` up are zero.
void radixSortBits(Scratch<std::uint64_t>& v, unsigned from, unsigned to)
{
    if (v.size() < 2 || to <= from)
        return;
    const unsigned passes = (to - from + kRadixBits - 1) / kRadixBits;
    radixSortPasses(v, passes, [from](std::uint64_t x, unsigned shift) { return x >> (from + shift); });
}

// A signed key in the order of its unsigned form.
std::uint64_t orderedKey(qint64 v)
{
    return std::uint64_t(v) ^ (std::uint64_t(1) << 63);
}

// Order of "folder/name" from the folded folder key (with its closing '/') and the folded name;
// the same order as comparing the folded full paths.
int compareJoined(std::string_view folderA, std::string_view nameA, std::string_view folderB, std::string_view nameB)
{
    auto byteAt = [](std::string_view folder, std::string_view name, std::size_t i) {
        return static_cast<unsigned char>(i < folder.size() ? folder[i] : name[i - folder.size()]);
    };
    const std::size_t lengthA = folderA.size() + nameA.size();
    const std::size_t lengthB = folderB.size() + nameB.size();
    for (std::size_t i = 0; i < std::min(lengthA, lengthB); ++i) {
        const unsigned char a = byteAt(folderA, nameA, i);
        const unsigned char b = byteAt(folderB, nameB, i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

// A text's place in a sort: twelve bytes of it as two numbers, ordered like the bytes
// themselves (bytes past the end count as 0, so a text sorts before any longer text that begins
// with it), and the text's index, which orders equal texts. Sixteen bytes: a million of them
// sort in cache-sized blocks.
struct TextItem
{
    quint64 high;
    quint32 low;
    std::uint32_t index;

    bool samePrefix(const TextItem& o) const { return high == o.high && low == o.low; }
    bool operator<(const TextItem& o) const
    {
        if (high != o.high)
            return high < o.high;
        return low != o.low ? low < o.low : index < o.index;
    }
};

constexpr std::size_t kPrefixBytes = 12;

// Sets the item's prefix to the text's bytes from `from` on.
void setPrefix(TextItem& item, std::string_view text, std::size_t from)
{
    item.high = 0;
    item.low = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        item.high = (item.high << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    for (std::size_t i = from + 8; i < from + kPrefixBytes; ++i)
        item.low = (item.low << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
}

struct PathItem
{
    std::uint32_t folderRank;
    std::uint32_t nameRank;
    RowIndex index;
};

// The order of folded texts, equal texts by index. They are sorted by their first twelve
// bytes, then each run of equal bytes by the next twelve while any text of the run goes on:
// every comparison is one of numbers, and a text is read once per round in which it is tied.
// The runs are independent, so threads share them out by place. equalToPrevious[p] tells
// whether the text at place p equals the one before it.
std::vector<std::uint32_t> textOrder(const FoldedTexts& texts, std::vector<std::uint8_t>& equalToPrevious)
{
    const std::size_t n = texts.size();
    const unsigned threads = threadsFor(n);
    Scratch<TextItem> items(n);
    forRanges(n, threads, [&items, &texts](unsigned, std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) {
            items[i].index = std::uint32_t(i);
            setPrefix(items[i], texts.at(i), 0);
        }
    });
    parallelSort(items, threads, std::less<TextItem>());
    equalToPrevious.assign(n, 0);
    // each thread takes the runs that begin in its share of places
    std::vector<std::size_t> share(threads + 1, n);
    for (unsigned p = 0; p < threads; ++p) {
        std::size_t from = n * p / threads;
        while (from > 0 && from < n && items[from].samePrefix(items[from - 1]))
            ++from;
        share[p] = std::max(from, p > 0 ? share[p - 1] : 0);
    }
    runJobs(threads, [&items, &texts, &equalToPrevious, &share](unsigned p) {
        struct Run
        {
            std::size_t begin, end;
            std::size_t depth; // bytes the run has in common
        };
        std::vector<Run> runs;
        auto pushRuns = [&items, &runs](std::size_t begin, std::size_t end, std::size_t depth) {
            for (std::size_t i = begin; i < end;) {
                std::size_t j = i + 1;
                while (j < end && items[j].samePrefix(items[i]))
                    ++j;
                if (j - i > 1)
                    runs.push_back({i, j, depth});
                i = j;
            }
        };
        pushRuns(share[p], share[p + 1], kPrefixBytes);
        while (!runs.empty()) {
            const Run run = runs.back();
            runs.pop_back();
            bool goesOn = false;
            for (std::size_t i = run.begin; i < run.end; ++i) {
                const std::string_view text = texts.at(items[i].index);
                goesOn = goesOn || text.size() > run.depth;
                setPrefix(items[i], text, run.depth);
            }
            if (!goesOn) {
                // equal texts, already in index order
                for (std::size_t i = run.begin + 1; i < run.end; ++i)
                    equalToPrevious[i] = 1;
                continue;
            }
            std::sort(items.begin() + std::ptrdiff_t(run.begin), items.begin() + std::ptrdiff_t(run.end));
            pushRuns(run.begin, run.end, run.depth + kPrefixBytes);
        }
    });
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
    return order;
}

// Modification times as milliseconds since the epoch, in QDateTime's order. QFileInfo hands out
// local times, and turning each back costs a mktime under the C library's time-zone lock. Within
// one local day of one daylight-saving state the offset from UTC is the same for every file,
// unless the zone changes it inside that day: the offset is found once per such day and checked
// at both ends of it; a day whose ends disagree converts each of its files.
class EpochTimes
{
public:
    qint64 of(const QDateTime& t)
    {
        if (!t.isValid())
            return std::numeric_limits<qint64>::min();
        const qint64 local = localMSecs(t);
        const qint64 day = floorDiv(local, kDay);
        const qint64 key = day * 2 + (t.isDaylightTime() ? 1 : 0);
        if (key != lastKey) {
            auto it = offsetByDay.find(key);
            if (it == offsetByDay.end()) {
                const qint64 offset = local - t.toMSecsSinceEpoch();
                const bool even = offsetAt(day * kDay) == offset && offsetAt(day * kDay + kDay - 1) == offset;
                it = offsetByDay.emplace(key, even ? offset : kUneven).first;
            }
            lastKey = key;
            lastOffset = it->second;
        }
        return lastOffset == kUneven ? t.toMSecsSinceEpoch() : local - lastOffset;
    }

private:
    static constexpr qint64 kDay = 24 * 3600 * 1000;
    static constexpr qint64 kUneven = std::numeric_limits<qint64>::min();

    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

    // The local wall-clock time as milliseconds since the epoch of the Julian day count.
    static qint64 localMSecs(const QDateTime& t)
    {
        return t.date().toJulianDay() * kDay + t.time().msecsSinceStartOfDay();
    }

    // The offset of a local wall-clock time, as the zone gives it; kUneven when it does not exist.
    static qint64 offsetAt(qint64 local)
    {
        const QDateTime t(QDate::fromJulianDay(floorDiv(local, kDay)),
                          QTime::fromMSecsSinceStartOfDay(int(local - floorDiv(local, kDay) * kDay)), Qt::LocalTime);
        if (!t.isValid() || localMSecs(t) != local)
            return kUneven;
        return local - t.toMSecsSinceEpoch();
    }

    std::unordered_map<qint64, qint64> offsetByDay;
    qint64 lastKey = std::numeric_limits<qint64>::min();
    qint64 lastOffset = 0;
};

} // namespace

// The ascending order of a list by one column: positions, equal keys by position, and for each
// place whether its key equals the one before it, which lets the descending order keep equal
// keys in list order too.
struct ColumnOrder
{
    Scratch<RowIndex> asc;
    std::vector<bool> tie;
};

// Keys of one list, by list position; built per column on first use, kept until the list changes.
struct SortKeys
{
    // Folded name texts: 0..n-1 the file names; n and on the names of absolute paths that
    // differ from the file name (a path ending in "." or "..").
    FoldedTexts names;
    std::vector<std::uint32_t> nameRank; // by text: its place in name order, equal texts equal
    // by position: its name text in the absolute path, where that is not the file name
    std::unordered_map<std::uint32_t, std::uint32_t> pathNameOther;
    std::vector<std::uint32_t> folder;
    std::vector<std::string> folders; // folded, ending in '/', each text once
    // by folder: its place among the sorted folders; by place: the last place of a folder that
    // begins with this one (a subfolder)
    std::vector<std::uint32_t> folderRank;
    std::vector<std::uint32_t> folderSubtreeEnd;
    bool hasTexts = false;

    ColumnOrder column[5];

    std::uint32_t pathName(std::uint32_t position) const
    {
        const auto it = pathNameOther.find(position);
        return it == pathNameOther.end() ? position : it->second;
    }

    void clear() { *this = SortKeys(); }
};

struct FileResultSort::Steps
{
    // The entries, their keys and the rows' order, as one sort sees them.
    template <typename T>
    struct List
    {
        std::vector<T>& items;
        SortKeys& keys;
        std::vector<RowIndex>& order;
    };

    // The file information of an entry, for reading on a worker thread: an entry that shares
    // its data with another QFileInfo gets its own copy first, since the getters fill caches.
    static const QFileInfo& ownInfo(FileResult& r)
    {
        infoOf(r);
        return ownInfo(r.fileInfo);
    }
    static const QFileInfo& ownInfo(QFileInfo& fi)
    {
        fi.setCaching(fi.caching()); // detaches
        return fi;
    }

    // True for an absolute path without "//", "." or ".." parts and without a closing '/'.
    static bool isCleanAbsolute(QStringView path)
    {
        if (path.isEmpty() || path[0] != QLatin1Char('/'))
            return false;
        if (path.size() == 1)
            return true;
        qsizetype partStart = 1;
        for (qsizetype i = 1; i <= path.size(); ++i) {
            if (i < path.size() && path[i] != QLatin1Char('/'))
                continue;
            const QStringView part = path.mid(partStart, i - partStart);
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                return false;
            partStart = i + 1;
        }
        return true;
    }

    static int lastSeparator(QStringView path) { return int(path.lastIndexOf(QLatin1Char('/'))); }

    // What one thread reads of a range of the list for the texts.
    struct TextPart
    {
        FoldedTexts names;
        std::vector<std::string> folders; // folded; k.folder holds indexes into these for now
        std::vector<std::pair<std::uint32_t, QString>> otherNames;
    };

    template <typename T>
    static void readTexts(List<T>& list, std::size_t begin, std::size_t end, std::size_t texts, TextPart& part)
    {
        SortKeys& k = list.keys;
        part.names.bytes.reserve(texts * 32); // pages are taken as they are written
        part.names.start.reserve(texts + 1);
        QHash<QString, std::uint32_t> interned;
        QString lastFolder; // neighbours mostly share their folder
        std::uint32_t lastFolderIndex = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const QFileInfo& fi = ownInfo(list.items[i]);
            const QString filePath = fi.filePath();
            const int fileSeparator = lastSeparator(filePath);
            const QStringView fileName = QStringView(filePath).mid(fileSeparator + 1);
            part.names.append(fileName);
            const bool clean = isCleanAbsolute(filePath);
            const QString path = clean ? filePath : fi.absoluteFilePath();
            const int separator = clean ? fileSeparator : lastSeparator(path);
            // the folder with its closing '/': "/" for a file in the root
            const QStringView folder = QStringView(path).left(std::max(1, separator + 1));
            if (lastFolder.isNull() || folder != lastFolder) {
                lastFolder = folder.toString();
                auto it = interned.constFind(lastFolder);
                if (it == interned.constEnd()) {
                    part.folders.push_back(folded(folder));
                    it = interned.insert(lastFolder, std::uint32_t(part.folders.size() - 1));
                }
                lastFolderIndex = it.value();
            }
            k.folder[i] = lastFolderIndex;
            if (!clean) {
                const QStringView name = QStringView(path).mid(separator + 1);
                if (name != fileName)
                    part.otherNames.emplace_back(std::uint32_t(i), name.toString());
            }
        }
    }

    // The folded file names and the folders of the absolute paths. Reading the entries is the
    // costly part: each thread reads a range of them once, in list order.
    template <typename T>
    static void buildTexts(List<T>& list)
    {
        SortKeys& k = list.keys;
        if (k.hasTexts)
            return;
        const std::size_t n = list.items.size();
        const unsigned threads = threadsFor(n);
        k.folder.resize(n);
        std::vector<TextPart> parts(threads);
        // the first part has room for all texts, and the others are joined to it
        forRanges(n, threads, [&list, &parts, n](unsigned p, std::size_t b, std::size_t e) {
            readTexts(list, b, e, p == 0 ? n : e - b, parts[p]);
        });
        // one folder index per folded folder text
        std::unordered_map<std::string, std::uint32_t> folderIndex;
        std::vector<std::vector<std::uint32_t>> toFolder(threads);
        std::size_t bytes = 0;
        for (unsigned p = 0; p < threads; ++p) {
            bytes += parts[p].names.bytes.size();
            for (std::string& f : parts[p].folders) {
                const auto it = folderIndex.emplace(std::move(f), std::uint32_t(folderIndex.size())).first;
                toFolder[p].push_back(it->second);
            }
        }
        k.folders.resize(folderIndex.size());
        for (auto& f : folderIndex)
            k.folders[f.second] = f.first;
        forRanges(n, threads, [&k, &toFolder](unsigned p, std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                k.folder[i] = toFolder[p][k.folder[i]];
        });
        // the other parts' texts after the first part's, each part copied by its own thread
        std::vector<std::size_t> firstByte(threads + 1, 0), firstText(threads + 1, 0);
        for (unsigned p = 0; p < threads; ++p) {
            firstByte[p + 1] = firstByte[p] + parts[p].names.bytes.size();
            firstText[p + 1] = firstText[p] + parts[p].names.size();
        }
        FoldedTexts& all = parts[0].names;
        all.bytes.resize(bytes);
        all.start.resize(n + 1);
        runJobs(threads, [&all, &parts, &firstByte, &firstText](unsigned p) {
            if (p == 0)
                return;
            FoldedTexts& part = parts[p].names;
            std::copy(part.bytes.begin(), part.bytes.end(), all.bytes.begin() + std::ptrdiff_t(firstByte[p]));
            for (std::size_t i = 0; i < part.size(); ++i)
                all.start[firstText[p] + i] = std::uint32_t(firstByte[p] + part.start[i]);
            part = FoldedTexts();
        });
        all.start[n] = std::uint32_t(bytes);
        k.names = std::move(all);
        for (const TextPart& part : parts) {
            for (const auto& other : part.otherNames) {
                k.names.append(other.second);
                k.pathNameOther.emplace(other.first, std::uint32_t(k.names.size() - 1));
            }
        }

        const std::size_t count = k.folders.size();
        std::vector<std::uint32_t> byRank(count);
        for (std::size_t f = 0; f < count; ++f)
            byRank[f] = std::uint32_t(f);
        std::sort(byRank.begin(), byRank.end(),
                  [&k](std::uint32_t a, std::uint32_t b) { return k.folders[a] < k.folders[b]; });
        k.folderRank.resize(count);
        for (std::size_t r = 0; r < count; ++r)
            k.folderRank[byRank[r]] = std::uint32_t(r);
        // the folders that begin with a folder follow it in sorted order
        k.folderSubtreeEnd.resize(count);
        for (std::size_t r = count; r-- > 0;) {
            const std::string& key = k.folders[byRank[r]];
            std::size_t next = r + 1;
            while (next < count && k.folders[byRank[next]].compare(0, key.size(), key) == 0)
                next = k.folderSubtreeEnd[next] + 1;
            k.folderSubtreeEnd[r] = std::uint32_t(next - 1);
        }
        k.hasTexts = true;
    }

    // The Name column's order and every name text's rank (which the Path column needs).
    template <typename T>
    static void buildNameOrder(List<T>& list)
    {
        SortKeys& k = list.keys;
        buildTexts(list);
        if (!k.nameRank.empty() || k.names.size() == 0)
            return;
        std::vector<std::uint8_t> equalToPrevious;
        const std::vector<std::uint32_t> textsInOrder = textOrder(k.names, equalToPrevious);
        k.nameRank.resize(k.names.size());
        std::uint32_t rank = 0;
        for (std::size_t place = 0; place < textsInOrder.size(); ++place) {
            if (place > 0 && !equalToPrevious[place])
                ++rank;
            k.nameRank[textsInOrder[place]] = rank;
        }
        // the names of absolute paths behind the file names are left out
        const std::size_t n = list.items.size();
        ColumnOrder& c = k.column[FileResultModel::COLUMN_NAME];
        c.asc.clear();
        c.asc.reserve(n);
        c.tie.assign(n, false);
        for (std::uint32_t text : textsInOrder) {
            if (text >= n)
                continue;
            if (!c.asc.empty())
                c.tie[c.asc.size()] = k.nameRank[text] == k.nameRank[c.asc.back()];
            c.asc.push_back(text);
        }
    }

    // Orders a column by number keys: key(entry, times) for each entry, then a radix sort. One
    // thread: the keys are cheap, and the dates are read under the C library's time-zone lock.
    template <typename T, typename Key>
    static void numberOrder(List<T>& list, ColumnOrder& c, const Key& key)
    {
        const std::size_t n = list.items.size();
        Scratch<std::uint64_t> keys(n);
        EpochTimes times;
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = key(list.items[i], times);
        orderByKeys(keys, c);
    }

    // The order of positions by their keys (keys[i] is position i's). Where the keys' spread and
    // the positions fit in 64 bits together, each becomes one number, the distance from the
    // smallest key above the position, and a radix sort on the key bits alone keeps equal keys
    // in position order at half the memory of key and position pairs.
    static void orderByKeys(Scratch<std::uint64_t>& keys, ColumnOrder& c)
    {
        const std::size_t n = keys.size();
        c.asc.resize(n);
        c.tie.assign(n, false);
        if (n == 0)
            return;
        const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
        const std::uint64_t base = *low;
        const unsigned rangeBits = bitsFor(*high - base);
        const unsigned indexBits = bitsFor(n - 1);
        if (rangeBits + indexBits <= 64) {
            for (std::size_t i = 0; i < n; ++i)
                keys[i] = ((keys[i] - base) << indexBits) | i;
            radixSortBits(keys, indexBits, indexBits + rangeBits);
            const std::uint64_t mask = (std::uint64_t(1) << indexBits) - 1;
            for (std::size_t p = 0; p < n; ++p) {
                c.asc[p] = RowIndex(keys[p] & mask);
                if (p > 0)
                    c.tie[p] = (keys[p] >> indexBits) == (keys[p - 1] >> indexBits);
            }
            return;
        }
        Scratch<KeyedRow> rows(n);
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = {keys[i], RowIndex(i)};
        keys = Scratch<std::uint64_t>();
        radixSort(rows);
        for (std::size_t p = 0; p < n; ++p) {
            c.asc[p] = rows[p].index;
            if (p > 0)
                c.tie[p] = rows[p].key == rows[p - 1].key;
        }
    }

    template <typename T>
    static void pathOrder(List<T>& list, ColumnOrder& c)
    {
        buildNameOrder(list);
        const SortKeys& k = list.keys;
        const std::size_t n = list.items.size();
        const unsigned threads = threadsFor(n);
        Scratch<PathItem> items(n);
        forRanges(n, threads, [&k, &items](unsigned, std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i) {
                const std::uint32_t p = std::uint32_t(i);
                items[i] = {k.folderRank[k.folder[p]], k.nameRank[k.pathName(p)], RowIndex(p)};
            }
        });
        auto joinedLess = [&k](const PathItem& a, const PathItem& b) {
            return compareJoined(k.folders[k.folder[a.index]], k.names.at(k.pathName(a.index)),
                                 k.folders[k.folder[b.index]], k.names.at(k.pathName(b.index)))
                   < 0;
        };
        // folders differ as texts, and a name has no '/': paths in different folders never tie
        parallelSort(items, threads, [&k, &joinedLess](const PathItem& a, const PathItem& b) {
            if (a.folderRank == b.folderRank)
                return a.nameRank != b.nameRank ? a.nameRank < b.nameRank : a.index < b.index;
            // folders that differ inside both texts decide alone
            if (a.folderRank < b.folderRank)
                return b.folderRank > k.folderSubtreeEnd[a.folderRank] || joinedLess(a, b);
            return a.folderRank <= k.folderSubtreeEnd[b.folderRank] && joinedLess(a, b);
        });
        c.asc.resize(n);
        c.tie.assign(n, false);
        for (std::size_t p = 0; p < n; ++p) {
            c.asc[p] = items[p].index;
            if (p > 0)
                c.tie[p] = items[p].folderRank == items[p - 1].folderRank && items[p].nameRank == items[p - 1].nameRank;
        }
    }

    // Builds the column's ascending order; false for a column without keys.
    template <typename T>
    static bool buildOrder(List<T>& list, int column)
    {
        ColumnOrder& c = list.keys.column[column];
        switch (column) {
        case FileResultModel::COLUMN_NAME:
            buildNameOrder(list);
            return true;
        case FileResultModel::COLUMN_SIZE:
            numberOrder(list, c, [](const T& e, EpochTimes&) { return orderedKey(sizeOf(infoOf(e))); });
            return true;
        case FileResultModel::COLUMN_DATE:
            numberOrder(list, c,
                        [](const T& e, EpochTimes& times) { return orderedKey(times.of(modifiedOf(infoOf(e)))); });
            return true;
        case FileResultModel::COLUMN_HITS:
            if constexpr (std::is_same_v<T, FileResult>) {
                numberOrder(list, c, [](const FileResult& r, EpochTimes&) { return std::uint64_t(r.countHits()); });
                return true;
            }
            return false;
        case FileResultModel::COLUMN_PATH:
            pathOrder(list, c);
            return true;
        default:
            return false;
        }
    }

    // The first sort by a column orders all entries by its keys; every later sort by that
    // column, either way, is one pass over that order. Equal keys keep their list order in
    // both directions.
    template <typename T>
    static void sortList(List<T>& list, int column, bool ascending)
    {
        if (column < 0 || column >= FileResultModel::COLUMN_COUNT)
            return;
        const std::size_t n = list.items.size();
        const ColumnOrder& c = list.keys.column[column];
        if (c.asc.size() != n && !buildOrder(list, column))
            return;
        if (ascending) {
            list.order.assign(c.asc.begin(), c.asc.end());
            return;
        }
        std::size_t row = 0;
        for (std::size_t end = n; end > 0;) {
            std::size_t begin = end - 1;
            while (begin > 0 && c.tie[begin])
                --begin;
            for (std::size_t p = begin; p < end; ++p)
                list.order[row++] = c.asc[p];
            end = begin;
        }
    }
};

FileResultSort::FileResultSort() : m_keys(new SortKeys) {}

FileResultSort::~FileResultSort() = default;

void FileResultSort::clear()
{
    m_keys->clear();
}

template <typename T>
void FileResultSort::sort(std::vector<T>& items, int column, bool ascending, std::vector<RowIndex>& order)
{
    Steps::List<T> list{items, *m_keys, order};
    Steps::sortList(list, column, ascending);
}

template void FileResultSort::sort(std::vector<FileResult>&, int, bool, std::vector<RowIndex>&);
template void FileResultSort::sort(std::vector<QFileInfo>&, int, bool, std::vector<RowIndex>&);

namespace {

// stat(2) of a path QFileInfo cannot read because it is past the path limit; false for others.
bool statPastLimit(const QFileInfo& fi, struct ::stat* st)
{
    if (fi.exists())
        return false;
    const QByteArray path = QFile::encodeName(fi.absoluteFilePath());
    return path.size() >= PATH_MAX && orv::statLongPath(path, st);
}

} // namespace

qint64 FileResultSort::sizeOf(const QFileInfo& fi)
{
    struct ::stat st;
    if (statPastLimit(fi, &st))
        return qint64(st.st_size);
    return fi.size();
}

QDateTime FileResultSort::modifiedOf(const QFileInfo& fi)
{
    struct ::stat st;
    if (statPastLimit(fi, &st))
        return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return fi.lastModified();
}

const QFileInfo& FileResultSort::infoOf(const FileResult& r)
{
    if (!r.pathBytes.isEmpty() && r.fileInfo.filePath().isEmpty())
        const_cast<FileResult&>(r).fileInfo = QFileInfo(QFile::decodeName(r.pathBytes));
    return r.fileInfo;
}

} // namespace troskar
