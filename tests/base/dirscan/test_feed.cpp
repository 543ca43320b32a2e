/*
 * Checks the scan that hands files to a sink while it runs: the sink must get the same files that
 * filtering the kept list gives, whether the disk or the cache answers. The tests also look at how
 * files are grouped into batches, when sizes are read, and whether the number of walking threads
 * changes the order of the list. The sink's results are guarded by a mutex during the scan and
 * read after scan_dir has returned.
 */
#include "ScanFixture.h"

#include <orv/XFileFilter.h>

#include <mutex>

using orv::XDirInfo;
using scantest::ScanTest;

namespace {

// Collects what a scan hands out, from whichever thread.
struct Collected
{
    std::mutex mutex;
    QStringList paths;
    int batches = 0;

    // The returned function holds a pointer to this object, so the object must stay in place until
    // the scan is over.
    XDirInfo::FileSink sink()
    {
        return [this](std::vector<QString>&& batch) {
            std::lock_guard<std::mutex> lock(mutex);
            // A folder without a matching file must cause no call at all.
            EXPECT_FALSE(batch.empty());
            ++batches;
            for (QString& p : batch)
                paths << std::move(p);
        };
    }
};

// Sorted, because batches arrive in no fixed order and the two lists can be compared only in a
// common one.
QStringList filteredPaths(const XDirInfo& info)
{
    QStringList out;
    for (const QFileInfo* fi : info.ar_filtered_files)
        out << fi->filePath();
    out.sort();
    return out;
}

} // namespace

TEST_F(ScanTest, FeedHandsOutExactlyTheFilteredFilesOfTheWalkAndOfTheCache)
{
    for (int d = 0; d < 12; ++d)
        for (int f = 0; f < 6; ++f)
            file(QString("d%1/sub/f%2.%3").arg(d).arg(f).arg(f % 2 ? "txt" : "bin"), 10 + f);
    file("top.txt");
    file(".hidden.txt");
    ageFolders();
    orv::XFileFilter filter;
    filter.setPattern("*.txt", false);

    // The first round walks and leaves a cache entry; the second, with a new XDirInfo, is answered
    // from it because the folders were aged.
    for (const char* round : {"walk", "cache"}) {
        SCOPED_TRACE(round);
        Collected got;
        XDirInfo info;
        info.scan_dir(root, filter, got.sink());
        info.setup_filtered_files(filter, false);
        got.paths.sort();
        EXPECT_EQ(got.paths, filteredPaths(info));
        // Each of the 12 folders has f1, f3 and f5 as .txt, and top.txt makes 37. The hidden file
        // matches the pattern too, but hidden files are off.
        EXPECT_EQ(got.paths.size(), 12 * 3 + 1);
        for (const QString& p : got.paths)
            EXPECT_TRUE(QFileInfo(p).isAbsolute()) << qPrintable(p);
    }
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(root, false));
}

TEST_F(ScanTest, FeedIsGivenFolderByFolderWhileTheWalkRuns)
{
    for (int d = 0; d < 40; ++d)
        file(QString("d%1/f.txt").arg(d));
    Collected got;
    XDirInfo info;
    info.scan_dir(root, orv::XFileFilter(), got.sink());
    EXPECT_EQ(got.paths.size(), 40);
    EXPECT_EQ(got.batches, 40); // one batch per folder holding files, none for the root
}

TEST_F(ScanTest, FeedReadsSizesWhenAskedAndFiltersOnThem)
{
    const QString small = file("a/small.txt", 10);
    const QString big = file("a/big.txt", 5000);
    file("b/other.txt", 7000);
    orv::XFileFilter bySize;
    bySize.areaSize = orv::XFileFilter::AFTER; // larger than size1
    bySize.size1 = 4000;

    Collected got;
    XDirInfo info;
    info.scan_dir(root, bySize, got.sink());
    got.paths.sort();
    EXPECT_EQ(got.paths, QStringList({big, path("b/other.txt")}));
    // small.txt is not fed, yet it is counted: the filter limits what goes to the sink, not what
    // is listed.
    EXPECT_EQ(info.countFiles.load(), 3u);

    // without size or time areas no size is read by the scan: asked for later, it is current
    Collected all;
    info.scan_dir(root, orv::XFileFilter(), all.sink());
    EXPECT_EQ(all.paths.size(), 3);
    QFile grow(small);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(QByteArray(90, 'y'));
    grow.close();
    for (const QFileInfo& fi : info.arFile) {
        if (fi.filePath() == small) {
            // A QFileInfo keeps a size once it has read it, so a size read during the scan would
            // still be 10 here.
            EXPECT_EQ(fi.size(), 100);
        }
    }
    const orv::XDadiStats stats = info.setup_filtered_files(bySize, false);
    // The total includes small.txt, which the filter rejects.
    EXPECT_EQ(stats.bytes, 100u + 5000u + 7000u);
    EXPECT_EQ(info.ar_filtered_files.size(), 2u);
    EXPECT_EQ(info.arFile.size(), 3u);
}

TEST_F(ScanTest, AnyNumberOfWalkingThreadsGivesTheSameListing)
{
    for (int d = 0; d < 6; ++d)
        for (int s = 0; s < 4; ++s)
            file(QString("d%1/s%2/f.txt").arg(d).arg(s));
    file("top.txt");
    QStringList first;
    for (unsigned int threads : {1u, 3u, 0u}) {
        SCOPED_TRACE(threads);
        // Emptied so that each thread count does a walk of its own instead of a lookup.
        XDirInfo::cacheDir.clear();
        XDirInfo info;
        info.walkThreads = threads;
        info.scan_dir(root);
        QStringList order; // depth first, as listed: not sorted
        for (const QFileInfo& fi : info.arFile)
            order << fi.filePath();
        EXPECT_EQ(order.size(), 25);
        // The round with one thread sets the order that the others must match.
        if (first.isEmpty())
            first = order;
        EXPECT_EQ(order, first);
    }
}
