#ifndef ORV_XDIRINFO_H
#define ORV_XDIRINFO_H

#include <orv/ArrayView.h>
#include <orv/XAtomic.h>
#include <orv/XDadiStats.h>
#include <orv/XFileFilter.h>
#include <orv/base_export.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <string>
#include <vector>

struct stat;

namespace orv {

// State of one folder at the time it was listed; a cached listing is reused only while
// every folder of it still has the same state.
struct ORV_BASE_EXPORT XDirStamp
{
    QString path;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long mtimeNs = -1; // -1: the folder did not exist
    long long ctimeNs = -1;
    long long size = 0;

    bool exists() const { return mtimeNs != -1; }
    bool operator==(const XDirStamp& o) const
    {
        return device == o.device && inode == o.inode && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && size == o.size;
    }
    bool operator!=(const XDirStamp& o) const { return !(*this == o); }

    // The current state of the folder at path (following links).
    static XDirStamp of(const QString& path);
    // The stamp of path from its stat, already taken (missing when st is null or no folder).
    static XDirStamp ofStat(const QString& path, const struct ::stat* st);
};

// One cached scan: the files of a folder tree and the state of each folder walked.
// Paths only: file informations are made anew from them, so no two threads share one.
struct ORV_BASE_EXPORT XCacheDirEntry
{
    std::vector<QString> files;
    std::vector<XDirStamp> dirs; // empty: never reused by a scan
    std::vector<QString> hidden; // the hidden files passed over (a scan without them)
    unsigned int hiddenDirs = 0; // the hidden folders not entered
    bool trusted = false;        // false when a folder changed too recently to rely on its time
};

// Process-wide cache of scanned folder trees, keyed on the folder text and the
// hidden-files flag. Every operation holds the one mutex.
class ORV_BASE_EXPORT XCacheDirInfo
{
public:
    XCacheDirInfo();
    ~XCacheDirInfo();
    XCacheDirInfo(const XCacheDirInfo&) = delete;
    XCacheDirInfo& operator=(const XCacheDirInfo&) = delete;

    void clear();
    bool containsKey(const QString& key) const;
    bool containsKey(const QString& key, bool hidden) const;
    unsigned long long countEntries() const;
    // Removes the entries of the folder (with and without hidden files).
    void deleteEntry(const QString& key);
    std::vector<QFileInfo> get(const QString& key, bool hidden = false) const;
    // Lists stored this way carry no folder states, so a scan walks the folder again.
    void put(const QString& key, const std::vector<QFileInfo>& list, bool hidden = false);
    void move(const QString& key, std::vector<QFileInfo>&& list, bool hidden = false);
    void show(unsigned int indent) const;

    // One locked look-up: a copy of the entry when present.
    bool lookup(const QString& key, bool hidden, XCacheDirEntry& out) const;
    void store(const QString& key, bool hidden, XCacheDirEntry entry);

private:
    using Key = std::pair<QString, bool>;
    std::map<Key, XCacheDirEntry> map;
    mutable QMutex mutex;
};

// Scans a folder tree into one flat list of files and keeps two views over it:
// the files that passed a file filter and the text files.
class ORV_BASE_EXPORT XDirInfo
{
public:
    QString root;
    XAtomic<unsigned int> countFiles;
    XAtomic<unsigned int> countTextFiles;
    XAtomic<unsigned int> countDirs;
    XAtomic<unsigned long long> countBytes;
    XAtomic<unsigned long long> countBytesText;
    // Folders of the last walk that could not be read, and folders reached again through a
    // link that were not walked again (their files are listed under their first path).
    XAtomic<unsigned int> countDirsUnread;
    XAtomic<unsigned int> countDirsRepeated;
    // The files the filter or a walk without hidden files left out (counted by a walk that feeds a
    // sink), each once (countPassedOver): under the first part that refused it (index:
    // XFileFilter::Part, in the order of XFileFilter::partsInOrder()), else, a hidden file, under
    // countHidden.
    XAtomic<unsigned int> countLeftOut[XFileFilter::PART_COUNT];
    // Files a walk without hidden files passed over (names with a dot first, in the folders it
    // walked): their paths when it keeps a list.
    std::vector<QString> arHidden;
    XAtomic<unsigned int> countHidden;
    // Hidden folders a walk without hidden files did not enter: their files are not counted.
    XAtomic<unsigned int> countHiddenDirs;
    // every file a walk without hidden files passed over, whatever the filter
    XAtomic<unsigned int> countHiddenPassed;
    XAtomic<bool> atomicFlagRefresh{false};
    std::vector<QFileInfo> arFile;
    std::vector<const QFileInfo*> ar_filtered_files;
    std::vector<const QFileInfo*> arTextFiles;
    std::unordered_set<QString, QHashString> textFileExtensions;
    XAtomic<bool> atomicFlagCancel{false};
    bool flagHiddenFiles = false;
    // Threads that walk at once; 0: one per processor, at most 8. A walk that feeds a search
    // running meanwhile leaves some processors to it.
    unsigned int walkThreads = 0;
    // false: a scan that feeds a sink keeps no record of its own: the files go to the sink only,
    // arFile stays empty and the cache is neither read nor filled (the counters count as usual).
    bool keepList = true;

    static XCacheDirInfo cacheDir;

    XDirInfo();
    ~XDirInfo();
    XDirInfo(const XDirInfo& other);
    XDirInfo& operator=(const XDirInfo& other);

    // Receives batches of file paths; called from the walking threads, several at once.
    using FileSink = std::function<void(std::vector<QString>&&)>;
    // Receives a folder's files as bytes, from the walking threads, several at once: the folder's path with a
    // trailing "/" and the file names, each ended by a zero byte.
    using FileNamesSink = std::function<void(const QByteArray& folder, const std::string& names)>;

    // Scans the folder tree into arFile, through the cache; cancelled by atomicFlagCancel.
    void scan_dir(const QString& folder);
    // The same, and while the walk goes on hands the files that pass the filter to sink, a
    // folder at a time (a search can start on them before the walk ends). Regular files are
    // known by their folder entries alone: the size and times of a file are read when they are
    // first asked for (the filter reads them when it has size or time areas; a search reads
    // each file anyway), so countBytes counts the folders and only the files the walk had to
    // look at (links).
    void scan_dir(const QString& folder, const XFileFilter& filter, const FileSink& sink);
    // The same for a listing: the files that pass the filter go to sink as the bytes of their
    // names, a folder at a time, and no record of them is kept (as keepList false).
    void scan_dir_names(const QString& folder, const XFileFilter& filter, const FileNamesSink& sink);
    XDadiStats setup_filtered_files(const XFileFilter& filter, bool shuffle);
    // Counts a file left out once: under the first of the refused parts (bits of
    // XFileFilter::refusingParts), or under countHidden when hidden and no part refused it.
    void countPassedOver(unsigned int refused, bool hidden);
    void setupTextFiles();
    void shuffle_filtered_files();
    ArrayView<const QFileInfo*> get_view_filtered_files() const;

    QStringList get_text_extensions() const;
    bool isTextFile(const QString& fileName) const;
    bool isHiddenFiles() const { return flagHiddenFiles; }
    void setHiddenFiles(bool hidden) { flagHiddenFiles = hidden; }

    // One folder's entries, folders first, then by name; hidden entries included.
    static QFileInfoList get_flat_directory_info(const QString& folder);

    void show_files(unsigned int indent) const;
    void show_filtered_files(unsigned int indent) const;
    void showTextFiles(unsigned int indent) const;
    QString toString() const;

protected:
    // Walks the folder (and, when recursive, its sub-folders depth first) into arFile.
    void recursiveDirLoop(const QDir& dir, bool recursive);

private:
    void copyFrom(const XDirInfo& other);
    void feedCached() const;
    bool reuseCached(const QString& folder);
    void walk(const QString& folder, bool recursive, std::vector<XDirStamp>* stamps, bool* trusted);

    // set during a scan that feeds a sink
    const XFileFilter* feedFilter = nullptr;
    const FileSink* feedSink = nullptr;
    const FileNamesSink* feedNamesSink = nullptr;
};

} // namespace orv

#endif
