/*
 * Starts the logger from command-line keys and checks what reaches the console and the log files,
 * then drives the file rotation without those keys. The tests that log through ini follow one
 * order: start it, log, call quit, and read the captured output or the files only afterwards,
 * because records are written by a consumer that quit drains. The rotation tests at the end skip
 * ini and add their file appender to the shared logger object, so they also have to remove and
 * delete the last appender themselves.
 */
#include "LoggerTestSupport.h"

#include <orv/AppenderConsole.h>
#include <orv/AppenderFile.h>
#include <orv/SchedulerFileSystemAction.h>
#include <orv/XCalendarUTC.h>
#include <orv/Log.h>
#include <orv/Logger.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// An unreadable file and an empty one both give an empty list, so callers assert that it is not
// empty before using first() or last(). Skipping empty parts drops the piece after the final
// newline: "a\nb\n" gives two lines.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(LoggerIni, ConsoleLinesWithTrailer)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Logger::ini(commandLine({})));
    EXPECT_TRUE(Logger::getLogger().hasAppenderConsole());
    EXPECT_TRUE(Logger::getLogger().IsConsoleAppenderEnabled());
    EXPECT_TRUE(Logger::isIncludeTraillerConsole());
    // The leading 2u indents the text by two blanks, which is why the pattern below has three
    // blanks after the thread column: one separator and two of indent.
    logInfo(2u, "hello $", QString::fromUtf8("w\xc3\xb6rld"));
    // Joined before quit, so the worker's record is already handed over when the logger shuts
    // down.
    std::thread([] { logError("from worker"); }).join();
    Logger::quit();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());

    // The output also holds header lines, so the multiline option is needed to let ^ and $ match
    // at every line. The main thread shows as 000000 in the last column.
    const QRegularExpression mainLine(
        "^\\[\\d{6}\\] \\[INFO#\\] \\[\\d\\d:\\d\\d:\\d\\d,\\d{3}\\] \\[000000\\]   hello w\u00f6rld$",
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(mainLine.match(out).hasMatch()) << out.toStdString();
    const QRegularExpression workerLine("^\\[\\d{6}\\] \\[ERROR\\] \\[[^\\]]+\\] \\[(\\d{6,})\\] from worker$",
                                        QRegularExpression::MultilineOption);
    const auto m = workerLine.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // The pattern \d{6,} would accept 000000 too; only this check tells the worker's column from
    // the main thread's.
    EXPECT_NE(m.captured(1), "000000");
    // Record number 0 is the header line with the process id, ahead of the user's own records.
    EXPECT_TRUE(
        out.contains(QRegularExpression("^\\[000000\\] \\[INFO#\\] .*PID:\\d+$", QRegularExpression::MultilineOption)));
}

TEST(LoggerIni, ConsoleWithoutTrailerAndSecondIni)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Logger::ini(commandLine({"--logTrailler", "false"})));
    EXPECT_FALSE(Logger::isIncludeTraillerConsole());
    // A second ini returns true but changes nothing. With default keys it would have switched the
    // trailer on, yet the line logged next still comes out bare.
    EXPECT_TRUE(Logger::ini(commandLine({})));
    logInfo("plain line");
    Logger::quit();
    const std::string out = testing::internal::GetCapturedStdout();
    // The newline in front of the text proves that no number, level or time precedes it on its
    // line.
    EXPECT_NE(out.find("\nplain line\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> Logger::ini, already called\n"), std::string::npos) << out;
}

TEST(LoggerIni, NoConsoleAppenderWhenSwitchedOff)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Logger::ini(commandLine({"--logConsole", "false"})));
    logInfo("silent");
    Logger::quit();
    // Comparing with the empty string covers the header lines as well: they must not reach stdout
    // either.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(Logger::getLogger().hasAppenderConsole());
}

TEST(LoggerIni, PrintToCout)
{
    testing::internal::CaptureStdout();
    // The cast selects the const char* overload; a null pointer is printed as a fixed text instead
    // of being read.
    Logger::printToCout(static_cast<const char*>(nullptr));
    Logger::printToCout(QString::fromUtf8("caf\xc3\xa9"));
    Logger::printToCout("bytes");
    const std::string out = testing::internal::GetCapturedStdout();
    // Without the multiline option ^ and $ enclose the whole output, so exactly these three lines
    // must appear, in the order of the calls.
    const QRegularExpression layout("^<\\d{6}> <\\d\\d:\\d\\d:\\d\\d,\\d{3}> <\\d{6,}> ppCout\\(nullptr\\)\n"
                                    "<\\d{6}> <[^>]+> <\\d{6,}> caf\u00e9\n"
                                    "<\\d{6}> <[^>]+> <\\d{6,}> bytes\n$");
    EXPECT_TRUE(layout.match(QString::fromStdString(out)).hasMatch()) << out;
}

TEST(LoggerIni, FileAppenderFromCommandLine)
{
    QTemporaryDir tmp;
    // Neither "logs" nor "deep" exists yet, so ini has to create both levels.
    const QString dir = tmp.path() + "/logs/deep";
    ASSERT_TRUE(Logger::ini(commandLine({"--logConsole", "false", "--logFile", "run.txt", "--logDir", dir})));
    EXPECT_TRUE(Logger::getLogger().hasAppenderFile());
    logInfo("hello file");
    Logger::quit();

    const QStringList lines = readLines(dir + "/run.txt");
    ASSERT_FALSE(lines.isEmpty());
    // File lines carry six digits after the seconds where console lines carry three, and the main
    // thread appears with a number of any length.
    EXPECT_TRUE(QRegularExpression("^\\[000000\\] \\[INFO#\\] \\[\\d\\d:\\d\\d:\\d\\d,\\d{6}\\] \\[\\d+\\] PID:\\d+$")
                    .match(lines.first())
                    .hasMatch())
        << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith("] hello file"));
    // The logger reports its path with the platform's separators, so the expected text is
    // converted the same way before the search.
    const QString shown = QDir::toNativeSeparators(dir + "/run.txt");
    EXPECT_EQ(lines.filter("Logger::iniFileAppender => '" + shown + "'").size(), 1);
}

TEST(LoggerIni, FileKeysNeedBothFolderAndName)
{
    QTemporaryDir tmp;
    // A file name without a folder is no error: ini succeeds and simply adds no file appender.
    ASSERT_TRUE(Logger::ini(commandLine({"--logConsole", "false", "--logFile", "run.txt"})));
    EXPECT_FALSE(Logger::getLogger().hasAppenderFile());
    Logger::quit();
}

TEST(LoggerIni, FileLengthLimit)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(Logger::ini(commandLine(
        {"--logConsole", "false", "--logFile", "small.txt", "--logDir", tmp.path(), "--logFileLen", "300"})));
    // A line takes more than 40 bytes with its prefix, so 50 of them would need over 2000 bytes,
    // far beyond the limit of 300.
    for (int i = 0; i < 50; ++i)
        logInfo("line $", i);
    Logger::quit();
    QFile f(tmp.path() + "/small.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_GE(content.size(), 300);
    EXPECT_LT(content.size(), 600);
    EXPECT_TRUE(content.endsWith('\n'));
    EXPECT_FALSE(content.contains("line 49"));
}

TEST(LoggerIni, UnknownRotationPeriodFails)
{
    QTemporaryDir tmp;
    testing::internal::CaptureStdout();
    // An unknown period makes ini fail as a whole. The reason goes to stdout even though the
    // console appender is switched off, so the capture has to begin before this call.
    EXPECT_FALSE(Logger::ini(
        commandLine({"--logConsole", "false", "--logFile", "r", "--logDir", tmp.path(), "--logRotate", "week"})));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("logRotate can be: second, minute, hour, day, month or year\n"), std::string::npos) << out;
    EXPECT_FALSE(Logger::isRunning());
    EXPECT_FALSE(Logger::isReady());
}

TEST(LoggerIni, RotationPerSecond)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/rot";
    ASSERT_TRUE(Logger::ini(
        commandLine({"--logConsole", "false", "--logFile", "run", "--logDir", dir, "--logRotate", "second"})));
    const QRegularExpression name("^run_\\d{4}_\\d\\d_\\d\\d___\\d\\d_\\d\\d_\\d\\d\\.txt$");
    // The loop normally ends once three files exist, after a few seconds; the deadline only stops
    // it from hanging when rotation does not happen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int i = 0;
    while (QDir(dir).entryList(QDir::Files).size() < 3 && std::chrono::steady_clock::now() < deadline) {
        logInfo("rec $", i++);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    logInfo("rec $", i++);
    Logger::quit();

    // The date fields in the names run from year to second with fixed widths, so sorting by name
    // is sorting by time.
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 3) << files.join(' ').toStdString();
    // every record lands in exactly one file, files follow each other in number order
    std::set<int> seen;
    // Not reset between files, so the numbers must also rise across a file border.
    int lastNumber = -1;
    for (const QString& file : files) {
        EXPECT_TRUE(name.match(file).hasMatch()) << file.toStdString();
        for (const QString& line : readLines(dir + "/" + file)) {
            // Takes the six digits behind the opening bracket: "[000012] ..." gives 12.
            const int number = line.mid(1, 6).toInt();
            EXPECT_GT(number, lastNumber) << file.toStdString();
            lastNumber = number;
            const int rec = line.indexOf("] rec ");
            if (rec >= 0) {
                // The offset 6 is the length of "] rec ". The insert reports false when a record
                // turns up a second time.
                EXPECT_TRUE(seen.insert(line.mid(rec + 6).toInt()).second);
            }
        }
    }
    // Since i counts the logged records, an equal size means that none was lost in a rotation.
    EXPECT_EQ(static_cast<int>(seen.size()), i);
    // the last record is the last line of the newest file that has any; a rotation at the second
    // boundary just before the quit may leave one newer, empty file
    int last = files.size() - 1;
    while (last > 0 && readLines(dir + "/" + files.at(last)).isEmpty())
        --last;
    EXPECT_GE(last, files.size() - 2) << files.join(' ').toStdString();
    const QStringList newest = readLines(dir + "/" + files.at(last));
    ASSERT_FALSE(newest.isEmpty());
    EXPECT_TRUE(newest.last().endsWith(QString("] rec %1").arg(i - 1)));
}

TEST(SchedulerFileSystemAction, ScheduleReplacesTheFileAppender)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/logs";
    AppenderFile* first = SchedulerFileSystemAction::createAppenderFile(SCHEDULE_DAY, dir, "run", 0);
    ASSERT_NE(first, nullptr);
    XCalendarUTC today;
    today.fromNow();
    // The period decides how much of the date enters the name: SCHEDULE_DAY stops at the day,
    // SCHEDULE_SECOND goes on to the seconds.
    const QString expected = dir + "/run_" + today.asString(SCHEDULE_DAY) + ".txt";
    EXPECT_TRUE(QRegularExpression("/run_\\d{4}_\\d\\d_\\d\\d\\.txt$").match(expected).hasMatch());
    EXPECT_EQ(first->fileName(), expected);
    EXPECT_EQ(SchedulerFileSystemAction::fileNameFor(SCHEDULE_HOUR, "d", "f", today),
              "d/f_" + today.asString(SCHEDULE_HOUR) + ".txt");

    Logger& logger = Logger::getLogger();
    logger.addAppender(first);
    SchedulerFileSystemAction action(&logger, first, dir, "run", 0);
    // Replaces the appender in the logger and frees the old one, so first must not be used from
    // here on.
    action.schedule(SCHEDULE_SECOND, today);
    AppenderFile* next = action.currentAppender();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(QRegularExpression("/run_\\d{4}_\\d\\d_\\d\\d___\\d\\d_\\d\\d_\\d\\d\\.txt$")
                    .match(next->fileName())
                    .hasMatch());
    EXPECT_TRUE(logger.hasAppenderFile());
    // Removing does not free the appender; the caller owns it afterwards and deletes it below.
    EXPECT_TRUE(logger.removeAppender(next));
    EXPECT_FALSE(logger.hasAppenderFile()) << "the old appender was removed";
    delete next;
}

TEST(SchedulerFileSystemAction, UncreatableFolderGivesNull)
{
    QTemporaryDir tmp;
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    QFile blocker(tmp.path() + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(SchedulerFileSystemAction::createAppenderFile(SCHEDULE_DAY, tmp.path() + "/plain/x", "run", 0), nullptr);
}

// Rotation frees the old file appender while other threads ask the logger about its appenders:
// none of them may touch the freed one (caught by the address sanitizer).
TEST(SchedulerFileSystemAction, RotationWhileAppendersAreAsked)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/logs";
    Logger& logger = Logger::getLogger();
    AppenderFile* first = SchedulerFileSystemAction::createAppenderFile(SCHEDULE_DAY, dir, "race", 0);
    ASSERT_NE(first, nullptr);
    logger.addAppender(first);
    SchedulerFileSystemAction action(&logger, first, dir, "race", 0);
    XCalendarUTC now;
    now.fromNow();

    // Tells the asking threads to end. It is atomic because they read it while the main thread
    // writes it.
    std::atomic<bool> stop{false};
    std::atomic<unsigned long long> asked{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 3; ++t) {
        askers.emplace_back([&] {
            while (!stop.load()) {
                (void)logger.hasAppenderFile();
                (void)logger.hasAppenderConsole();
                (void)logger.getAppenderGUI();
                (void)logger.IsConsoleAppenderEnabled();
                (void)Logger::isIncludeTraillerConsole();
                ++asked;
            }
        });
    }
    for (int i = 0; i < 3000; ++i)
        action.schedule(SCHEDULE_SECOND, now);
    // Set only after the last rotation, so that the queries overlap the replacements. The join has
    // to follow before the locals captured by reference go away.
    stop = true;
    for (std::thread& t : askers)
        t.join();
    // Proves that the queries really ran; with a count of zero the test would have shown nothing.
    EXPECT_GT(asked.load(), 0u);
    AppenderFile* last = action.currentAppender();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(logger.hasAppenderFile());
    EXPECT_TRUE(logger.removeAppender(last));
    delete last;
}
