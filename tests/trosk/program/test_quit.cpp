// How the program ends: every save at the quit comes before the event loop ends, and the signals of a
// logout end it as the user's quit does.
#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <memory>

namespace {

const QString kQuitHook = QStringLiteral("TROSKAR-TEST-HOOK: ");
const QString kQuitShown = kQuitHook + QStringLiteral("main window shown");
const QString kAfterEnd = QStringLiteral("shown after the event loop ended");

class Quit : public orvtest::ProgramSandboxTest
{
protected:
    Quit() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    // a first start that quits at once: the configuration folder and file exist afterwards
    void startOnce()
    {
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        int code = -2;
        auto first = start(e);
        const QString out = finish(*first, &code);
        ASSERT_EQ(code, 0) << out.toStdString();
        ASSERT_FALSE(configFile().isEmpty());
    }

    // the bytes the process has read so far (its rchar), -1 when not known
    static qint64 bytesRead(qint64 pid)
    {
        QFile io(QStringLiteral("/proc/%1/io").arg(pid));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^rchar: (\\d+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromLatin1(io.readAll()));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // a stored search history list: its texts, UTF-8, in one block
    static QByteArray history(const QString& xml, const QString& element)
    {
        return QByteArray::fromBase64(attribute(xml, element, QStringLiteral("pattern")).toLatin1());
    }

    static QString attribute(const QString& xml, const QString& element, const QString& name)
    {
        return QRegularExpression(QStringLiteral("<%1 [^>]*\\b%2=\"([^\"]*)\"").arg(element, name))
            .match(xml)
            .captured(1);
    }

    // the entry a stored history list holds as the current one: its block is a count, then each
    // text's length and its UTF-8 bytes (64-bit numbers, host order)
    static QString currentEntry(const QString& xml, const QString& element)
    {
        const QByteArray block = history(xml, element);
        bool ok = false;
        const int current = attribute(xml, element, QStringLiteral("currIndex")).toInt(&ok);
        qint64 count = 0;
        if (!ok || block.size() < 8)
            return QStringLiteral("<no list>");
        std::memcpy(&count, block.constData(), 8);
        int pos = 8;
        for (qint64 i = 0; i < count && pos + 8 <= block.size(); ++i) {
            qint64 n = 0;
            std::memcpy(&n, block.constData() + pos, 8);
            pos += 8;
            if (i == current)
                return QString::fromUtf8(block.mid(pos, static_cast<int>(n)));
            pos += static_cast<int>(n);
        }
        return QStringLiteral("<index %1 of %2>").arg(current).arg(count);
    }
};

} // namespace

// A bookmark removed on a full disk, then the quit: the bookmark's box and the configuration's box
// each name the file and the reason and wait until they are closed, both while the event loop still
// runs; then the program ends with 0 and the stored files are as they were.
TEST_F(Quit, FailedSavesOnAFullDiskAreToldWhileTheProgramStillRuns)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QDir folder = QFileInfo(configFile()).absoluteDir();
    const QString store = folder.filePath(QStringLiteral("trosk-bookmarks.bin"));
    {
        // one bookmark, title "tmp", path "/u/tmp"
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex(
            "00000000000000055854726565000000010000000000000009626f6f6b6d61726b73030a58547265654172726179"
            "0000000a00580054007200650065000000000000000100000002000000000000000470617468010751537472696e"
            "6700000000000000062f752f746d7000000000000000057469746c65010751537472696e67000000000000000374"
            "6d70"));
    }
    const QByteArray bookmarks = read(store);
    const QByteArray config = read(configFile());

    QProcessEnvironment e = env();
    const QString quitFile = tmp.filePath(QStringLiteral("quit-now"));
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
    e.insert(QStringLiteral("TROSKAR_TEST_REMOVE_BOOKMARK"), QStringLiteral("/u/tmp"));
    // the quit's question on the failed save answered as a user who gives up on saving
    e.insert(QStringLiteral("TROSKAR_TEST_ANSWER"), QStringLiteral("Configuration:Quit without saving"));
    std::unique_ptr<QProcess> full = startOnFullDisk(e);
    QString out;
    ASSERT_TRUE(readUntil(*full, out, kQuitHook + QStringLiteral("bookmark removed"))) << out.toStdString();
    // the removal is saved at once: its failure is told then
    EXPECT_TRUE(out.contains(kQuitHook + QStringLiteral("closing dialog 'Bookmark'"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("box text 'The bookmarks could not be saved.\n\n[^\n]*"
                                                               "File too large[^\n]*\n\n")
                                                + QRegularExpression::escape(store) + QLatin1Char('\''))))
        << out.toStdString();

    QFile(quitFile).open(QIODevice::WriteOnly);
    int code = -2;
    out += finish(*full, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(kQuitHook + QStringLiteral("closing dialog 'Configuration'"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("box text 'The configuration could not be saved.\n\nFile too large\n\n")
                             + configFile() + QLatin1Char('\'')))
        << out.toStdString();
    // each box was closed by the hook while the loop ran, none after it was told to end
    EXPECT_FALSE(out.contains(kAfterEnd)) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("closing dialog 'Configuration'")), 1) << out.toStdString();
    EXPECT_EQ(read(store), bookmarks);
    EXPECT_EQ(read(configFile()), config);
}

// SIGTERM (a logout), SIGINT (Ctrl+C) and SIGHUP (the terminal gone) end the program as the user's
// quit does, without its question: the session's search reaches the configuration, exit code 0.
TEST_F(Quit, QuitSignalsSaveTheSessionAsTheQuitDoes)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QString tree = makeTree("alpha\n");
    const struct
    {
        int sig;
        const char* pattern;
    } rows[] = {{SIGTERM, "*.term"}, {SIGINT, "*.int"}, {SIGHUP, "*.hup"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        QProcessEnvironment e = env();
        // nothing quits but the signal
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never")));
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"),
                 tree + QLatin1Char('|') + QString::fromLatin1(row.pattern) + '|');
        auto p = start(e, {QStringLiteral("--file"), tree});
        QString out;
        ASSERT_TRUE(readUntil(*p, out, kQuitHook + QStringLiteral("searches done"))) << out.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), row.sig), 0);
        int code = -2;
        out += finish(*p, &code);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(code, 0) << out.toStdString();
        const QString xml = QString::fromUtf8(read(configFile()));
        EXPECT_TRUE(history(xml, QStringLiteral("PatternFile")).contains(row.pattern)) << xml.toStdString();
    }
}

// A logout, or the user's quit, while the window fills the tree with a large folder and a content
// search reads files too large to be read in minutes: the session is saved and the program ends with
// 0 at once, without waiting for the folder's listing, the readers or the teardown of what the window
// holds.
TEST_F(Quit, AQuitDuringTheFillOfALargeFolderAndAContentSearchEndsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QString big = tmp.filePath(QStringLiteral("big"));
    ASSERT_TRUE(QDir().mkpath(big));
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(QFile(big + QStringLiteral("/f%1").arg(i, 5, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly));
    // sparse: nothing on the disk, zeros to read
    for (int i = 0; i < 8; ++i) {
        QFile huge(big + QStringLiteral("/huge%1.quit.txt").arg(i));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(64) << 30)) << huge.errorString().toStdString();
    }
    // each way with a pattern of its own: the one stored is this run's
    const struct
    {
        bool bySignal;
        QString pattern;
    } ways[] = {{true, QStringLiteral("huge*.txt")}, {false, QStringLiteral("*.quit.txt")}};
    for (const auto& way : ways) {
        const bool bySignal = way.bySignal;
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the quit");
        QProcessEnvironment e = env();
        const QString quitFile = tmp.filePath(QStringLiteral("quit-now"));
        QFile::remove(quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"),
                 big + QLatin1Char('|') + way.pattern + QStringLiteral("|needle"));
        auto p = start(e, {QStringLiteral("--file"), big});
        QString out;
        ASSERT_TRUE(readUntil(*p, out, kQuitHook + QStringLiteral("search '%1' 'needle' in ").arg(way.pattern)))
            << out.toStdString();
        // the readers are in the large files
        ASSERT_TRUE(orvtest::processUntil([&] { return bytesRead(p->processId()) > (qint64(2) << 30); }, 60000))
            << out.toStdString();
        if (bySignal)
            ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
        else
            QFile(quitFile).open(QIODevice::WriteOnly);
        // far more than the quit takes on a busy machine; reading the files would take minutes
        const orvtest::RunResult run = orvtest::finishProgram(*p, 30000);
        out += run.out;
        EXPECT_EQ(run.exitCode, 0) << out.toStdString();
        const QString xml = QString::fromUtf8(read(configFile()));
        EXPECT_TRUE(history(xml, QStringLiteral("PatternFile")).contains(way.pattern.toUtf8())) << xml.toStdString();
    }
}

// A logout or Ctrl+C while the first-start hint waits for its answer ends the start as a quit does:
// exit code 0, no main window, the configuration written; the unanswered hint comes again.
TEST_F(Quit, ASignalWhileTheFirstStartHintWaitsEndsTheStart)
{
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never")));
        e.insert(QStringLiteral("TROSKAR_TEST_HINT"), QStringLiteral("wait"));
        auto p = start(e);
        QString out;
        ASSERT_TRUE(readUntil(*p, out, kQuitHook + QStringLiteral("hint waits"))) << out.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), sig), 0);
        int code = -2;
        out += finish(*p, &code);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_FALSE(out.contains(kQuitShown)) << out.toStdString();
        const QString xml = QString::fromUtf8(read(configFile()));
        EXPECT_FALSE(xml.isEmpty());
        EXPECT_FALSE(xml.contains(QStringLiteral("flagSeeIniMessage=\"false\""))) << xml.toStdString();
    }
}

// Each way out of the program, the window resized after its search: the restart of the framework's
// control dialog, the log window's Quit, the tray's Quit while the window is hidden to the tray, and
// SIGTERM while it is hidden. Each leaves the searched pattern and the window's bounds in the file.
TEST_F(Quit, EveryWayOutSavesTheSearchAndTheBounds)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QString tree = makeTree("alpha\n");
    const struct
    {
        const char* way;
        const char* pattern;
        int sig;            // sent once the window is hidden, else 0
        const char* yes;    // the question boxes answered with Yes
        const char* option; // the program's option switched on, or empty
        const char* told;   // a line the run must print
    } rows[] = {
        {"control", "*.control", 0, "Style", "", "restart "},
        {"log", "*.log", 0, "", "--logQuit", "way out 'log'"},
        {"tray", "*.tray", 0, "Quit Troskar", "", "window hidden"},
        {"hide", "*.hidden", SIGTERM, "", "", "window hidden"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        QProcessEnvironment e = env();
        // nothing quits but the way out
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never")));
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"),
                 tree + QLatin1Char('|') + QString::fromLatin1(row.pattern) + '|');
        e.insert(QStringLiteral("TROSKAR_TEST_WAY_OUT"), QString::fromLatin1(row.way));
        e.insert(QStringLiteral("TROSKAR_TEST_YES"), QString::fromLatin1(row.yes));
        QStringList args{QStringLiteral("--file"), tree};
        if (*row.option)
            args << QString::fromLatin1(row.option) << QStringLiteral("true");
        auto p = start(e, args);
        QString out;
        if (row.sig != 0) {
            ASSERT_TRUE(readUntil(*p, out, kQuitHook + QStringLiteral("window hidden"))) << out.toStdString();
            ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), row.sig), 0);
        }
        int code = -2;
        out += finish(*p, &code);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(kQuitHook + QString::fromLatin1(row.told))) << out.toStdString();
        const QString xml = QString::fromUtf8(read(configFile()));
        EXPECT_TRUE(history(xml, QStringLiteral("PatternFile")).contains(row.pattern)) << xml.toStdString();
        // the size the window was given after the search (the place may move by the frame)
        EXPECT_TRUE(
            attribute(xml, QStringLiteral("Window"), QStringLiteral("bounds")).endsWith(QStringLiteral(",777,555")))
            << xml.toStdString();
    }
}

// A failed save at the quit, on a full disk: a box over the still shown window names the file and the
// reason and waits. "Quit without saving" ends the run, Retry writes again and asks again, Cancel
// goes on with the program, whose next quit asks again. The stored file stays as it was. A starter
// that leaves SIGXFSZ at its default (a shell's ulimit) gets the same box instead of a killed program.
// Closing the last window asks before the window goes: Cancel leaves it open, the next close asks again.
TEST_F(Quit, AFailedSaveAtTheQuitLetsTheUserRetryQuitOrGoOn)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QByteArray config = read(configFile());
    const QString unsaved = QStringLiteral("Configuration:Quit without saving");
    const struct
    {
        const char* what;
        QString answers;
        bool signalIgnored;
        int boxes;      // how often the box was shown
        bool cancelled; // the first quit was cancelled and a second one made
        bool byClose;   // the quit is the close of the last window
    } rows[] = {
        {"quit without saving", unsaved, true, 1, false, false},
        {"retry, then quit without saving", QStringLiteral("Configuration:Retry,") + unsaved, true, 2, false, false},
        {"cancel, then quit again", QStringLiteral("Configuration:Cancel,") + unsaved, true, 2, true, false},
        {"the file-size signal at its default", unsaved, false, 1, false, false},
        {"the last window closed, cancel, closed again", QStringLiteral("Configuration:Cancel,") + unsaved, true, 2,
         true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QProcessEnvironment e = env();
        const QString quitFile = tmp.filePath(QStringLiteral("quit-now"));
        QFile::remove(quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_ANSWER"), row.answers);
        if (row.byClose)
            e.insert(QStringLiteral("TROSKAR_TEST_QUIT_BY"), QStringLiteral("close"));
        std::unique_ptr<QProcess> full = startOnFullDisk(e, row.signalIgnored);
        QString out;
        ASSERT_TRUE(readUntil(*full, out, kQuitShown)) << out.toStdString();
        QFile(quitFile).open(QIODevice::WriteOnly);
        if (row.cancelled) {
            ASSERT_TRUE(readUntil(*full, out, kQuitHook + QStringLiteral("quit cancelled, main window shown")))
                << out.toStdString();
            EXPECT_EQ(full->state(), QProcess::Running) << out.toStdString();
            ASSERT_TRUE(QFile::remove(quitFile));
            ASSERT_TRUE(readUntil(*full, out, kQuitHook + QStringLiteral("quit file gone"))) << out.toStdString();
            QFile(quitFile).open(QIODevice::WriteOnly);
        }
        int code = -2;
        out += finish(*full, &code);
        EXPECT_EQ(full->exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(code, 0) << out.toStdString();
        const QString box = QStringLiteral("box text 'The configuration could not be saved.\n\nFile too large\n\n")
                            + configFile() + QLatin1Char('\'');
        EXPECT_EQ(out.count(box), row.boxes) << out.toStdString();
        // each time over the window, still shown
        EXPECT_EQ(out.count(kQuitHook + QStringLiteral("main window shown under the box")), row.boxes)
            << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("closing dialog 'Configuration' with 'Quit without saving'")), 1)
            << out.toStdString();
        EXPECT_FALSE(out.contains(kAfterEnd)) << out.toStdString();
        EXPECT_EQ(read(configFile()), config);
    }
}

// A signal on a full disk quits as Ctrl+Q does but asks nothing: which file was not saved and why
// is told on standard error and in the log, and the run ends at once with a status that is not 0.
TEST_F(Quit, ASignalWithAFailingSaveTellsItAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QByteArray config = read(configFile());
    QProcessEnvironment e = env();
    // nothing quits but the signal
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never")));
    std::unique_ptr<QProcess> full = startOnFullDisk(e);
    QString out;
    ASSERT_TRUE(readUntil(*full, out, kQuitShown)) << out.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(full->processId()), SIGTERM), 0);
    // a box waiting for an answer would be closed by the hook as Cancel, and the program go on
    int code = -2;
    const QString after = finish(*full, &code);
    out += after;
    EXPECT_EQ(full->exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(code, 5) << out.toStdString();
    EXPECT_TRUE(
        out.contains(QStringLiteral("The configuration could not be saved. ") + configFile() + ": File too large"))
        << out.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("closing dialog"))) << out.toStdString();
    EXPECT_EQ(read(configFile()), config);
}

// The entries the user last searched with come back, whichever field took the Return: the name and
// the content of the last search are the current entries stored, and a start that searches nothing
// keeps them.
TEST_F(Quit, TheLastSearchedEntriesAreTheCurrentOnesStored)
{
    ASSERT_NO_FATAL_FAILURE(startOnce());
    const QString tree = makeTree("alpha beta\n");
    const QString searches[] = {tree + QStringLiteral("|*.txt|alpha;") + tree + QStringLiteral("|*.md|beta"),
                                QString()};
    for (const QString& search : searches) {
        SCOPED_TRACE(search.isEmpty() ? "a start without a search" : "two searches");
        QProcessEnvironment e = env();
        const QString quitFile = tmp.filePath(QStringLiteral("quit-last"));
        QFile::remove(quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"), search);
        auto p = start(e, {QStringLiteral("--file"), tree});
        QString out;
        ASSERT_TRUE(readUntil(*p, out, search.isEmpty() ? kQuitShown : kQuitHook + QStringLiteral("searches done")))
            << out.toStdString();
        QFile(quitFile).open(QIODevice::WriteOnly);
        int code = -2;
        out += finish(*p, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        const QString xml = QString::fromUtf8(read(configFile()));
        EXPECT_EQ(currentEntry(xml, QStringLiteral("PatternFile")), QStringLiteral("*.md")) << xml.toStdString();
        EXPECT_EQ(currentEntry(xml, QStringLiteral("Content")), QStringLiteral("beta")) << xml.toStdString();
    }
}
