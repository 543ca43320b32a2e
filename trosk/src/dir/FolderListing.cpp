#include "dir/FolderListing.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace troskar {

namespace {

bool isDotOrDotDot(const char* n)
{
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

std::int64_t modifiedMsOf(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// entries sorted at once, between two looks at the cancel flag
constexpr size_t kSortRun = 4096;

// The names are kept in blocks (a name never crosses a block's end): no text grown by doubling, and
// none joined from parts, which would hold the names twice at the join. The first block is small,
// each next one twice as large up to kLargestBlock.
constexpr int kFirstBlock = 1 << 12;
constexpr int kBlockBits = 18;
constexpr int kLargestBlock = 1 << kBlockBits;
constexpr std::uint32_t kOffsetMask = (1u << kBlockBits) - 1;
// the entries are gathered in runs of this many, put in one list of their exact size at the end
constexpr size_t kEntriesRun = 8192;

// A text the sort compares: a name's own characters one byte each (Latin-1), the same with ASCII
// letters compared as their lower case, or UTF-16 units.
struct SortText
{
    enum Kind : std::uint8_t { LATIN1 = 0, FOLDED = 1, UTF16 = 2 };
    const void* at = nullptr;
    std::uint32_t length = 0;
    Kind kind = LATIN1;
};

char16_t foldedAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

struct Latin1Units
{
    const unsigned char* p;
    char16_t operator[](std::uint32_t i) const { return p[i]; }
};

struct FoldedUnits
{
    const unsigned char* p;
    char16_t operator[](std::uint32_t i) const { return foldedAscii(p[i]); }
};

struct Utf16Units
{
    const char16_t* p;
    char16_t operator[](std::uint32_t i) const { return p[i]; }
};

template <typename A, typename B>
int compareUnits(const A& a, std::uint32_t la, const B& b, std::uint32_t lb)
{
    const std::uint32_t n = std::min(la, lb);
    for (std::uint32_t i = 0; i < n; ++i) {
        const char16_t ca = a[i];
        const char16_t cb = b[i];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

template <typename A>
int compareWith(const A& a, std::uint32_t la, const SortText& b)
{
    switch (b.kind) {
    case SortText::LATIN1:
        return compareUnits(a, la, Latin1Units{static_cast<const unsigned char*>(b.at)}, b.length);
    case SortText::FOLDED:
        return compareUnits(a, la, FoldedUnits{static_cast<const unsigned char*>(b.at)}, b.length);
    default:
        return compareUnits(a, la, Utf16Units{static_cast<const char16_t*>(b.at)}, b.length);
    }
}

// the two texts compared unit by unit, as QStringView::compare() compares them (with case)
int compareTexts(const SortText& a, const SortText& b)
{
    switch (a.kind) {
    case SortText::LATIN1:
        return compareWith(Latin1Units{static_cast<const unsigned char*>(a.at)}, a.length, b);
    case SortText::FOLDED:
        return compareWith(FoldedUnits{static_cast<const unsigned char*>(a.at)}, a.length, b);
    default:
        return compareWith(Utf16Units{static_cast<const char16_t*>(a.at)}, a.length, b);
    }
}

template <typename T>
using Mapped = std::vector<T, orv::MappedAllocator<T>>;

// Puts the entries in the given order (position -> entry taken) in their own room.
template <typename T>
void permute(Mapped<T>& items, const Mapped<std::uint32_t>& order)
{
    std::vector<bool> done(items.size(), false);
    for (size_t start = 0; start < items.size(); ++start) {
        if (done[start])
            continue;
        T first = std::move(items[start]);
        size_t at = start;
        while (true) {
            done[at] = true;
            const size_t from = order[at];
            if (from == start)
                break;
            items[at] = std::move(items[from]);
            at = from;
        }
        items[at] = std::move(first);
    }
}

// Sorts runs of kSortRun entries, then merges them pairwise, looking at the cancel flag between
// the steps: n log n in all, a cancel waits for one step only. False when cancelled.
template <typename Less, typename Cancelled>
bool sortInRuns(Mapped<std::uint32_t>& order, const Less& less, const Cancelled& cancelled)
{
    const size_t n = order.size();
    for (size_t at = 0; at < n; at += kSortRun) {
        if (cancelled())
            return false;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(at),
                  order.begin() + static_cast<std::ptrdiff_t>(std::min(n, at + kSortRun)), less);
    }
    for (size_t width = kSortRun; width < n; width *= 2) {
        for (size_t at = 0; at + width < n; at += 2 * width) {
            if (cancelled())
                return false;
            const auto first = order.begin() + static_cast<std::ptrdiff_t>(at);
            std::inplace_merge(first, first + static_cast<std::ptrdiff_t>(width),
                               order.begin() + static_cast<std::ptrdiff_t>(std::min(n, at + 2 * width)), less);
        }
    }
    return true;
}

// splitmix64's finish: every bit of the value stirs every bit of the result
std::uint64_t mixed(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// an entry's share of the folder's digest: its name's bytes, its size, its time and its kind
std::uint64_t entryDigest(const char* name, std::int64_t size, std::int64_t modifiedMs, bool dir)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (const char* c = name; *c; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 1099511628211ULL;
    }
    h = mixed(h ^ mixed(static_cast<std::uint64_t>(size)));
    h = mixed(h ^ mixed(static_cast<std::uint64_t>(modifiedMs)));
    return mixed(h ^ (dir ? 0x9e3779b97f4a7c15ULL : 0));
}

// Calls visit(name, stat) for each entry a listing takes: as QDir lists folders and files without
// "." and ".." (hidden names when asked); sockets, pipes, devices and broken links left out, links
// counting as what they lead to. False when cancelled; an unreadable folder has no entries.
template <typename Visit, typename Cancelled>
bool walk(const QString& folder, bool hidden, const Cancelled& cancelled, const Visit& visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return true;
    const int fd = ::dirfd(dir);
    while (const struct dirent* d = ::readdir(dir)) {
        if (cancelled()) {
            ::closedir(dir);
            return false;
        }
        const char* n = d->d_name;
        if (isDotOrDotDot(n) || (n[0] == '.' && !hidden))
            continue;
        struct stat st;
        // a broken link, or an entry gone meanwhile, is not listed
        if (::fstatat(fd, n, &st, 0) != 0)
            continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
            // sockets, pipes and devices only through a link
            struct stat own;
            if (::fstatat(fd, n, &own, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(own.st_mode))
                continue;
        }
        visit(n, st);
    }
    ::closedir(dir);
    return true;
}

bool sameOptions(const FolderListing::Options& a, const FolderListing::Options& b)
{
    return a.hidden == b.hidden && a.key == b.key && a.ascending == b.ascending && a.ignoreCase == b.ignoreCase;
}

} // namespace

bool FolderListing::holdsMoreThan(const QString& folder, int limit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    int count = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        if (++count > limit)
            break;
    }
    ::closedir(dir);
    return count > limit;
}

std::shared_ptr<FolderListing> FolderListing::list(const QString& folder, const Options& options,
                                                   const std::atomic<unsigned long long>* current,
                                                   unsigned long long mine)
{
    auto out = std::make_shared<FolderListing>();
    out->path = folder;
    out->made = options;
    std::vector<Mapped<Entry>> runs;
    size_t listedCount = 0;
    std::vector<Bytes>& blocks = out->names;
    int blockUsed = 0;
    int blockSize = 0;
    const auto cancelled = [current, mine] { return current && current->load(std::memory_order_relaxed) != mine; };
    // a listing stopped is empty
    const auto stopped = [&out] {
        out->names.clear();
        out->digest = 0;
        return out;
    };
    const bool walked = walk(folder, options.hidden, cancelled, [&](const char* n, const struct stat& st) {
        Entry e;
        e.size = static_cast<std::int64_t>(st.st_size);
        e.modifiedMs = modifiedMsOf(st);
        e.dir = S_ISDIR(st.st_mode);
        out->digest += entryDigest(n, e.size, e.modifiedMs, e.dir);
        const QString name = QFile::decodeName(n);
        const int length = std::min(name.size(), 0xffff);
        e.nameLength = static_cast<std::uint16_t>(length);
        e.wide = !std::all_of(name.begin(), name.begin() + length, [](QChar c) { return c.unicode() < 0x100; });
        const int bytes = e.wide ? 2 * length : length;
        blockUsed += blockUsed & 1; // UTF-16 units start at an even byte
        if (blockUsed + bytes > blockSize) {
            blockSize = std::max(std::min(kLargestBlock, kFirstBlock << std::min<size_t>(blocks.size(), 8)), bytes);
            blocks.emplace_back();
            blocks.back().reserve(static_cast<size_t>(blockSize));
            blockUsed = 0;
        }
        Bytes& block = blocks.back();
        block.resize(static_cast<size_t>(blockUsed + bytes));
        unsigned char* to = block.data() + blockUsed;
        if (e.wide) {
            std::memcpy(to, name.utf16(), static_cast<size_t>(bytes));
        } else {
            for (int i = 0; i < length; ++i)
                to[i] = static_cast<unsigned char>(name.at(i).unicode());
        }
        e.nameAt =
            static_cast<std::uint32_t>((blocks.size() - 1) << kBlockBits) | static_cast<std::uint32_t>(blockUsed);
        blockUsed += bytes;
        if (runs.empty() || runs.back().size() == kEntriesRun) {
            runs.emplace_back();
            runs.back().reserve(kEntriesRun);
        }
        runs.back().push_back(e);
        ++listedCount;
    });
    if (!walked)
        return stopped();
    Mapped<Entry> listed;
    listed.reserve(listedCount);
    for (Mapped<Entry>& run : runs) {
        listed.insert(listed.end(), run.begin(), run.end());
        Mapped<Entry>().swap(run);
    }
    std::vector<Mapped<Entry>>().swap(runs);

    // the compared names: lower case when case is ignored (a lower-case name may differ in length);
    // an ASCII name is lowered as it is compared, the others are lowered here
    const auto textOf = [&out](const Entry& e) {
        const unsigned char* at = out->names[e.nameAt >> kBlockBits].data() + (e.nameAt & kOffsetMask);
        return SortText{at, e.nameLength, e.wide ? SortText::UTF16 : SortText::LATIN1};
    };
    // per name when case is ignored: an ASCII name is folded as it is compared (`fold`), any other
    // is compared as its lowered text (`at` and `length` in `lowered`)
    struct LoweredKey
    {
        std::uint32_t at = 0;
        std::uint32_t length : 31;
        std::uint32_t fold : 1;
    };
    QString lowered;
    Mapped<LoweredKey> keys(options.ignoreCase ? listed.size() : 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        const SortText own = textOf(listed[i]);
        const auto* latin1 = static_cast<const unsigned char*>(own.at);
        keys[i].fold = 0;
        if (own.kind == SortText::LATIN1
            && std::all_of(latin1, latin1 + own.length, [](unsigned char c) { return c < 0x80; })) {
            keys[i].fold = 1;
            continue;
        }
        const QString name =
            own.kind == SortText::LATIN1
                ? QString::fromLatin1(reinterpret_cast<const char*>(latin1), static_cast<int>(own.length))
                : QString(static_cast<const QChar*>(own.at), static_cast<int>(own.length));
        const QString low = name.toLower();
        keys[i].at = static_cast<std::uint32_t>(lowered.size());
        keys[i].length = static_cast<std::uint32_t>(low.size());
        lowered += low;
    }
    const auto keyOf = [&](std::uint32_t i) {
        if (keys.empty())
            return textOf(listed[i]);
        const LoweredKey& k = keys[i];
        if (k.fold) {
            SortText t = textOf(listed[i]);
            t.kind = SortText::FOLDED;
            return t;
        }
        return SortText{lowered.utf16() + k.at, k.length, SortText::UTF16};
    };
    if (cancelled())
        return stopped();
    Mapped<std::uint32_t> order(listed.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto before = [&](std::uint32_t ia, std::uint32_t ib) {
        const Entry& a = listed[ia];
        const Entry& b = listed[ib];
        if (a.dir != b.dir)
            return a.dir;
        std::int64_t r = 0;
        if (options.key == BY_TIME)
            r = b.modifiedMs - a.modifiedMs; // newest first
        else if (options.key == BY_SIZE)
            r = b.size - a.size; // largest first
        if (r == 0)
            r = compareTexts(keyOf(ia), keyOf(ib));
        if (r == 0)
            r = compareTexts(textOf(a), textOf(b));
        return options.ascending ? r < 0 : r > 0;
    };
    if (!sortInRuns(order, before, cancelled))
        return stopped();

    // the entries put in order in their own room: no second list of them
    Mapped<LoweredKey>().swap(keys);
    QString().swap(lowered);
    permute(listed, order);
    for (const Entry& e : listed)
        if (e.dir)
            ++out->dirCount;
    out->entries = std::move(listed);
    return out;
}

std::shared_ptr<const FolderListing> FolderListing::again(std::shared_ptr<const FolderListing> previous,
                                                          const QString& folder, const Options& options,
                                                          const std::atomic<unsigned long long>* current,
                                                          unsigned long long mine)
{
    if (!previous || previous->path != folder || !sameOptions(previous->made, options))
        return list(folder, options, current, mine);
    const auto cancelled = [current, mine] { return current && current->load(std::memory_order_relaxed) != mine; };
    std::uint64_t digest = 0;
    int count = 0;
    const bool walked = walk(folder, options.hidden, cancelled, [&](const char* n, const struct stat& st) {
        digest += entryDigest(n, static_cast<std::int64_t>(st.st_size), modifiedMsOf(st), S_ISDIR(st.st_mode));
        ++count;
    });
    if (!walked) {
        auto stopped = std::make_shared<FolderListing>();
        stopped->path = folder;
        return stopped;
    }
    if (count == previous->count() && digest == previous->digest)
        return previous;
    return list(folder, options, current, mine);
}

QString FolderListing::nameString(int row) const
{
    const Entry& e = at(row);
    const unsigned char* text = names[e.nameAt >> kBlockBits].data() + (e.nameAt & kOffsetMask);
    if (e.wide)
        return QString(reinterpret_cast<const QChar*>(text), e.nameLength);
    return QString::fromLatin1(reinterpret_cast<const char*>(text), e.nameLength);
}

QFileInfo FolderListing::fileInfo(int row) const
{
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(path + nameString(row));
    return QFileInfo(path + QLatin1Char('/') + nameString(row));
}

QString FolderListing::dateText(std::int64_t modifiedMs)
{
    std::int64_t secs = modifiedMs / 1000;
    if (modifiedMs % 1000 < 0)
        --secs;
    const time_t when = static_cast<time_t>(secs);
    struct tm local;
    char text[32];
    if (!::localtime_r(&when, &local) || ::strftime(text, sizeof text, "%Y/%m/%d - %H:%M", &local) == 0)
        return QString();
    return QString::fromLatin1(text);
}

} // namespace troskar
