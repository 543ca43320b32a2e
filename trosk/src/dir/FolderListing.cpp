#include "dir/FolderListing.h"

#include <QFile>

#include <algorithm>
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

// The names are read into parts of this many characters, joined once their total is known: a
// text grown by doubling would hold up to twice the names' room, and three times while it grows.
constexpr int kNamesPart = 1 << 16;

// A name's text as its sort compares it: where `fold` is set, the characters are ASCII and are
// compared as their lower case (what toLower() makes of them); else the text is already lowered.
struct NameKey
{
    std::uint32_t at = 0;
    std::uint32_t length : 31;
    std::uint32_t fold : 1;
};

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t foldedAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// the two keys' texts compared as QStringView::compare() compares the lowered texts
int compareKeys(const QChar* a, const NameKey& ka, const QChar* b, const NameKey& kb)
{
    const std::uint32_t n = std::min(ka.length, kb.length);
    for (std::uint32_t i = 0; i < n; ++i) {
        const char16_t ca = ka.fold ? foldedAscii(a[i].unicode()) : a[i].unicode();
        const char16_t cb = kb.fold ? foldedAscii(b[i].unicode()) : b[i].unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return ka.length == kb.length ? 0 : (ka.length < kb.length ? -1 : 1);
}

// Puts the entries in the given order (position -> entry taken) in their own room.
template <typename T>
void permute(std::vector<T>& items, const std::vector<std::uint32_t>& order)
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
bool sortInRuns(std::vector<std::uint32_t>& order, const Less& less, const Cancelled& cancelled)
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
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    const int fd = ::dirfd(dir);
    std::vector<Entry> listed;
    std::vector<QString> parts;
    QString part;
    std::uint32_t namesSize = 0;
    const auto cancelled = [current, mine] { return current && current->load(std::memory_order_relaxed) != mine; };
    while (const struct dirent* d = ::readdir(dir)) {
        if (cancelled()) {
            ::closedir(dir);
            return out;
        }
        const char* n = d->d_name;
        if (isDotOrDotDot(n) || (n[0] == '.' && !options.hidden))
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
        Entry e;
        e.size = static_cast<std::int64_t>(st.st_size);
        e.modifiedMs = modifiedMsOf(st);
        e.dir = S_ISDIR(st.st_mode);
        const QString name = QFile::decodeName(n);
        e.nameAt = namesSize;
        e.nameLength = static_cast<std::uint32_t>(name.size());
        namesSize += e.nameLength;
        if (part.size() + name.size() > part.capacity() && !part.isEmpty()) {
            parts.push_back(std::move(part));
            part = QString();
        }
        if (part.isEmpty())
            part.reserve(std::max(kNamesPart, name.size()));
        part += name;
        listed.push_back(e);
    }
    ::closedir(dir);
    parts.push_back(std::move(part));
    QString names;
    names.reserve(static_cast<int>(namesSize));
    for (QString& p : parts) {
        names += p;
        p = QString();
    }
    std::vector<QString>().swap(parts);

    // the compared names: lower case when case is ignored (a lower-case name may differ in length);
    // an ASCII name is lowered as it is compared, the others are lowered here
    QString lowered;
    std::vector<NameKey> keys(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const QStringView name = QStringView(names).mid(listed[i].nameAt, listed[i].nameLength);
        keys[i].at = listed[i].nameAt;
        keys[i].length = listed[i].nameLength;
        keys[i].fold = 0;
        if (!options.ignoreCase)
            continue;
        if (isAscii(name)) {
            keys[i].fold = 1;
            continue;
        }
        const QString low = name.toString().toLower();
        keys[i].at = static_cast<std::uint32_t>(lowered.size());
        keys[i].length = static_cast<std::uint32_t>(low.size());
        lowered += low;
    }
    if (cancelled())
        return out;
    // a key of a name lowered here reads from the lowered texts, any other from the names
    const auto textOf = [&](const NameKey& k) {
        return (options.ignoreCase && !k.fold ? lowered : names).constData() + k.at;
    };
    std::vector<std::uint32_t> order(listed.size());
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
            r = compareKeys(textOf(keys[ia]), keys[ia], textOf(keys[ib]), keys[ib]);
        if (r == 0) {
            r = QStringView(names).mid(a.nameAt, a.nameLength).compare(QStringView(names).mid(b.nameAt, b.nameLength));
        }
        return options.ascending ? r < 0 : r > 0;
    };
    if (!sortInRuns(order, before, cancelled))
        return out;

    // the entries put in order in their own room: no second list of them
    std::vector<NameKey>().swap(keys);
    QString().swap(lowered);
    permute(listed, order);
    for (const Entry& e : listed)
        if (e.dir)
            ++out->dirCount;
    out->entries = std::move(listed);
    out->names = std::move(names);
    return out;
}

QStringView FolderListing::name(int row) const
{
    const Entry& e = at(row);
    return QStringView(names).mid(e.nameAt, e.nameLength);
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
