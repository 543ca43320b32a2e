#include "dir/FolderListing.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <numeric>
#include <utility>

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
    QString names;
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
        e.nameAt = static_cast<std::uint32_t>(names.size());
        e.nameLength = static_cast<std::uint32_t>(name.size());
        names += name;
        listed.push_back(e);
    }
    ::closedir(dir);

    // the compared names: lower case when case is ignored (a lower-case name may differ in length)
    QString lowered;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const QStringView name = QStringView(names).mid(listed[i].nameAt, listed[i].nameLength);
        if (options.ignoreCase) {
            const QString low = name.toString().toLower();
            keys[i] = {static_cast<std::uint32_t>(lowered.size()), static_cast<std::uint32_t>(low.size())};
            lowered += low;
        } else {
            keys[i] = {listed[i].nameAt, listed[i].nameLength};
        }
    }
    if (cancelled())
        return out;
    const QString& compared = options.ignoreCase ? lowered : names;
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
        if (r == 0) {
            r = QStringView(compared)
                    .mid(keys[ia].first, keys[ia].second)
                    .compare(QStringView(compared).mid(keys[ib].first, keys[ib].second));
        }
        if (r == 0) {
            r = QStringView(names).mid(a.nameAt, a.nameLength).compare(QStringView(names).mid(b.nameAt, b.nameLength));
        }
        return options.ascending ? r < 0 : r > 0;
    };
    if (!sortInRuns(order, before, cancelled))
        return out;

    out->entries.reserve(listed.size());
    for (std::uint32_t i : order) {
        out->entries.push_back(listed[i]);
        if (listed[i].dir)
            ++out->dirCount;
    }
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
