// A scan that keeps no list: the files go to the sink only.
#include "ScanFixture.h"

#include <orv/XFileFilter.h>

#include <QFile>

#include <mutex>
#include <string>
#include <vector>

using orv::XDirInfo;
using scantest::ScanTest;

namespace {

// Returns the fed paths sorted, so that scans with different delivery orders can be compared. The
// sink refers to locals of this function, which relies on scan_dir making no more calls once it
// has returned.
QStringList fedBy(XDirInfo& info, const QString& root, const orv::XFileFilter& filter)
{
    std::mutex mutex;
    QStringList out;
    info.scan_dir(root, filter, [&](std::vector<QString>&& batch) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const QString& p : batch)
            out << p;
    });
    out.sort();
    return out;
}

// The same through the sink of bytes: the folder's path and the names after it.
QStringList namedBy(XDirInfo& info, const QString& root, const orv::XFileFilter& filter)
{
    std::mutex mutex;
    QStringList out;
    info.scan_dir_names(root, filter, [&](const QByteArray& folder, const std::string& names) {
        EXPECT_TRUE(folder.endsWith('/'));
        // The loop below depends on the final zero byte: without it find would return npos, npos +
        // 1 would wrap to 0, and the loop would start over without end.
        EXPECT_TRUE(!names.empty() && names.back() == '\0');
        std::lock_guard<std::mutex> lock(mutex);
        // For the five bytes a, 0, b, c, 0 the position goes 0, 2, 5 and the loop stops at the
        // size, having read the names a and bc.
        for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
            out << QFile::decodeName(folder + QByteArray(names.c_str() + at));
    });
    out.sort();
    return out;
}

TEST_F(ScanTest, ScanWithoutListFeedsWhatAListingScanFeeds)
{
    file("a/one.h", 10);
    file("a/two.txt", 20);
    file("b/c/three.h", 30);
    file(".hidden/four.h", 40);
    // Neither of these adds a file: the folder is empty, and the link leads to a folder that the
    // walk also reaches by its real path.
    folder("empty");
    link(path("a"), "link-to-a");
    orv::XFileFilter headers;
    headers.setPattern(QStringLiteral("*.h"), false);
    file("b/c/tw\xC3\xB6.h", 5);
    orv::XFileFilter bySize;
    bySize.areaSize = orv::XFileFilter::AFTER;
    // Leaves out the files of 10 and 5 bytes and keeps those of 20 and 30, with the one of 40
    // added when hidden files are on.
    bySize.size1 = 15;
    orv::XFileFilter notHeaders; // names alone, both lists
    // The two patterns go into different lists, chosen by the second argument, so one filter uses
    // both at once.
    notHeaders.setPattern(QStringLiteral("t*"), false);
    notHeaders.setPattern(QStringLiteral("*.H"), true);
    orv::XFileFilter byPath; // a pattern with "/" looks at the whole path
    byPath.setPattern(QStringLiteral("*/b/*"), false);

    for (bool hidden : {false, true}) {
        const std::vector<const orv::XFileFilter*> filters = {&headers, &bySize, &notHeaders, &byPath, nullptr};
        for (const orv::XFileFilter* filter : filters) {
            SCOPED_TRACE(testing::Message()
                         << "hidden " << hidden << " filter " << (filter ? filter->toString().toStdString() : "none"));
            const orv::XFileFilter all;
            const orv::XFileFilter& f = filter ? *filter : all;
            XDirInfo::cacheDir.clear();
            XDirInfo listing;
            listing.setHiddenFiles(hidden);
            const QStringList expected = fedBy(listing, root, f);

            // Cleared again, or the entry stored by the listing scan could answer and the lean
            // walk would go untested.
            XDirInfo::cacheDir.clear();
            XDirInfo lean;
            lean.setHiddenFiles(hidden);
            lean.keepList = false;
            EXPECT_EQ(fedBy(lean, root, f), expected);
            EXPECT_TRUE(lean.arFile.empty());
            EXPECT_EQ(lean.countFiles.load(), listing.countFiles.load());
            EXPECT_EQ(lean.countDirs.load(), listing.countDirs.load());
            EXPECT_FALSE(XDirInfo::cacheDir.containsKey(root, hidden));

            // The cache needs no clearing here, since the check above shows that the lean scan
            // stored nothing.
            XDirInfo named;
            named.setHiddenFiles(hidden);
            EXPECT_EQ(namedBy(named, root, f), expected);
            // scan_dir_names leaves the list empty although keepList was not changed on this
            // object.
            EXPECT_TRUE(named.arFile.empty());
            EXPECT_EQ(named.countFiles.load(), listing.countFiles.load());
            EXPECT_FALSE(XDirInfo::cacheDir.containsKey(root, hidden));
        }
    }
}

} // namespace
