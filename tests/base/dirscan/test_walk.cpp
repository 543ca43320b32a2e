/*
 * Checks what a walk over a real folder tree lists and counts, with hidden entries, links, special
 * files, missing or closed folders, a cancel, and files removed while it runs. The tests build a
 * tree, scan it and compare the listed names with the counters, which have to agree. Some walk
 * with scan_dir_names instead, which feeds a callback and keeps no list; those callbacks guard
 * their data with a mutex. Tests that the machine or the user's rights would make meaningless skip
 * themselves.
 */
#include "ScanFixture.h"

#include <QSet>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using orv::XDirInfo;
using scantest::ScanTest;

namespace {

// A folder's own size differs between file systems, so the expected total has to be asked for
// instead of written down. A failure gives -1.
long long statSize(const QString& p)
{
    struct stat st;
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_size : -1;
}

} // namespace

TEST_F(ScanTest, WalkListsEveryFileDepthFirstWithCounts)
{
    file("a.txt", 3);
    file("sub/b.txt", 5);
    file("sub/deeper/c.txt", 7);
    file("sub/deeper/d.txt", 11);
    file("z.txt", 13);
    folder("empty");

    XDirInfo info;
    info.scan_dir(root);

    EXPECT_EQ(names(info.arFile), QStringList({"a.txt", "sub/b.txt", "sub/deeper/c.txt", "sub/deeper/d.txt", "z.txt"}));
    EXPECT_EQ(info.countFiles.load(), 5u);
    // sub, sub/deeper and empty; the root is not counted.
    EXPECT_EQ(info.countDirs.load(), 3u);
    const long long dirBytes = statSize(path("sub")) + statSize(path("sub/deeper")) + statSize(path("empty"));
    // The total is the 39 bytes of the files plus the folders' own sizes, again without the
    // root's.
    EXPECT_EQ(info.countBytes.load(), static_cast<unsigned long long>(3 + 5 + 7 + 11 + 13 + dirBytes));

    // pre-order: the files of one folder tree stand together
    std::vector<int> underSub;
    for (size_t i = 0; i < info.arFile.size(); ++i)
        if (info.arFile[i].absoluteFilePath().startsWith(path("sub/")))
            underSub.push_back(static_cast<int>(i));
    ASSERT_EQ(underSub.size(), 3u);
    // Three neighbouring positions span 2; a larger span would mean that a file from elsewhere
    // stands between them.
    EXPECT_EQ(underSub.back() - underSub.front(), 2);

    // the views stay empty until they are set up
    EXPECT_TRUE(info.ar_filtered_files.empty());
    EXPECT_TRUE(info.arTextFiles.empty());
}

TEST_F(ScanTest, HiddenEntriesFollowTheFlagAndHaveTheirOwnCacheEntry)
{
    file("seen.txt");
    file(".hidden.txt");
    file(".hdir/inner.txt");
    // deep.txt has a plain name but lies below a hidden folder, so it too appears only with the
    // flag set.
    file("sub/.dot/deep.txt");
    ageFolders();

    struct Case
    {
        bool hidden;
        QStringList expected;
    };
    // The return to false must bring back the first listing, not the one that was just cached with
    // hidden files.
    const Case cases[] = {
        {false, {"seen.txt"}},
        {true, {".hdir/inner.txt", ".hidden.txt", "seen.txt", "sub/.dot/deep.txt"}},
        {false, {"seen.txt"}},
    };
    XDirInfo info;
    for (const Case& c : cases) {
        info.setHiddenFiles(c.hidden);
        info.scan_dir(root);
        EXPECT_EQ(names(info.arFile), c.expected) << "hidden " << c.hidden;
        EXPECT_TRUE(XDirInfo::cacheDir.containsKey(root, c.hidden));
    }
    // Three scans leave two entries, as the third uses the key of the first.
    EXPECT_EQ(XDirInfo::cacheDir.countEntries(), 2u);
}

TEST_F(ScanTest, LinkLoopsAreWalkedOnceAndLinkedFoldersAreFollowed)
{
    file("tree/a.txt");
    file("tree/sub/b.txt");
    file("outside/o.txt");
    link(path("tree"), "tree/sub/up");          // a link to an ancestor
    link(path("tree/sub"), "tree/sub/self");    // a link to its own folder
    link(path("outside"), "tree/out");          // a link to a folder elsewhere
    link(path("tree/a.txt"), "tree/alias.txt"); // a link to a file
    link(path("gone"), "tree/dangling");        // a link to nothing

    XDirInfo info;
    info.scan_dir(path("tree"));

    // The slash belongs to the prefix, so that mid(t.size()) leaves a relative path with none in
    // front.
    const QString t = path("tree") + QLatin1Char('/');
    QStringList got;
    for (const QFileInfo& fi : info.arFile)
        got << fi.absoluteFilePath().mid(t.size());
    got.sort();
    // A link to a file is listed under its own name beside the file, while a link to a folder that
    // is already in the walk adds nothing.
    EXPECT_EQ(got, QStringList({"a.txt", "alias.txt", "out/o.txt", "sub/b.txt"}));
    EXPECT_EQ(info.countDirs.load(), 2u); // sub and out
}

TEST_F(ScanTest, AFolderReachedThroughALinkKeepsItsRealPath)
{
    // the link sorts and often lists before the real folder: the real path is the one kept
    file("tree/real/r.txt");
    link(path("tree/real"), "tree/a-link");

    XDirInfo info;
    info.scan_dir(path("tree"));

    const QString t = path("tree") + QLatin1Char('/');
    QStringList got;
    for (const QFileInfo& fi : info.arFile)
        got << fi.absoluteFilePath().mid(t.size());
    got.sort();
    EXPECT_EQ(got, QStringList({"real/r.txt"}));
    EXPECT_EQ(info.countDirs.load(), 1u);
    // The second way to the folder is counted here and left out of countDirs.
    EXPECT_EQ(info.countDirsRepeated.load(), 1u);
}

// Folders met again through links are walked once, under their real path or the first link's
// (by path); the listing and the fed walk agree.
TEST_F(ScanTest, FoldersReachedAgainThroughLinksAreWalkedOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // link -> target, under tree/
        QStringList expected;
        // The folders walked, without the root; the next field counts the times a folder was met
        // again.
        unsigned int dirs;
        unsigned int repeated;
    };
    // In the last case out is kept as x/a. Then x/b repeats it, and y/c and y/d repeat x, which
    // makes 3 repeats; the folders walked are x, y and out, also 3.
    const Case cases[] = {
        // a cycle through folders that are no parents of each other
        {"cycle", {{"x/to-y", "../y"}, {"y/to-x", "../x"}}, {"x/x.txt", "y/y.txt"}, 2, 2},
        // a folder outside reached by two links: the first path keeps it
        {"twice", {{"l1", "../out"}, {"x/l2", "../../out"}}, {"l1/o.txt", "x/x.txt", "y/y.txt"}, 3, 1},
        // links to a linked folder, each level fanning out again
        {"fan",
         {{"x/a", "../../out"}, {"x/b", "../../out"}, {"y/c", "../x"}, {"y/d", "../x"}},
         {"x/a/o.txt", "x/x.txt", "y/y.txt"},
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a directory of its own, since links left from one case would change the
        // walk of the next.
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        const QString base = caseDir.path() + QLatin1Char('/');
        // out lies beside tree and not below it, so the walk can reach it only through a link.
        for (const char* f : {"tree/x/x.txt", "tree/y/y.txt", "out/o.txt"}) {
            QDir().mkpath(QFileInfo(base + f).absolutePath());
            QFile out(base + f);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }
        // The target is stored as written and resolved from the folder that holds the link:
        // tree/x/to-y with ../y leads to tree/y.
        for (const auto& l : c.links)
            ASSERT_EQ(::symlink(l.second, QFile::encodeName(base + "tree/" + l.first).constData()), 0) << l.first;
        const QString tree = base + "tree";

        XDirInfo info;
        info.scan_dir(tree);
        QStringList got;
        for (const QFileInfo& fi : info.arFile)
            got << fi.absoluteFilePath().mid(tree.size() + 1);
        got.sort();
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(info.countDirs.load(), c.dirs);
        EXPECT_EQ(info.countDirsRepeated.load(), c.repeated);

        // Names already given to the callback cannot be taken back, yet this walk must settle on
        // the same paths as the listing.
        XDirInfo fed;
        QStringList fedNames;
        std::mutex mutex;
        fed.scan_dir_names(tree, orv::XFileFilter(), [&](const QByteArray& folder, const std::string& names) {
            std::lock_guard<std::mutex> lock(mutex);
            // Goes from one zero-terminated name to the next; the zero of the last name brings the
            // position to the size and ends the loop.
            for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
                fedNames << QFile::decodeName(folder + QByteArray(names.c_str() + at)).mid(tree.size() + 1);
        });
        fedNames.sort();
        EXPECT_EQ(fedNames, c.expected);
        EXPECT_EQ(fed.countDirsRepeated.load(), c.repeated);
    }
}

// The pseudo file systems hold no user files: a walk from outside does not enter them, one
// rooted inside still walks them.
TEST_F(ScanTest, PseudoFileSystemsAreEnteredOnlyFromInside)
{
    if (!QFileInfo(QStringLiteral("/proc/self/fdinfo")).isDir())
        GTEST_SKIP() << "no /proc";
    file("tree/a.txt");
    // A link from an ordinary tree into /proc, where the walk must stop.
    link(QStringLiteral("/proc/self/fdinfo"), "tree/fds");

    XDirInfo outside;
    outside.scan_dir(path("tree"));
    const QString t = path("tree") + QLatin1Char('/');
    QStringList got;
    for (const QFileInfo& fi : outside.arFile)
        got << fi.absoluteFilePath().mid(t.size());
    EXPECT_EQ(got, QStringList({"a.txt"}));

    XDirInfo inside;
    // The same folder given as the root is walked, so it is the crossing that is refused and not
    // the file system itself.
    inside.scan_dir(QStringLiteral("/proc/self/fdinfo"));
    EXPECT_FALSE(inside.arFile.empty());

    // rooted inside, no link leads out of it: /proc/self/root would be the whole machine
    XDirInfo self;
    self.scan_dir(QStringLiteral("/proc/self"));
    EXPECT_FALSE(self.arFile.empty());
    // ASSERT ends the test at the first such path; if the walk did get out, one failure for each
    // file could follow.
    for (const QFileInfo& fi : self.arFile)
        ASSERT_FALSE(fi.absoluteFilePath().startsWith(QStringLiteral("/proc/self/root/"))
                     || fi.absoluteFilePath().startsWith(QStringLiteral("/proc/self/cwd/")))
            << qPrintable(fi.absoluteFilePath());
}

// A walk that feeds a sink counts its files as it goes, not at its end.
TEST_F(ScanTest, AFedWalkCountsItsFilesAsItFeedsThem)
{
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 5; ++f)
            file(QStringLiteral("d%1/f%2.txt").arg(d).arg(f), 3);
    XDirInfo info;
    std::mutex mutex;
    unsigned long long fedSoFar = 0;
    unsigned long long behind = 0;
    info.scan_dir_names(root, orv::XFileFilter(), [&](const QByteArray&, const std::string& names) {
        std::lock_guard<std::mutex> lock(mutex);
        // Each name ends in one zero byte, so counting the zeros counts the names.
        fedSoFar += static_cast<unsigned long long>(std::count(names.begin(), names.end(), '\0'));
        // The counter may run ahead, as files can be counted before their batch is fed, but it
        // must not fall behind what the callback has received.
        if (info.countFiles.load() < fedSoFar)
            ++behind;
    });
    EXPECT_EQ(fedSoFar, 30u);
    EXPECT_EQ(behind, 0u);
    EXPECT_EQ(info.countFiles.load(), 30u);
}

TEST_F(ScanTest, FifosSocketsAndDevicesAreSkippedWithoutOpening)
{
    file("plain.txt", 4);
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a scan that
    // opened it would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // The two links lead to a device and to the pipe; they are judged by their target and skipped
    // like it.
    link(QStringLiteral("/dev/null"), "null-device");
    link(path("pipe"), "pipe-link");

    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(path("sock"));
    // sun_path is a short fixed array, and the size check leaves room for the final zero. When the
    // path is too long or bind fails, the test goes on without a socket, and the message below
    // tells which case ran.
    const bool bound = sockPath.size() < int(sizeof addr.sun_path)
                       && (qstrcpy(addr.sun_path, sockPath.constData()),
                           ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);

    for (bool hidden : {false, true}) {
        XDirInfo info;
        info.setHiddenFiles(hidden);
        info.scan_dir(root);
        EXPECT_EQ(names(info.arFile), QStringList({"plain.txt"})) << "socket bound: " << bound;
        EXPECT_EQ(info.countFiles.load(), 1u);
        EXPECT_EQ(info.countBytes.load(), 4u);

        orv::XFileFilter bigger;
        bigger.areaSize = orv::XFileFilter::AFTER;
        bigger.size1 = 1;
        const orv::XDadiStats stats = info.setup_filtered_files(bigger, true);
        EXPECT_EQ(stats.files.load(), 1u);
    }
    ::close(sock);
}

TEST_F(ScanTest, MissingFolderGivesAnEmptyListUntilItAppears)
{
    const QString later = path("later");
    XDirInfo info;
    info.scan_dir(later);
    EXPECT_TRUE(info.arFile.empty());
    // A missing folder gets a cache entry too, with an empty listing.
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(later, false));

    info.scan_dir(later); // the cached empty listing while nothing is there
    EXPECT_TRUE(info.arFile.empty());

    // This also creates the folder, whose state then differs from the stored one, so the empty
    // listing no longer holds.
    file("later/now.txt");
    info.scan_dir(later);
    EXPECT_EQ(names(info.arFile), QStringList({"later/now.txt"}));

    // A scan of a null path must also drop what the object held, or now.txt would remain.
    info.scan_dir(QString());
    EXPECT_TRUE(info.arFile.empty());
}

TEST_F(ScanTest, UnreadableFolderIsCountedButYieldsNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    file("open/a.txt");
    file("closed/b.txt");
    // Mode 0 shuts out the owner as well. The mode is restored right after the scan, so that the
    // tree can be removed again.
    ASSERT_EQ(::chmod(QFile::encodeName(path("closed")).constData(), 0), 0);
    XDirInfo info;
    info.scan_dir(root);
    ::chmod(QFile::encodeName(path("closed")).constData(), 0700);
    EXPECT_EQ(names(info.arFile), QStringList({"open/a.txt"}));
    // The closed folder is in both counts: with open it makes 2 here, and it is the one unread
    // folder below.
    EXPECT_EQ(info.countDirs.load(), 2u);
    EXPECT_EQ(info.countDirsUnread.load(), 1u);
}

TEST_F(ScanTest, CancelFromAnotherThreadStopsTheWalkAndCachesNothing)
{
    const int folders = 40;
    const int perFolder = 60;
    for (int d = 0; d < folders; ++d)
        for (int f = 0; f < perFolder; ++f)
            file(QStringLiteral("d%1/f%2.txt").arg(d).arg(f));
    const size_t total = size_t(folders) * perFolder;

    // a fresh object each attempt: the canceller must never see the count of an earlier walk,
    // or it could cancel this one before it has counted anything
    std::unique_ptr<XDirInfo> walked;
    bool cancelled = false;
    // The cancel races with the walk, which may be done first. An attempt counts as cancelled when
    // its list is shorter than the full 40 * 60 = 2400 files.
    for (int attempt = 0; attempt < 20 && !cancelled; ++attempt) {
        walked = std::make_unique<XDirInfo>();
        XDirInfo& info = *walked;
        std::atomic<bool> done{false};
        std::thread canceller([&] {
            // Waiting for 20 counted files places the cancel inside the walk; done ends the wait
            // if the walk is over before this thread notices.
            while (!done.load() && info.countFiles.load() < 20)
                std::this_thread::yield();
            info.atomicFlagCancel = true;
        });
        // An attempt that ran to its end has left a cache entry, and without the flag the next one
        // could be answered from it instead of walking.
        info.atomicFlagRefresh = true;
        info.scan_dir(root);
        done = true;
        // The thread uses info, so it must have ended before the next attempt replaces the object.
        canceller.join();
        cancelled = info.arFile.size() < total;
    }
    XDirInfo& info = *walked;
    ASSERT_TRUE(cancelled) << "the walk always finished before the cancel";
    // The cancel came after 20 files were counted, and files that were counted have to stay in the
    // list.
    EXPECT_GE(info.arFile.size(), 20u);
    EXPECT_EQ(info.countFiles.load(), info.arFile.size());
    // A partial listing in the cache would later pass for the whole folder.
    EXPECT_FALSE(XDirInfo::cacheDir.containsKey(root));

    // the next scan clears the flag and walks everything again
    info.scan_dir(root);
    EXPECT_FALSE(info.atomicFlagCancel.load());
    EXPECT_EQ(info.arFile.size(), total);
    const QStringList all = names(info.arFile);
    // The set drops duplicates, so its full size shows that no file of the broken-off walk was
    // listed a second time.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), int(total));
}

TEST_F(ScanTest, FilesRemovedDuringTheWalkNeverCrashIt)
{
    for (int i = 0; i < 400; ++i)
        file(QStringLiteral("d%1/f%2.txt").arg(i % 8).arg(i));
    std::atomic<bool> stop{false};
    // Takes away the files with even numbers. An even i also gives an even i % 8, so d0, d2, d4
    // and d6 lose their files while the odd folders stay whole.
    std::thread remover([&] {
        for (int i = 0; i < 400 && !stop.load(); i += 2)
            QFile::remove(path(QStringLiteral("d%1/f%2.txt").arg(i % 8).arg(i)));
    });
    XDirInfo info;
    info.scan_dir(root);
    stop = true;
    remover.join();
    // How many files are found depends on timing, so the test asks for agreement between counter
    // and list and not for a number.
    EXPECT_EQ(info.countFiles.load(), info.arFile.size());
    for (const QFileInfo& fi : info.arFile)
        EXPECT_TRUE(fi.isFile()) << qPrintable(fi.absoluteFilePath());
}

TEST(FlatDirectory, FoldersFirstThenNamesHiddenIncluded)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir(tmp.path()).mkpath("b");
    for (const char* n : {"c.txt", "a.txt", ".h"}) {
        QFile f(tmp.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList got;
    for (const QFileInfo& fi : XDirInfo::get_flat_directory_info(tmp.path()))
        got << fi.fileName();
    // The folder b comes first although .h and a.txt sort before it by name. The entries for the
    // folder itself and its parent are left out.
    EXPECT_EQ(got, QStringList({"b", ".h", "a.txt", "c.txt"}));
}

TEST_F(ScanTest, NamesThatAreNotUtf8NeverListAPathThatIsNotThere)
{
    file("ok.txt");
    // The bytes 0xff and 0xfe do not occur in UTF-8, so such a name may not survive the way into a
    // QString and back. The entries are therefore made by system calls on raw bytes.
    const QByteArray base = QFile::encodeName(root);
    ASSERT_EQ(::mkdir((base + "/dir\xff").constData(), 0700), 0);
    for (const QByteArray& name : {base + "/bad\xfe.txt", base + "/dir\xff/inner.txt"}) {
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    XDirInfo info;
    info.scan_dir(root);
    // The test leaves open whether the odd names are listed, but they must not keep the ordinary
    // file out.
    EXPECT_TRUE(names(info.arFile).contains("ok.txt")) << qPrintable(names(info.arFile).join(","));
    EXPECT_EQ(info.countFiles.load(), info.arFile.size());
    // Taken by value, since refresh changes the object and the list is const in effect for this
    // check.
    for (QFileInfo fi : info.arFile) {
        // Drops what the object has cached, so that isFile asks the disk; a path damaged by
        // decoding would then turn out to be missing.
        fi.refresh();
        EXPECT_TRUE(fi.isFile()) << qPrintable(fi.absoluteFilePath());
    }
}
