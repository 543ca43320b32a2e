#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>

#include <csignal>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

const QString SHOWN = QStringLiteral("TROSKAR-TEST-HOOK: main window shown");

// troskar in a fresh per-user world: its own HOME and XDG folders in a temporary folder.
class Program : public orvtest::ProgramSandboxTest
{
protected:
    Program() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    // A first start that quits at once and so writes the configuration folder; the environment e
    // serves the starts after it.
    void startOnce(const QProcessEnvironment& e)
    {
        int code = -2;
        auto first = start(e);
        const QString out = finish(*first, &code);
        ASSERT_EQ(code, 0) << out.toStdString();
    }
};

} // namespace

TEST_F(Program, FirstStartShowsTheWindowAndSavesTheConfiguration)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("300"));
    auto p = start(e);
    int code = -2;
    const QString out = finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    // a fresh configuration asks for the first-start hint; the hook closes it (CANCEL)
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: closing dialog 'Hint'"))) << out.toStdString();
    // 1200 x 600, fitted with its frame into a smaller screen (the offscreen screen is 800 x 600, its
    // frames 2 px a side)
    const QRegularExpression shown(SHOWN + QStringLiteral(" (\\d+)x(\\d+) on (\\d+)x(\\d+) title 'TRO "));
    const QRegularExpressionMatch m = shown.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), std::min(1200, m.captured(3).toInt() - 4));
    EXPECT_EQ(m.captured(2).toInt(), std::min(600, m.captured(4).toInt() - 4));
    EXPECT_FALSE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!")));

    const QString path = configFile();
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<Config "))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("countThreads=")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<TextFiles ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<GUI")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Window ")));
    // the window wrote its state into its node when it closed
    EXPECT_TRUE(xml.contains(QStringLiteral("headerState=")));
    EXPECT_TRUE(xml.contains(QStringLiteral("filterFlags=")));
    // a first start opens the home folder
    EXPECT_TRUE(out.contains(QStringLiteral("title 'TRO ") + tmp.filePath(QStringLiteral("home")) + QLatin1Char('\'')))
        << out.toStdString();
    // CANCEL keeps the hint for the next start
    EXPECT_FALSE(xml.contains(QStringLiteral("flagSeeIniMessage=\"false\"")));

    // the second start reads what the first wrote and quits cleanly again
    auto again = start(e);
    const QString out2 = finish(*again, &code);
    EXPECT_EQ(code, 0) << out2.toStdString();
    EXPECT_TRUE(out2.contains(SHOWN)) << out2.toStdString();
}

namespace {

struct StoredFile
{
    QByteArray bytes;
    ino_t node = 0;
    bool operator==(const StoredFile& o) const { return bytes == o.bytes && node == o.node; }
};

// every file below a folder with its bytes and its inode (a file replaced by a copy is a change)
std::map<QString, StoredFile> filesBelow(const QString& folder)
{
    std::map<QString, StoredFile> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        StoredFile& file = files[path];
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            file.bytes = f.readAll();
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            file.node = st.st_ino;
    }
    return files;
}

QStringList namesOf(const std::map<QString, StoredFile>& files)
{
    QStringList names;
    for (const auto& file : files)
        names << file.first;
    return names;
}

} // namespace

// A second start while the first runs is refused: it says why in a box, asks the running copy to bring
// its window forward, ends with 0 without a window and writes nothing, in a fresh world (the first
// runs on a file named with --cfg, so no configuration exists) as beside a saved configuration.
TEST_F(Program, ASecondStartIsRefusedAndWritesNothing)
{
    const struct
    {
        const char* name;
        bool saved; // a configuration saved by an earlier start exists
        bool named; // the first start runs on a file named with --cfg
    } rows[] = {
        {"fresh world, the first on a named file", false, true},
        {"beside a saved configuration", true, false},
    };
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString named = tmp.filePath(QStringLiteral("named-config.xml"));
    const QString defaultConfig = tmp.filePath(QStringLiteral("data/orvane/troskar/troskar-config.xml"));
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment quitAtOnce = env();
        quitAtOnce.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        if (row.saved) {
            ASSERT_NO_FATAL_FAILURE(startOnce(quitAtOnce));
            ASSERT_TRUE(QFileInfo::exists(defaultConfig));
        }
        QProcessEnvironment e = env();
        const QString quitFile = tmp.filePath(QStringLiteral("quit-now-%1").arg(++round));
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
        QStringList args;
        if (row.named)
            args << QStringLiteral("app") << QStringLiteral("--cfg") << named;
        auto first = start(e, args);
        QString firstOut;
        ASSERT_TRUE(readUntil(*first, firstOut, SHOWN)) << firstOut.toStdString();
        const auto before = filesBelow(data);

        auto second = start(quitAtOnce);
        int code = -2;
        const QString out = finish(*second, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: box text 'ONE-INSTANCE-ONLY!\n\nTroskar is "
                                                "already running; use its window.'")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: closing dialog 'Troskar'"))) << out.toStdString();
        EXPECT_FALSE(out.contains(SHOWN)) << out.toStdString();
        EXPECT_TRUE(filesBelow(data) == before) << "the refused start wrote below the data folder:\n"
                                                << namesOf(filesBelow(data)).join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(defaultConfig), row.saved);
        // the running copy was asked to bring its window forward
        const QString called = QStringLiteral("InstanceCall, called by a later start");
        EXPECT_TRUE(orvtest::processUntil(
            [&] {
                firstOut += QString::fromUtf8(first->readAll());
                return firstOut.contains(called);
            },
            10000))
            << firstOut.toStdString();

        QFile(quitFile).open(QIODevice::WriteOnly);
        firstOut += finish(*first, &code);
        EXPECT_EQ(code, 0) << firstOut.toStdString();
        // the first saves into the file it was named, nothing below the data folder
        if (row.named) {
            EXPECT_EQ(namesOf(filesBelow(data)), namesOf(before));
        }
    }
}

// The user's quit gives the instance up once it has saved: a start while the quitting process is
// still alive (held stopped here, after its save) is let in, not told that the program runs.
TEST_F(Program, AStartWhileTheQuitEndsIsLetIn)
{
    QProcessEnvironment e = env();
    const QString quitFile = tmp.filePath(QStringLiteral("quit-now"));
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
    auto first = start(e);
    QString firstOut;
    ASSERT_TRUE(readUntil(*first, firstOut, SHOWN)) << firstOut.toStdString();
    QFile(quitFile).open(QIODevice::WriteOnly);
    ASSERT_TRUE(readUntil(*first, firstOut, QStringLiteral("the session is saved and the instance given up")))
        << firstOut.toStdString();
    const auto pid = static_cast<pid_t>(first->processId());
    const bool held = pid > 0 && ::kill(pid, SIGSTOP) == 0;
    EXPECT_TRUE(QFileInfo::exists(configFile()));

    QProcessEnvironment e2 = env();
    e2.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    auto second = start(e2);
    int code = -2;
    const QString out = finish(*second, &code);
    if (held)
        ::kill(pid, SIGCONT);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << out.toStdString();
    firstOut += finish(*first, &code);
    EXPECT_EQ(code, 0) << firstOut.toStdString();
}

TEST_F(Program, LockOfADeadProcessIsTakenOver)
{
    // a copy that held the single-instance guard and was killed, so it released nothing itself
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never-made")));
    auto killed = start(e);
    QString killedOut;
    ASSERT_TRUE(readUntil(*killed, killedOut, SHOWN)) << killedOut.toStdString();
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(30000));
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("runtime"))).isEmpty()) << "the guard's files are left behind";

    QProcessEnvironment e2 = env();
    e2.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    auto p = start(e2);
    int code = -2;
    const QString out = finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!")));
}

TEST_F(Program, TestModeRunsContextsByName)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    const struct
    {
        const char* name;
        int code;
        bool window;
    } table[] = {
        {"app", 0, true},
        {"no.such.context", 1, false},
    };
    for (const auto& row : table) {
        auto p = start(e, {QString::fromLatin1(row.name)});
        int code = -2;
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, row.code) << row.name << '\n' << out.toStdString();
        EXPECT_EQ(out.contains(SHOWN), row.window) << row.name;
    }
}

TEST_F(Program, FirstStartHintSavedWithGermanIsNotShownAgain)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    e.insert(QStringLiteral("TROSKAR_TEST_HINT"), QStringLiteral("1,2")); // German, OK + save
    auto p = start(e);
    int code = -2;
    QString out = finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: answering hint 1,2"))) << out.toStdString();

    QFile f(configFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("lang=\"de\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("flagSeeIniMessage=\"false\""))) << xml.toStdString();

    auto again = start(e);
    out = finish(*again, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("answering hint"))) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
}

// Stored lists that do not load are kept aside and told in one message at the start; the next
// start has nothing to tell.
TEST_F(Program, DamagedStoredFilesAreToldOnceAtTheStart)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(startOnce(e));
    int code = -2;
    const QDir folder = QFileInfo(configFile()).absoluteDir();
    const char* const names[] = {"trosk-bookmarks.bin", "trosk-apps.bin", "lang.xml"};
    for (const char* name : names) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<damaged, no list at all");
    }
    auto damaged = start(e);
    const QString out = finish(*damaged, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("closing dialog 'Damaged files'")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
    for (const char* name : names) {
        // moved aside, or written anew by the start
        const QFileInfo now(folder.filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(now.exists() && now.size() == 24) << name;
    }

    auto again = start(e);
    const QString out2 = finish(*again, &code);
    EXPECT_EQ(code, 0) << out2.toStdString();
    EXPECT_FALSE(out2.contains(QStringLiteral("Damaged files"))) << out2.toStdString();
}

// A folder in place of the bookmark file is told at the start and left as it is; the quit tells
// nothing more when no bookmark changed.
TEST_F(Program, FolderInPlaceOfTheBookmarksIsToldAtTheStart)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(startOnce(e));
    int code = -2;
    const QDir folder = QFileInfo(configFile()).absoluteDir();
    const QString store = folder.filePath(QStringLiteral("trosk-bookmarks.bin"));
    QFile::remove(store);
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/inside")));
    auto p = start(e);
    const QString out = finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
    // not read, so not damaged
    EXPECT_EQ(out.count(QStringLiteral("closing dialog 'Files not read'")), 1) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Damaged files"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("closing dialog 'Bookmark'"))) << out.toStdString();
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("/inside")).isDir());
}

// An unknown run-context name is named, with the contexts there are.
TEST_F(Program, AnUnknownContextIsNamedWithTheList)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    struct
    {
        const char* name;
        const char* listed;
        const char* notListed;
    } rows[] = {
        {"no.such.context", "winProperties", ""},
        {"winProp", "winProperties", "testThumbs"},
    };
    for (const auto& row : rows) {
        auto p = start(e, {QString::fromLatin1(row.name)});
        int code = -2;
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 1) << row.name;
        EXPECT_TRUE(out.contains(QStringLiteral("Test Method '%1' not found").arg(QString::fromLatin1(row.name))))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(row.listed))) << out.toStdString();
        if (*row.notListed) {
            EXPECT_FALSE(out.contains(QString::fromLatin1(row.notListed))) << out.toStdString();
        }
    }
}

namespace {

// every file of a folder with its bytes
std::map<QString, QByteArray> folderFiles(const QDir& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(folder.filePath(name));
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not a readable file>");
    }
    return files;
}

} // namespace

// A disk that is full before the start: the stored configuration and bookmarks stay as they were, byte
// for byte, no other file is left, and the user is told that the configuration could not be saved.
TEST_F(Program, AFullDiskKeepsTheStoredFilesAndTellsTheUser)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(startOnce(e));
    int code = -2;
    const QDir folder = QFileInfo(configFile()).absoluteDir();
    {
        // one bookmark, title "tmp", path "/u/tmp"
        QFile store(folder.filePath(QStringLiteral("trosk-bookmarks.bin")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(QByteArray::fromHex(
            "00000000000000055854726565000000010000000000000009626f6f6b6d61726b73030a58547265654172726179"
            "0000000a00580054007200650065000000000000000100000002000000000000000470617468010751537472696e"
            "6700000000000000062f752f746d7000000000000000057469746c65010751537472696e67000000000000000374"
            "6d70"));
    }
    const std::map<QString, QByteArray> before = folderFiles(folder);
    ASSERT_EQ(before.at(QStringLiteral("trosk-bookmarks.bin")).size(), 140);

    // the quit's question on the failed save answered as a user who gives up on saving
    e.insert(QStringLiteral("TROSKAR_TEST_ANSWER"), QStringLiteral("Configuration:Quit without saving"));
    std::unique_ptr<QProcess> full = startOnFullDisk(e);
    const QString out = finish(*full, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("closing dialog 'Configuration'"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("box text 'The configuration could not be saved.\n\nFile too large\n\n")
                             + configFile() + QLatin1Char('\'')))
        << out.toStdString();
    const std::map<QString, QByteArray> after = folderFiles(folder);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& file : before) {
        const auto now = after.find(file.first);
        ASSERT_NE(now, after.end()) << file.first.toStdString();
        EXPECT_EQ(now->second, file.second) << file.first.toStdString();
    }
    for (const auto& file : after)
        EXPECT_EQ(before.count(file.first), 1u) << "left behind: " << file.first.toStdString();
}

// A first start on a full disk: the default configuration cannot be saved, and the user is told so,
// with the file and the reason, before the window comes; the program still runs and quits cleanly.
TEST_F(Program, AFirstStartWhoseDefaultConfigurationCannotBeSavedTellsTheUser)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    // the quit's question on the failed save answered as a user who gives up on saving
    e.insert(QStringLiteral("TROSKAR_TEST_ANSWER"), QStringLiteral("Configuration:Quit without saving"));
    std::unique_ptr<QProcess> full = startOnFullDisk(e);
    int code = -2;
    const QString out = finish(*full, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    // nothing was written: the file's name is the one the folder holds on a start that can save
    const QString file = tmp.filePath(QStringLiteral("data/orvane/troskar/troskar-config.xml"));
    const QString told = QStringLiteral("box text 'The default configuration could not be saved.\n\nFile too large\n\n")
                         + file + QLatin1Char('\'');
    const int at = out.indexOf(told);
    EXPECT_GE(at, 0) << out.toStdString();
    // told at the start, not first at the quit
    EXPECT_LT(at, out.indexOf(SHOWN)) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(configFile().isEmpty());
}

// A configuration folder that cannot be made (a file in the way): the reason and the folder are told,
// on standard error and in a box, and the program ends with 1 before any window.
TEST_F(Program, AConfigurationFolderThatCannotBeMadeIsToldInABox)
{
    const QString blocker = QDir(tmp.filePath(QStringLiteral("data"))).filePath(QStringLiteral("orvane"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a file, not a folder");
    }
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    auto p = start(e);
    int code = -2;
    const QString out = finish(*p, &code);
    EXPECT_EQ(code, 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("closing dialog 'Configuration'"))) << out.toStdString();
    const QString folder = blocker + QStringLiteral("/troskar");
    EXPECT_TRUE(out.contains(QStringLiteral("box text 'The configuration folder cannot be created, the program "
                                            "ends.\n\n%1\n\n'%2': Not a directory'")
                                 .arg(folder, blocker)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(
        QStringLiteral("the configuration folder '%1' cannot be created: '%2': Not a directory").arg(folder, blocker)))
        << out.toStdString();
    EXPECT_FALSE(out.contains(SHOWN)) << out.toStdString();
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a file, not a folder"));
}

// Under the leak checker a start and quit leaves it no leak to match against suppressions (matching
// one names every stack frame: a third of a sanitized start). Qt never deletes its platform screens;
// the kernel tells the checker they are kept.
TEST_F(Program, AStartLeavesTheLeakCheckerNothingToMatch)
{
    QFile exe(orvtest::besideTest(TROSKAR_EXE));
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    if (!exe.readAll().contains("libasan.so"))
        GTEST_SKIP() << "the program is built without the leak checker";
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    e.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
    auto p = start(e);
    int code = -2;
    const QString out = finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("LeakSanitizer"))) << out.toStdString();
}
