// A scan that keeps no list: the files go to the sink only.
#include "ScanFixture.h"

#include <orv/XFileFilter.h>

#include <mutex>
#include <vector>

using orv::XDirInfo;
using scantest::ScanTest;

namespace {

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

TEST_F(ScanTest, ScanWithoutListFeedsWhatAListingScanFeeds)
{
    file("a/one.h", 10);
    file("a/two.txt", 20);
    file("b/c/three.h", 30);
    file(".hidden/four.h", 40);
    folder("empty");
    link(path("a"), "link-to-a");
    orv::XFileFilter headers;
    headers.setPattern(QStringLiteral("*.h"), false);
    orv::XFileFilter bySize;
    bySize.areaSize = orv::XFileFilter::AFTER;
    bySize.size1 = 15;

    for (bool hidden : {false, true}) {
        const std::vector<const orv::XFileFilter*> filters = {&headers, &bySize, nullptr};
        for (const orv::XFileFilter* filter : filters) {
            SCOPED_TRACE(testing::Message() << "hidden " << hidden << " filter "
                                            << (filter ? filter->toString().toStdString() : "none"));
            const orv::XFileFilter all;
            const orv::XFileFilter& f = filter ? *filter : all;
            XDirInfo::cacheDir.clear();
            XDirInfo listing;
            listing.setHiddenFiles(hidden);
            const QStringList expected = fedBy(listing, root, f);

            XDirInfo::cacheDir.clear();
            XDirInfo lean;
            lean.setHiddenFiles(hidden);
            lean.keepList = false;
            EXPECT_EQ(fedBy(lean, root, f), expected);
            EXPECT_TRUE(lean.arFile.empty());
            EXPECT_EQ(lean.countFiles.load(), listing.countFiles.load());
            EXPECT_EQ(lean.countDirs.load(), listing.countDirs.load());
            EXPECT_FALSE(XDirInfo::cacheDir.containsKey(root, hidden));
        }
    }
}

} // namespace
