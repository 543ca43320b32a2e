/*
 * Takes stamps of folders, to tell whether one has changed, and caches folder listings in a map
 * keyed by path and hidden flag. An entry holds file paths, not file informations: put and move
 * reduce a list to its paths, and get makes new QFileInfo objects from them. The cache methods
 * that touch the map hold its mutex while they do, and hand out copies, so a result stays usable
 * after the lock is released.
 */
#include <orv/XDirInfo.h>

#include <orv/FileNames.h>
#include <orv/Log.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

XDirStamp XDirStamp::of(const QString& path)
{
    struct stat st;
    return ofStat(path, statLongPath(QFile::encodeName(path), &st) ? &st : nullptr);
}

XDirStamp XDirStamp::ofStat(const QString& path, const struct ::stat* stp)
{
    XDirStamp s;
    s.path = path;
    // A failed stat or a path that is no folder gives a stamp with only the path set.
    if (!stp || !S_ISDIR(stp->st_mode))
        return s;
    const struct ::stat& st = *stp;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    // Seconds are widened before the multiplication: 5 s and 7 ns give 5000000007.
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    // One nanosecond before 1970 is tv_sec -1 and tv_nsec 999999999, which adds up to exactly -1.
    if (s.mtimeNs == -1) // keep -1 for "missing"
        s.mtimeNs = -2;
    s.size = static_cast<long long>(st.st_size);
    return s;
}

namespace {

XCacheDirEntry entryOf(const std::vector<QFileInfo>& list)
{
    XCacheDirEntry entry;
    entry.files.reserve(list.size());
    for (const QFileInfo& fi : list)
        entry.files.push_back(fi.filePath());
    return entry;
}

} // namespace

XCacheDirInfo::XCacheDirInfo() = default;
XCacheDirInfo::~XCacheDirInfo() = default;

void XCacheDirInfo::clear()
{
    QMutexLocker lock(&mutex);
    map.clear();
}

bool XCacheDirInfo::containsKey(const QString& key) const
{
    QMutexLocker lock(&mutex);
    return map.count(Key(key, false)) != 0 || map.count(Key(key, true)) != 0;
}

bool XCacheDirInfo::containsKey(const QString& key, bool hidden) const
{
    QMutexLocker lock(&mutex);
    return map.count(Key(key, hidden)) != 0;
}

unsigned long long XCacheDirInfo::countEntries() const
{
    QMutexLocker lock(&mutex);
    return map.size();
}

void XCacheDirInfo::deleteEntry(const QString& key)
{
    QMutexLocker lock(&mutex);
    if (key.isEmpty()) {
        logError("XCacheDirInfo::deleteEntry, key is empty or null !");
        return;
    }
    map.erase(Key(key, false));
    map.erase(Key(key, true));
}

std::vector<QFileInfo> XCacheDirInfo::get(const QString& key, bool hidden) const
{
    // An empty result means either no entry or a cached empty folder; lookup tells the two apart.
    QMutexLocker lock(&mutex);
    std::vector<QFileInfo> out;
    const auto it = map.find(Key(key, hidden));
    if (it != map.end()) {
        out.reserve(it->second.files.size());
        for (const QString& path : it->second.files)
            out.emplace_back(path);
    }
    return out;
}

void XCacheDirInfo::put(const QString& key, const std::vector<QFileInfo>& list, bool hidden)
{
    // The entry is built before store takes the lock, and replaces one already there.
    store(key, hidden, entryOf(list));
}

void XCacheDirInfo::move(const QString& key, std::vector<QFileInfo>&& list, bool hidden)
{
    QMutexLocker lock(&mutex);
    const Key k(key, hidden);
    // Unlike put, an existing entry wins, and the caller's list is then left as it was.
    if (map.count(k) != 0)
        return;
    map.emplace(k, entryOf(list));
    list.clear();
}

bool XCacheDirInfo::lookup(const QString& key, bool hidden, XCacheDirEntry& out) const
{
    QMutexLocker lock(&mutex);
    const auto it = map.find(Key(key, hidden));
    // On a miss, out is not touched.
    if (it == map.end())
        return false;
    out = it->second;
    return true;
}

void XCacheDirInfo::store(const QString& key, bool hidden, XCacheDirEntry entry)
{
    QMutexLocker lock(&mutex);
    map[Key(key, hidden)] = std::move(entry);
}

void XCacheDirInfo::show(unsigned int indent) const
{
    QMutexLocker lock(&mutex);
    logDebug(indent, "XCacheDirInfo, map entries:$", static_cast<unsigned long long>(map.size()));
    // A folder cached with and without hidden files shows the same key twice.
    for (const auto& e : map)
        logDebug(indent, "elements [$] - key '$'", static_cast<unsigned long long>(e.second.files.size()),
                 e.first.first);
}

} // namespace orv
