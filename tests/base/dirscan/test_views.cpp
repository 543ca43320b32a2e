/*
 * Checks what is derived from a finished scan: the filtered files, the text files, the view over
 * the filtered pointers, and copies of the whole object. The derived lists hold pointers into
 * arFile, so they depend on that vector staying as it is, and a copied object needs pointers into
 * its own. The tests scan first and then set up the lists, which can be done repeatedly on one
 * scan with other settings.
 */
#include "ScanFixture.h"

#include <QDateTime>

#include <set>

using orv::XDirInfo;
using orv::XFileFilter;
using scantest::ScanTest;

namespace {

// A set makes the comparison independent of shuffling. Equal names from different folders would
// merge into one, so the tests using it give their files distinct names.
std::set<QString> fileNames(const std::vector<const QFileInfo*>& list)
{
    std::set<QString> out;
    for (const QFileInfo* fi : list)
        out.insert(fi->fileName());
    return out;
}

} // namespace

TEST_F(ScanTest, FilterAreasOnScannedFiles)
{
    file("s99.txt", 99);
    file("s100.txt", 100);
    file("s101.txt", 101);
    const QString old = file("old.txt", 1);
    age(old, 3600);
    // Read back from the disk instead of computed, so that the bounds oldMs and oldMs + 1 fall
    // exactly on the edge.
    const long long oldMs = QFileInfo(old).lastModified().toMSecsSinceEpoch();
    const QString ancient = file("1969.txt", 1);
    age(ancient, static_cast<long>(::time(nullptr)) + 86400); // a day before 1970
    // The cases with a time bound of 0 need a negative time, so the file system must have kept it.
    ASSERT_LT(QFileInfo(ancient).lastModified().toMSecsSinceEpoch(), 0);

    XDirInfo info;
    info.scan_dir(root);

    // The first size or time is the bound, and size2 is the upper end for BETWEEN. Sizes and times
    // treat the bound differently: with 100, the file of 100 bytes fails both BEFORE and AFTER,
    // while with oldMs old.txt passes both.
    struct Case
    {
        const char* what;
        XFileFilter::Area areaSize;
        unsigned long long size1, size2;
        XFileFilter::Area areaTime;
        long long time1, time2;
        std::set<QString> expected;
    };
    const std::set<QString> all{"s99.txt", "s100.txt", "s101.txt", "old.txt", "1969.txt"};
    // clang-format off
    const Case cases[] = {
        {"no test", XFileFilter::NO_AREA, 0, 0, XFileFilter::NO_AREA, 0, 0, all},
        {"size before is strict", XFileFilter::BEFORE, 100, 0, XFileFilter::NO_AREA, 0, 0,
         {"s99.txt", "old.txt", "1969.txt"}},
        {"size after is strict", XFileFilter::AFTER, 100, 0, XFileFilter::NO_AREA, 0, 0, {"s101.txt"}},
        {"size between includes", XFileFilter::BETWEEN, 99, 100, XFileFilter::NO_AREA, 0, 0, {"s99.txt", "s100.txt"}},
        {"size mark tests nothing", XFileFilter::MARK, 5, 0, XFileFilter::NO_AREA, 0, 0, all},
        {"time before includes", XFileFilter::NO_AREA, 0, 0, XFileFilter::BEFORE, oldMs, 0, {"old.txt", "1969.txt"}},
        {"time after includes", XFileFilter::NO_AREA, 0, 0, XFileFilter::AFTER, oldMs, 0,
         {"s99.txt", "s100.txt", "s101.txt", "old.txt"}},
        {"before 1970 is not after 1970", XFileFilter::NO_AREA, 0, 0, XFileFilter::AFTER, 0, 0,
         {"s99.txt", "s100.txt", "s101.txt", "old.txt"}},
        {"before 1970 is before 1970", XFileFilter::NO_AREA, 0, 0, XFileFilter::BEFORE, 0, 0, {"1969.txt"}},
        {"time after, a moment later", XFileFilter::NO_AREA, 0, 0, XFileFilter::AFTER, oldMs + 1, 0,
         {"s99.txt", "s100.txt", "s101.txt"}},
        {"time equal", XFileFilter::NO_AREA, 0, 0, XFileFilter::EQUAL, oldMs, 0, {"old.txt"}},
        {"size and time", XFileFilter::BEFORE, 100, 0, XFileFilter::AFTER, oldMs + 1, 0, {"s99.txt"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        XFileFilter f;
        f.areaSize = c.areaSize;
        f.size1 = c.size1;
        f.size2 = c.size2;
        f.areaTime = c.areaTime;
        f.time1 = c.time1;
        f.time2 = c.time2;
        // One scan serves all the cases: each call replaces the filtered list and leaves arFile
        // alone. Shuffling does no harm, as the names are compared as a set.
        const orv::XDadiStats stats = info.setup_filtered_files(f, true);
        EXPECT_EQ(fileNames(info.ar_filtered_files), c.expected) << c.what;
        // Counts the selected files, while filesTotal below counts the scanned ones.
        EXPECT_EQ(stats.files.load(), c.expected.size()) << c.what;
        EXPECT_EQ(stats.filesTotal.load(), 5u) << c.what;
        // 99 + 100 + 101 + 1 + 1 = 302.
        EXPECT_EQ(stats.bytes.load(), 302u) << c.what; // every file, selected or not
        EXPECT_EQ(stats.lines.load() + stats.hits.load(), 0u) << c.what;
    }
}

TEST_F(ScanTest, ShuffleKeepsTheSamePointersAndTheViewShowsThem)
{
    for (int i = 0; i < 64; ++i)
        file(QStringLiteral("f%1.txt").arg(i));
    XDirInfo info;
    info.scan_dir(root);
    info.setup_filtered_files(XFileFilter(), false);
    // Copies the pointers, not the files. They stay good through the later calls because filtering
    // does not touch arFile.
    const std::vector<const QFileInfo*> plain = info.ar_filtered_files;
    ASSERT_EQ(plain.size(), 64u);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain[i], &info.arFile[i]); // unshuffled: scan order

    // A shuffle may by chance return the order it was given, so it gets up to four tries.
    bool moved = false;
    for (int round = 0; round < 4 && !moved; ++round) {
        info.setup_filtered_files(XFileFilter(), true);
        moved = info.ar_filtered_files != plain;
    }
    EXPECT_TRUE(moved);
    // Together with the count of 64 below, equal sets mean that no pointer was lost or doubled.
    EXPECT_EQ(std::set<const QFileInfo*>(info.ar_filtered_files.begin(), info.ar_filtered_files.end()),
              std::set<const QFileInfo*>(plain.begin(), plain.end()));

    const orv::ArrayView<const QFileInfo*> view = info.get_view_filtered_files();
    ASSERT_EQ(view.count, 64u);
    // The view refers to the vector's own memory, so it should not be used after the filtered list
    // has been set up again.
    EXPECT_EQ(view.data, info.ar_filtered_files.data());
    EXPECT_TRUE(view.toString(2, 1).startsWith(QStringLiteral("[64] {0x")));
    // The arguments 2 and 1 leave three addresses in the text, while the number in front still
    // gives the full size.
    EXPECT_EQ(view.toString(2, 1).count(QStringLiteral("0x")), 3);
}

TEST_F(ScanTest, TextFilesByLowerCaseSuffix)
{
    file("a.TXT", 3);
    file("b.cpp", 4);
    file("c.txt.bak", 5);
    file("README", 6);
    XDirInfo info;
    info.textFileExtensions = {"txt", "cpp"};
    info.scan_dir(root);
    // The second round shows that the list and its counters are replaced: adding to them would
    // give 4 files and 14 bytes.
    for (int round = 0; round < 2; ++round) {
        info.setupTextFiles();
        // The last suffix decides, without regard to case: a.TXT counts as txt, c.txt.bak as bak,
        // and README has none.
        EXPECT_EQ(fileNames(info.arTextFiles), (std::set<QString>{"a.TXT", "b.cpp"}));
        EXPECT_EQ(info.countTextFiles.load(), 2u);
        EXPECT_EQ(info.countBytesText.load(), 7u);
    }
    EXPECT_TRUE(info.isTextFile("X.Cpp"));
    EXPECT_FALSE(info.isTextFile("x"));
    QStringList ext = info.get_text_extensions();
    ext.sort();
    EXPECT_EQ(ext, QStringList({"cpp", "txt"}));
    EXPECT_TRUE(info.toString().contains(QStringLiteral("text files:2")));

    XDirInfo none; // no extensions: no text files
    none.scan_dir(root);
    none.setupTextFiles();
    EXPECT_TRUE(none.arTextFiles.empty());
}

TEST_F(ScanTest, CopyPointsIntoItsOwnListAndLeavesTheFlags)
{
    for (int i = 0; i < 10; ++i)
        file(QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "txt" : "bin"), i + 1);
    XDirInfo src;
    src.root = root;
    src.textFileExtensions = {"txt"};
    src.setHiddenFiles(true);
    src.atomicFlagRefresh = true;
    src.scan_dir(root);
    XFileFilter onlyBig;
    onlyBig.areaSize = XFileFilter::AFTER;
    // The files have 1 to 10 bytes, so the five from f5 with 6 bytes to f9 with 10 pass.
    onlyBig.size1 = 5;
    src.setup_filtered_files(onlyBig, true);
    ASSERT_EQ(src.ar_filtered_files.size(), 5u);
    // Set once more because the scan cleared it; the copies must show false while the source holds
    // true.
    src.atomicFlagRefresh = true;

    // A failed ASSERT leaves just this lambda, and the test goes on after the call.
    const auto check = [&](const XDirInfo& copy) {
        EXPECT_EQ(copy.root, root);
        EXPECT_EQ(copy.countFiles.load(), 10u);
        ASSERT_EQ(copy.arFile.size(), 10u);
        ASSERT_EQ(copy.ar_filtered_files.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const QFileInfo* p = copy.ar_filtered_files[i];
            // A pointer outside this range would still lead into the source's list and dangle once
            // the source is gone.
            ASSERT_TRUE(p >= copy.arFile.data() && p < copy.arFile.data() + copy.arFile.size());
            // Equal positions in both lists mean that the shuffled order came over unchanged.
            EXPECT_EQ(p - copy.arFile.data(), src.ar_filtered_files[i] - src.arFile.data());
        }
        // The five files with odd numbers. No call of setupTextFiles comes before the copying in
        // this test.
        EXPECT_EQ(copy.arTextFiles.size(), 5u);
        for (const QFileInfo* p : copy.arTextFiles)
            EXPECT_TRUE(p >= copy.arFile.data() && p < copy.arFile.data() + copy.arFile.size());
    };

    const XDirInfo copied(src);
    check(copied);
    // The source has hidden files switched on, so a flag taken over from it would show here.
    EXPECT_FALSE(copied.isHiddenFiles());
    EXPECT_FALSE(copied.atomicFlagRefresh.load());

    XDirInfo assigned;
    assigned.setHiddenFiles(true);
    assigned = src;
    check(assigned);
    EXPECT_TRUE(assigned.isHiddenFiles()); // an assigned object keeps its own flags
    EXPECT_FALSE(assigned.atomicFlagRefresh.load());
}
