/*
 * Lists what lies below a folder, by walking it or from a cached listing, and keeps the entries in
 * arFile with counts of files, folders and bytes. scan_dir clears the last result, tries
 * reuseCached and otherwise walks and stores what it found. With a sink set, a cached listing is
 * passed through the filter and handed on in batches. setup_filtered_files and setupTextFiles pick
 * from arFile and store pointers to its elements, so both lists must be built again once arFile
 * changes.
 */
#include <orv/XDirInfo.h>

#include <orv/FileNames.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <system_error>
#include <thread>

namespace orv {

// Static, so a folder listed by one XDirInfo can be reused by another.
XCacheDirInfo XDirInfo::cacheDir;

namespace {

// Runs fn over [0, n) in a few slices at once.
void parallelChunks(size_t n, const std::function<void(size_t, size_t)>& fn)
{
    constexpr size_t kMinSlice = 2048;
    // At most 8 slices, no more than the hardware threads, and about one per 2048 items. With n =
    // 5000 and enough threads: 7047 / 2048 gives 3 slices of 1667, namely [0, 1667), [1667, 3334)
    // and [3334, 5000). With n = 0 fn is still called once, with (0, 0).
    const size_t threads =
        std::min<size_t>({8, std::max(1u, std::thread::hardware_concurrency()), (n + kMinSlice - 1) / kMinSlice});
    if (threads <= 1) {
        fn(0, n);
        return;
    }
    const size_t slice = (n + threads - 1) / threads;
    std::vector<std::thread> pool;
    size_t done = slice; // slices without a thread of their own run here
    try {
        // done moves on only after a thread was started. If the system refuses one, the loop ends
        // and everything from done to n runs on the calling thread, so no item is dropped.
        for (size_t t = 1; t < threads; ++t, done += slice)
            pool.emplace_back(fn, std::min(n, t * slice), std::min(n, (t + 1) * slice));
    } catch (const std::system_error&) {}
    fn(0, std::min(n, slice));
    if (done < n)
        fn(done, n);
    // Callers pass lambdas that capture their locals by reference, so no thread may outlive this
    // call.
    for (std::thread& t : pool)
        t.join();
}

// Reorders the pointers alone; arFile keeps its order. The engine is seeded anew on each call, so
// the order is not repeatable.
void shufflePointers(std::vector<const QFileInfo*>& list)
{
    std::random_device device;
    std::mt19937 engine(device());
    std::shuffle(list.begin(), list.end(), engine);
}

} // namespace

XDirInfo::XDirInfo() = default;
XDirInfo::~XDirInfo() = default;

XDirInfo::XDirInfo(const XDirInfo& other)
{
    copyFrom(other);
}

XDirInfo& XDirInfo::operator=(const XDirInfo& other)
{
    // copyFrom clears this object's lists before it reads the other's, so copying onto itself
    // would lose them.
    if (this != &other)
        copyFrom(other);
    return *this;
}

void XDirInfo::copyFrom(const XDirInfo& other)
{
    root = other.root;
    countFiles = other.countFiles.load();
    countDirs = other.countDirs.load();
    countBytes = other.countBytes.load();
    countDirsUnread = other.countDirsUnread.load();
    countDirsRepeated = other.countDirsRepeated.load();
    for (int i = 0; i < XFileFilter::PART_COUNT; ++i)
        countLeftOut[i] = other.countLeftOut[i].load();
    countHidden = other.countHidden.load();
    countHiddenDirs = other.countHiddenDirs.load();
    countHiddenPassed = other.countHiddenPassed.load();
    arHidden = other.arHidden;
    // Both lists point into the old arFile, whose elements the assignment below may destroy or
    // overwrite.
    ar_filtered_files.clear();
    arTextFiles.clear();
    arFile = other.arFile;
    textFileExtensions = other.textFileExtensions;
    // Rebuilds the text file list and its two counts from the copied entries and extensions; its
    // shuffled order is not that of the other object.
    setupTextFiles();
    ar_filtered_files.reserve(other.ar_filtered_files.size());
    const QFileInfo* base = other.arFile.data();
    // A pointer into the other's arFile is turned into an index and applied to this one: a pointer
    // to its element 7 becomes a pointer to element 7 here. This needs arFile to be copied
    // already, in the same order.
    for (const QFileInfo* p : other.ar_filtered_files)
        ar_filtered_files.push_back(arFile.data() + (p - base));
}

void XDirInfo::scan_dir(const QString& folder)
{
    // A cancel requested before the scan starts is dropped here; only one set during the scan
    // counts.
    atomicFlagCancel = false;
    ar_filtered_files.clear();
    arTextFiles.clear();
    arFile.clear();
    countFiles = 0;
    countTextFiles = 0;
    countDirs = 0;
    countBytes = 0;
    countBytesText = 0;
    countDirsUnread = 0;
    countDirsRepeated = 0;
    for (XAtomic<unsigned int>& count : countLeftOut)
        count = 0;
    countHidden = 0;
    countHiddenDirs = 0;
    countHiddenPassed = 0;
    arHidden.clear();
    // The refresh request serves one scan: the flag is cleared, so later scans may use the cache
    // again.
    if (atomicFlagRefresh) {
        atomicFlagRefresh = false;
        cacheDir.deleteEntry(folder);
    }
    // True when the caller wants the entries only through a sink. The cache is then neither read
    // nor written.
    const bool feedOnly = (feedSink && *feedSink && !keepList) || (feedNamesSink && *feedNamesSink);
    if (!feedOnly && reuseCached(folder)) {
        logDebug("XDirInfo::scan_dir, <<<$>>> from cache", folder);
        feedCached();
        return;
    }
    XCacheDirEntry entry;
    entry.trusted = true;
    if (!folder.isEmpty() && feedOnly)
        walk(QDir(folder).absolutePath(), true, nullptr, nullptr); // nothing is cached
    else if (!folder.isEmpty())
        walk(QDir(folder).absolutePath(), true, &entry.dirs, &entry.trusted);
    else
        entry.dirs.push_back(XDirStamp()); // nothing to walk, nothing that can change
    // A cancelled walk may have seen just part of the tree; stored, it would later pass for the
    // full listing.
    if (atomicFlagCancel || feedOnly)
        return;
    entry.files.reserve(arFile.size());
    for (const QFileInfo& fi : arFile)
        entry.files.push_back(fi.filePath());
    entry.hidden = arHidden;
    entry.hiddenDirs = countHiddenDirs;
    cacheDir.store(folder, flagHiddenFiles, std::move(entry));
}

void XDirInfo::scan_dir(const QString& folder, const XFileFilter& filter, const FileSink& sink)
{
    // The filter and sink are borrowed from the caller for this one scan, and the pointers are
    // cleared afterwards so that a later plain scan_dir feeds nobody.
    feedFilter = &filter;
    feedSink = &sink;
    scan_dir(folder);
    feedFilter = nullptr;
    feedSink = nullptr;
}

void XDirInfo::scan_dir_names(const QString& folder, const XFileFilter& filter, const FileNamesSink& sink)
{
    feedFilter = &filter;
    feedNamesSink = &sink;
    scan_dir(folder);
    feedFilter = nullptr;
    feedNamesSink = nullptr;
}

void XDirInfo::feedCached() const
{
    if (!feedSink || !*feedSink)
        return;
    constexpr size_t kBatch = 256;
    std::vector<QString> batch;
    for (const QFileInfo& fi : arFile) {
        if (!feedFilter->match(fi))
            continue;
        batch.push_back(fi.filePath());
        // With 600 matching files the sink gets batches of 256, 256 and 88. clear() gives the
        // vector a known state again after the move.
        if (batch.size() == kBatch) {
            (*feedSink)(std::move(batch));
            batch.clear();
        }
    }
    if (!batch.empty())
        (*feedSink)(std::move(batch));
}

// Takes the cached listing when every folder of it is unchanged; sizes and times are read anew.
bool XDirInfo::reuseCached(const QString& folder)
{
    XCacheDirEntry entry;
    if (!cacheDir.lookup(folder, flagHiddenFiles, entry) || !entry.trusted || entry.dirs.empty())
        return false;
    const std::vector<XDirStamp>& dirs = entry.dirs;
    std::atomic<bool> changed{false};
    // Compares each folder's stamp with a fresh one. The flag merely lets the other slices stop
    // early, so relaxed reads do; the result is read after the threads are joined.
    parallelChunks(dirs.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end && !changed.load(std::memory_order_relaxed); ++i)
            if (!dirs[i].path.isEmpty() && XDirStamp::of(dirs[i].path) != dirs[i])
                changed = true;
    });
    if (changed)
        return false;
    // Members are changed only from here on: a false return above leaves the counters as scan_dir
    // zeroed them, ready for the walk.
    unsigned long long dirBytes = 0;
    for (size_t i = 1; i < dirs.size(); ++i) // the root folder itself is not counted
        dirBytes += static_cast<unsigned long long>(dirs[i].size);
    countDirs = static_cast<unsigned int>(dirs.size() - 1);
    countBytes = dirBytes;
    arHidden = entry.hidden;
    countHiddenDirs = entry.hiddenDirs;
    countHiddenPassed = static_cast<unsigned int>(arHidden.size());

    if (feedSink) {
        // unchanged folders hold the same entries; sizes and times are read when first asked for
        arFile.assign(entry.files.begin(), entry.files.end());
        countFiles = static_cast<unsigned int>(arFile.size());
        return true;
    }
    // Fresh file informations: current sizes and times; a file removed since the walk drops out.
    const std::vector<QString>& paths = entry.files;
    std::vector<QFileInfo> files(paths.size());
    // Not vector<bool>: that packs several flags into one byte, which slices on different threads
    // would then write at once.
    std::vector<char> present(paths.size(), 0);
    parallelChunks(paths.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end && !atomicFlagCancel; ++i) {
            files[i] = QFileInfo(paths[i]);
            present[i] = files[i].isFile() || files[i].isDir(); // one stat; false when gone
            long long size = present[i] ? files[i].size() : 0;
            struct stat st;
            // a file information cannot look past the path limit: relative to its folder
            if (!present[i] && statLongPath(QFile::encodeName(paths[i]), &st)) {
                present[i] = S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
                size = static_cast<long long>(st.st_size);
            }
            if (present[i]) {
                // Added from several threads, on top of the zero set by scan_dir and, for the
                // bytes, the folder sizes set above.
                countFiles += 1;
                countBytes += static_cast<unsigned long long>(size);
            }
        }
    });
    arFile.reserve(files.size());
    // Filled on one thread in index order, so the cached order is kept whichever slice ended
    // first.
    for (size_t i = 0; i < files.size(); ++i)
        if (present[i])
            arFile.push_back(std::move(files[i]));
    return true;
}

XDadiStats XDirInfo::setup_filtered_files(const XFileFilter& filter, bool shuffle)
{
    XDadiStats stats;
    ar_filtered_files.clear();
    logDebug("XDirInfo::setup_filtered_files, arFile:$", static_cast<unsigned long long>(arFile.size()));
    unsigned long long bytes = 0;
    for (const QFileInfo& fi : arFile) {
        // bytes sums every entry, matching or not, while stats.files counts just the matching
        // ones.
        bytes += static_cast<unsigned long long>(fi.size());
        if (filter.match(fi))
            ar_filtered_files.push_back(&fi);
    }
    stats.bytes = bytes;
    stats.filesTotal = arFile.size();
    stats.files = ar_filtered_files.size();
    if (shuffle)
        shuffle_filtered_files();
    return stats;
}

// Counts an entry once at most: under the first part of the filter that refused it, and as hidden
// only when firstRefusingPart names no part.
void XDirInfo::countPassedOver(unsigned int refused, bool hidden)
{
    const XFileFilter::Part part = XFileFilter::firstRefusingPart(refused);
    if (part != XFileFilter::PART_COUNT)
        countLeftOut[part] += 1;
    else if (hidden)
        countHidden += 1;
}

void XDirInfo::setupTextFiles()
{
    arTextFiles.clear();
    countTextFiles = 0;
    countBytesText = 0;
    unsigned int count = 0;
    unsigned long long bytes = 0;
    for (const QFileInfo& fi : arFile) {
        if (!textFileExtensions.count(getFileExtension(fi.fileName(), true)))
            continue;
        arTextFiles.push_back(&fi);
        ++count;
        bytes += static_cast<unsigned long long>(fi.size());
    }
    countTextFiles = count;
    countBytesText = bytes;
    shufflePointers(arTextFiles);
}

void XDirInfo::shuffle_filtered_files()
{
    shufflePointers(ar_filtered_files);
}

ArrayView<const QFileInfo*> XDirInfo::get_view_filtered_files() const
{
    // The pointers refer to elements of arFile and must not be used after the next scan_dir, which
    // clears it.
    return ArrayView<const QFileInfo*>(ar_filtered_files.data(), ar_filtered_files.size());
}

QStringList XDirInfo::get_text_extensions() const
{
    QStringList out;
    for (const QString& s : textFileExtensions)
        out << s;
    return out;
}

bool XDirInfo::isTextFile(const QString& fileName) const
{
    // Forms the extension just as setupTextFiles does, so both agree on what a text file is.
    return textFileExtensions.count(getFileExtension(fileName, true)) != 0;
}

QFileInfoList XDirInfo::get_flat_directory_info(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::DirsFirst | QDir::Name);
}

void XDirInfo::show_files(unsigned int indent) const
{
    logDebug(indent, "files:$", static_cast<unsigned long long>(arFile.size()));
    for (const QFileInfo& fi : arFile)
        logDebug(indent, qt::toString(fi));
}

void XDirInfo::show_filtered_files(unsigned int indent) const
{
    const auto n = static_cast<unsigned long long>(ar_filtered_files.size());
    logDebug(indent, "filtered files:$", n);
    for (const QFileInfo* fi : ar_filtered_files)
        logDebug(indent, qt::toString(*fi));
    logDebug(indent, "~filtered files:$", n);
}

void XDirInfo::showTextFiles(unsigned int indent) const
{
    logDebug(indent, "DirInfo, textFiles:$", static_cast<unsigned long long>(arTextFiles.size()));
    long long i = 0;
    for (const QFileInfo* fi : arTextFiles)
        logDebug(indent + 4, "[$] => $", formatFillZero(6, i++), qt::toString(*fi));
}

QString XDirInfo::toString() const
{
    // After a reused listing was read without a sink, bytes includes the sizes of the folders
    // below the root as well as those of the files.
    return QStringLiteral("dirs:%1, files:%2, bytes:%3, text files:%4, text bytes:%5")
        .arg(format1000(countDirs.load()), format1000(countFiles.load()),
             formatBytes(static_cast<double>(countBytes.load())),
             format1000(static_cast<long long>(arTextFiles.size())),
             formatBytes(static_cast<double>(countBytesText.load())));
}

} // namespace orv
