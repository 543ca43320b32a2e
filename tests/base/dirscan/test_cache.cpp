/*
 * Exercises the shared folder cache behind scan_dir: when a stored listing answers, when the disk
 * is walked again, and how entries are keyed and replaced. The scan tests plant an entry in the
 * static XDirInfo::cacheDir, or let a first scan fill it, then look at what the next scan lists.
 * Where an entry has to be believed, ageFolders() runs after the files are written, because adding
 * a file renews its folder's time and a folder changed just now is not trusted.
 */
#include "ScanFixture.h"

#include <QDateTime>

using orv::XCacheDirEntry;
using orv::XDirInfo;
using orv::XDirStamp;
using scantest::ScanTest;

namespace {

// A cache entry for the root holding only the given files, with the folders' present state.
XCacheDirEntry entryOf(const QStringList& folders, const QStringList& files)
{
    XCacheDirEntry e;
    // Set by hand here; a walk marks its own entry as trusted once the folders' times lie far
    // enough back.
    e.trusted = true;
    // The stamps are taken during this call, so the folders must be in their final state before
    // it; a later change then makes the stored stamp differ.
    for (const QString& d : folders)
        e.dirs.push_back(XDirStamp::of(d));
    for (const QString& f : files)
        e.files.emplace_back(f);
    return e;
}

} // namespace

TEST_F(ScanTest, CachedListingIsUsedOnlyWhileEveryFolderIsUnchanged)
{
    const QString a = file("a.txt");
    file("sub/b.txt");
    ageFolders();

    // a listing that differs from the disk shows whether the cache or the disk answered
    XDirInfo::cacheDir.store(root, false, entryOf({root, path("sub")}, {a}));
    XDirInfo info;
    info.scan_dir(root);
    // The planted entry lacks sub/b.txt, which is on the disk, so a single name means that no walk
    // took place.
    EXPECT_EQ(names(info.arFile), QStringList({"a.txt"}));
    EXPECT_EQ(info.countFiles.load(), 1u);
    // The entry has two folder stamps, but the root itself is not counted, which leaves sub.
    EXPECT_EQ(info.countDirs.load(), 1u);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
        // The true state of the disk after the change, not the planted listing.
        QStringList expected;
    };
    // The cases run in order on one tree and build on each other: new.txt from the first is
    // removed by the second, and the last swaps b.txt for c.txt.
    const Change changes[] = {
        {"file added in a sub-folder", [&] { file("sub/new.txt"); }, {"a.txt", "sub/b.txt", "sub/new.txt"}},
        {"file removed", [&] { QFile::remove(path("sub/new.txt")); }, {"a.txt", "sub/b.txt"}},
        {"folder touched", [&] { age(path("sub"), 100); }, {"a.txt", "sub/b.txt"}},
        {"folder replaced",
         [&] {
             // The folder made anew gets a time two hours back, so a recent time is not what gives
             // the exchange away.
             QDir(path("sub")).removeRecursively();
             file("sub/c.txt");
             age(path("sub"), 7200);
         },
         {"a.txt", "sub/c.txt"}},
    };
    for (const Change& c : changes) {
        // The scan of the round before walked the disk and stored its own listing, so the short
        // one has to be planted again, on aged folders, before the change.
        ageFolders();
        XDirInfo::cacheDir.store(root, false, entryOf({root, path("sub")}, {a}));
        c.apply();
        info.scan_dir(root);
        EXPECT_EQ(names(info.arFile), c.expected) << c.what;
    }
}

TEST_F(ScanTest, AWalkTrustsOnlyFoldersThatHaveSettled)
{
    file("sub/b.txt");
    XDirInfo info;
    info.scan_dir(root);
    XCacheDirEntry fresh;
    ASSERT_TRUE(XDirInfo::cacheDir.lookup(root, false, fresh));
    EXPECT_FALSE(fresh.trusted); // just written: the same time stamp may still hide a change

    ageFolders();
    info.scan_dir(root);
    XCacheDirEntry settled;
    ASSERT_TRUE(XDirInfo::cacheDir.lookup(root, false, settled));
    EXPECT_TRUE(settled.trusted);
    ASSERT_EQ(settled.dirs.size(), 2u);
    EXPECT_EQ(names(XDirInfo::cacheDir.get(root)), QStringList({"sub/b.txt"}));

    // served from the cache: counts are those of the listing, not zero
    info.scan_dir(root);
    EXPECT_EQ(info.countFiles.load(), 1u);
    EXPECT_EQ(info.countDirs.load(), 1u);
}

TEST_F(ScanTest, CachedFilesAreFilteredOnTheirCurrentSizesAndTimes)
{
    const QString grow = file("grow.txt", 10);
    const QString fixed = file("fixed.txt", 50);
    // Both files start ten days old, so the append below is what brings grow.txt into the last
    // minute.
    age(grow, 86400 * 10);
    age(fixed, 86400 * 10);
    ageFolders();

    XDirInfo info;
    info.scan_dir(root);
    info.scan_dir(root); // from the cache now
    XCacheDirEntry e;
    ASSERT_TRUE(XDirInfo::cacheDir.lookup(root, false, e));
    ASSERT_TRUE(e.trusted);

    {
        QFile f(grow); // a changed file leaves its folder's time alone
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(90, 'y'));
    }
    const long long now = QDateTime::currentMSecsSinceEpoch();
    info.scan_dir(root);

    orv::XFileFilter big;
    big.areaSize = orv::XFileFilter::AFTER;
    // The append makes grow.txt 10 + 90 = 100 bytes, which passes; fixed.txt has exactly 50 and
    // fails, as the bound itself is not included.
    big.size1 = 50;
    info.setup_filtered_files(big, false);
    ASSERT_EQ(info.ar_filtered_files.size(), 1u);
    EXPECT_EQ(info.ar_filtered_files[0]->fileName(), QStringLiteral("grow.txt"));

    orv::XFileFilter recent;
    recent.areaTime = orv::XFileFilter::AFTER;
    recent.time1 = now - 60 * 1000;
    info.setup_filtered_files(recent, false);
    ASSERT_EQ(info.ar_filtered_files.size(), 1u);
    EXPECT_EQ(info.ar_filtered_files[0]->fileName(), QStringLiteral("grow.txt"));
    // 100 + 50 bytes: the count takes in both files although the filter kept one.
    EXPECT_EQ(info.countBytes.load(), 150u);
}

TEST_F(ScanTest, CachedFileThatIsGoneIsSkipped)
{
    const QString a = file("a.txt");
    ageFolders();
    // vanished.txt was not created. The root's stamp still matches, so the entry is used and the
    // missing file has to be dropped while its listing is read.
    XDirInfo::cacheDir.store(root, false, entryOf({root}, {a, path("vanished.txt")}));
    XDirInfo info;
    info.scan_dir(root);
    EXPECT_EQ(names(info.arFile), QStringList({"a.txt"}));
    EXPECT_EQ(info.countFiles.load(), 1u);
}

TEST_F(ScanTest, RefreshFlagDropsTheEntryAndIsCleared)
{
    const QString a = file("a.txt");
    file("b.txt");
    ageFolders();
    XDirInfo::cacheDir.store(root, false, entryOf({root}, {a}));
    XDirInfo info;
    // Without the flag the planted entry, which lacks b.txt, would answer.
    info.atomicFlagRefresh = true;
    info.scan_dir(root);
    EXPECT_FALSE(info.atomicFlagRefresh.load());
    EXPECT_EQ(names(info.arFile), QStringList({"a.txt", "b.txt"}));
}

TEST_F(ScanTest, CacheKeysAreTheExactTextAndTheHiddenFlag)
{
    file("a.txt");
    XDirInfo info;
    // The key text is not normalised: one folder written with and without the final slash gets two
    // entries.
    for (const QString& key : {root, root + QLatin1Char('/')}) {
        info.scan_dir(key);
        EXPECT_EQ(names(info.arFile), QStringList({"a.txt"})) << qPrintable(key);
    }
    info.setHiddenFiles(true);
    info.scan_dir(root);
    EXPECT_EQ(XDirInfo::cacheDir.countEntries(), 3u);

    // Neither of these keys was stored, so the three entries stay.
    XDirInfo::cacheDir.deleteEntry(QString());
    XDirInfo::cacheDir.deleteEntry(QStringLiteral(""));
    EXPECT_EQ(XDirInfo::cacheDir.countEntries(), 3u);

    XDirInfo::cacheDir.deleteEntry(root); // both flags of that text
    EXPECT_EQ(XDirInfo::cacheDir.countEntries(), 1u);
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(root + QLatin1Char('/')));
}

TEST(CacheDirInfo, PutGetAndMove)
{
    orv::XCacheDirInfo cache;
    EXPECT_TRUE(cache.get("/nowhere").empty());

    cache.put("/k", {QFileInfo("/k/a")});
    cache.put("/k", {QFileInfo("/k/b"), QFileInfo("/k/c")}); // replaces
    ASSERT_EQ(cache.get("/k").size(), 2u);
    EXPECT_EQ(cache.get("/k")[0].absoluteFilePath(), QStringLiteral("/k/b"));

    std::vector<QFileInfo> list{QFileInfo("/k/x")};
    cache.move("/k", std::move(list)); // present: kept, list untouched
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(cache.get("/k").size(), 2u);

    // The list can be given away here because the first move, on a key already present, left it
    // alone; on a new key its content goes into the cache.
    cache.move("/m", std::move(list));
    EXPECT_EQ(cache.get("/m").size(), 1u);
    EXPECT_EQ(cache.countEntries(), 2u);
    cache.clear();
    EXPECT_EQ(cache.countEntries(), 0u);
}

TEST_F(ScanTest, ListsStoredWithoutFolderStatesAreWalkedAgain)
{
    file("a.txt");
    file("b.txt");
    ageFolders();
    // This put stores a bare list with no folder states to compare, so the scan cannot tell
    // whether it is current. A result of a.txt alone would mean that the list was believed.
    XDirInfo::cacheDir.put(root, {QFileInfo(path("a.txt"))});
    XDirInfo info;
    info.scan_dir(root);
    EXPECT_EQ(names(info.arFile), QStringList({"a.txt", "b.txt"}));
}
