/*
 * Checks how records travel from the log calls through a queue to the appenders: numbering, level
 * masks, start-up header, shutdown and who frees a record. Most tests pass an in-memory appender
 * to startWith, log, call quit and then read a snapshot; quit is what guarantees that the queue
 * has been written, so an earlier snapshot may miss records. Logger state is static and shared by
 * the whole process, and isRunning stays true after quit. Test texts begin with "user:" where they
 * must be told from the header lines, which have the INFO level too.
 */
#include "LoggerTestSupport.h"
#include "RecordingAppender.h"

#include <orv/AppenderLimitMemory.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>
#include <orv/SystemTools.h>
#include <orv/ThreadTools.h>
#include <orv/XMemFile.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace orv;

namespace {

// Starts the logger with the given appender only.
void startWith(Appender* appender, unsigned int mask = 0x1FFE)
{
    // The logger works with the caller's pointer, so the appender has to outlive the quit call. A
    // failing ASSERT leaves only this helper, not the test that called it.
    QList<Appender*> list{appender};
    ASSERT_TRUE(Logger::ini(commandLine({}), &list, mask));
    ASSERT_TRUE(Logger::isRunning());
    ASSERT_TRUE(Logger::isReady());
}

// Index of the first line with this text, -1 when absent.
int indexOf(const std::vector<RecordingAppender::Line>& lines, const QString& text)
{
    // Compares the full text, not a part of it, so "user:1" does not find "user:10".
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Counts the header lines at the front. It stops at the first line that has another level, a
// number different from its index, or the "user:" prefix: with seven header lines followed by
// "user:first" it gives 7. An empty list gives 0.
int headerCount(const std::vector<RecordingAppender::Line>& lines)
{
    int n = 0;
    while (n < static_cast<int>(lines.size()) && lines[static_cast<size_t>(n)].level == 0x640010
           && lines[static_cast<size_t>(n)].number == static_cast<unsigned int>(n)
           && !lines[static_cast<size_t>(n)].text.startsWith("user:"))
        ++n;
    return n;
}

} // namespace

TEST(Logger, HeaderLinesComeFirstAndRecordsFollowInNumberOrder)
{
    RecordingAppender rec;
    startWith(&rec);
    // Extra header lines are accepted only until the first record is logged. That record sends the
    // header out, which is why the same call further down has no effect.
    Logger::addHeaderString("extra header line");
    EXPECT_FALSE(Logger::isInitialized());
    logInfo("user:first");
    Logger::addHeaderString("too late");
    logWarning(3u, "user:$", 2);
    Logger::quit();

    const auto lines = rec.snapshot();
    const int n = headerCount(lines);
    // The five are the process id, the CPU line, the Qt line, the library's own line and the extra
    // one.
    ASSERT_GE(n, 5);
    EXPECT_TRUE(Logger::isInitialized());
    EXPECT_EQ(lines[0].text, QString("PID:%1").arg(getCurrentProcessID()));
    EXPECT_EQ(indexOf(lines, QString("CPU, threads:%1").arg(std::thread::hardware_concurrency())) >= 0, true);
    EXPECT_GE(indexOf(lines, QString("lib:Qt ") + qVersion()), 0);
    const QString orv =
        QString("lib:Orv %1 - build at %2 / %3")
            .arg(OrvVersion::getVersion(), OrvVersion::getTimestamp_Date(), OrvVersion::getTimestamp_Time());
    EXPECT_GE(indexOf(lines, orv), 0);
    EXPECT_GE(indexOf(lines, "extra header line"), 0);
    EXPECT_EQ(indexOf(lines, "too late"), -1);

    // Exactly two lines after the header, so the late header string has not slipped in as an
    // ordinary record either.
    ASSERT_EQ(static_cast<int>(lines.size()), n + 2);
    EXPECT_EQ(lines[n].text, "user:first");
    EXPECT_EQ(lines[n].number, static_cast<unsigned int>(n));
    EXPECT_EQ(lines[n].level, 0x640010u);
    EXPECT_EQ(lines[n + 1].text, "user:2");
    // User records continue the numbering of the header instead of starting their own.
    EXPECT_EQ(lines[n + 1].number, static_cast<unsigned int>(n + 1));
    EXPECT_EQ(lines[n + 1].level, 0x640008u);
    EXPECT_EQ(lines[n + 1].space, 3u);
    EXPECT_EQ(lines[n + 1].threadID, getCurrentThreadID());
}

TEST(Logger, RegressionRunStartsNumberingAtZero)
{
    // Has to come before the start, since it changes how this run is numbered.
    Logger::prepareForRegressionTests(true);
    RecordingAppender rec;
    startWith(&rec);
    logInfo("user:a");
    logInfo("user:b");
    Logger::quit();
    const auto lines = rec.snapshot();
    const int a = indexOf(lines, "user:a");
    // The record is not the first line, yet it has number 0 below: header lines come first without
    // shifting the user's numbers in this mode.
    ASSERT_GE(a, 1);
    EXPECT_EQ(lines[static_cast<size_t>(a)].number, 0u);
    EXPECT_EQ(lines[static_cast<size_t>(a) + 1].number, 1u);
}

TEST(Logger, MaskDropsRecordsBeforeNumbering)
{
    RecordingAppender rec;
    startWith(&rec, mapToLogLevelFlags(1));
    logDebug("user:debug");
    logInfo("user:info");
    logError("user:error");
    Logger::setLogLevelSimple(SIMPLE_LOG_LEVEL_INFO);
    // This is the full mask 0x1FFE without the bits 0x20 and 0x40, so debug records are masked out
    // while 0x80 still passes.
    EXPECT_EQ(Logger::getLogLevel(), 0x1F9Eu);
    logInfo("user:info2");
    logTest("user:test");
    // The level is given as a bare bit and arrives as 0x640080; the logger adds the upper part
    // itself.
    logAtLevel(0x80, 1, "user:cmd $", 9);
    Logger::quit();

    const auto lines = rec.snapshot();
    const int n = headerCount(lines);
    // Six records are logged and three arrive. The error has number n although two records were
    // dropped before it, so a masked record uses up no number.
    ASSERT_EQ(static_cast<int>(lines.size()), n + 3);
    EXPECT_EQ(lines[n].text, "user:error");
    EXPECT_EQ(lines[n].number, static_cast<unsigned int>(n));
    EXPECT_EQ(lines[n + 1].text, "user:info2");
    EXPECT_EQ(lines[n + 2].text, "user:cmd 9");
    EXPECT_EQ(lines[n + 2].number, static_cast<unsigned int>(n + 2));
    EXPECT_EQ(lines[n + 2].level, 0x640080u);
}

TEST(Logger, SaveAndRestoreLevel)
{
    // Works on the static mask alone, without starting the logger. The value 0x6 holds the two
    // bits that are shown as FATAL and XERROR at the end.
    Logger::setLogLevel(0x6);
    Logger::saveLogLevel();
    Logger::setLogLevel(0x1FFE);
    EXPECT_TRUE(Logger::getLogger().isLogLevelMatching(0x20));
    Logger::restoreLogLevel();
    EXPECT_EQ(Logger::getLogLevel(), 0x6u);
    // Levels of stored records carry the 0x640000 part; it must not make a masked level match.
    EXPECT_FALSE(Logger::getLogger().isLogLevelMatching(0x20 | 0x640000));
    testing::internal::CaptureStdout();
    Logger::showLogLevel();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("> Logger::llogLevel: | FATAL | XERROR\n"), std::string::npos) << out;
}

TEST(Logger, EightThreadsComeOutNumberedInOrder)
{
    RecordingAppender rec;
    startWith(&rec);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                logDebug("user:$ $", t, i);
        });
    }
    // All threads must have finished logging before quit, because records that come later are
    // dropped.
    for (auto& th : threads)
        th.join();
    Logger::quit();

    const auto lines = rec.snapshot();
    const int n = headerCount(lines);
    ASSERT_EQ(static_cast<int>(lines.size()), n + kThreads * kPerThread);
    // The index each thread's next record must have. Records of different threads may mix freely,
    // but those of one thread keep their order.
    std::vector<int> next(kThreads, 0);
    // Zero means that no record of this thread has been seen yet; the first one sets the id the
    // others are compared with.
    std::vector<unsigned int> threadIds(kThreads, 0);
    for (size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k].number, static_cast<unsigned int>(k)) << "appender order equals number order";
        // Header lines take part in the number check above only, as their text has no thread and
        // index to parse.
        if (static_cast<int>(k) < n)
            continue;
        // Cuts off "user:", so "user:3 17" becomes the parts 3 and 17: thread 3, its record 17.
        const QStringList parts = lines[k].text.mid(5).split(' ');
        ASSERT_EQ(parts.size(), 2) << lines[k].text.toStdString();
        const int t = parts[0].toInt();
        ASSERT_EQ(parts[1].toInt(), next[static_cast<size_t>(t)]) << "per-thread order";
        ++next[static_cast<size_t>(t)];
        if (threadIds[static_cast<size_t>(t)] == 0)
            threadIds[static_cast<size_t>(t)] = lines[k].threadID;
        EXPECT_EQ(lines[k].threadID, threadIds[static_cast<size_t>(t)]);
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[static_cast<size_t>(t)], kPerThread);
}

namespace {

// Delays each record by 2 ms so that the queue is still filled when quit is called. With a fast
// appender the test could pass although quit does not wait.
class SlowAppender : public RecordingAppender
{
public:
    void append(LogMessage* msg) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RecordingAppender::append(msg);
    }
};

} // namespace

TEST(Logger, QuitDrainsTheQueueAndDropsLaterRecords)
{
    SlowAppender rec;
    startWith(&rec);
    // 120 ms of appending against quit's bounded wait of 1.2 s: room for a loaded machine's sleeps
    constexpr int kRecords = 60;
    for (int i = 0; i < kRecords; ++i)
        logInfo("user:$", i);
    // Has to return only after the queue is written. The second call further down finds nothing to
    // do and must add no line.
    Logger::quit();
    const size_t afterQuit = rec.snapshot().size();

    logInfo("user:after quit");
    logError("user:after quit $", 2);
    Logger::quit();
    // Running means started, not accepting records: the flag stays set although records are now
    // dropped.
    EXPECT_TRUE(Logger::isRunning());

    const auto lines = rec.snapshot();
    EXPECT_EQ(lines.size(), afterQuit);
    const int n = headerCount(lines);
    ASSERT_EQ(static_cast<int>(lines.size()), n + kRecords);
    EXPECT_EQ(lines.back().text, QString("user:%1").arg(kRecords - 1));
    EXPECT_EQ(indexOf(lines, "user:after quit"), -1);
}

TEST(Logger, PausedConsumerHoldsBack)
{
    RecordingAppender rec;
    startWith(&rec);
    // Set before the record is logged; otherwise the consumer could pass it on before the pause
    // takes effect.
    Logger::atomicPause = true;
    logInfo("user:held");
    // the consumer has taken the record and holds it back
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waiting for the consumer's signal gives the next check its meaning: without it the record
    // might be missing just because it had not been taken from the queue yet.
    while (!Logger::isHoldingBack() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(Logger::isHoldingBack());
    EXPECT_EQ(indexOf(rec.snapshot(), "user:held"), -1);
    // Released before quit, so that the held record can be written while the queue is drained.
    Logger::atomicPause = false;
    Logger::quit();
    EXPECT_GE(indexOf(rec.snapshot(), "user:held"), 0);
}

TEST(Logger, FirstRecordsOfARunStayAlive)
{
    RecordingAppender rec;
    // Makes the appender keep the raw record pointers, which is what allows reading the records
    // again after they were processed.
    rec.keepPointers = true;
    startWith(&rec);
    EXPECT_FALSE(Logger::atomicFlagDeleteMessage);
    for (int i = 0; i < 600; ++i)
        logDebug("user:$", i);
    Logger::quit();

    EXPECT_TRUE(Logger::atomicFlagDeleteMessage);
    // The records with the numbers 0 to 500 survive the run, which makes 501. Header lines count
    // among them, so 600 user records are enough to go past this range and turn the delete flag
    // on.
    ASSERT_GE(rec.pointers.size(), 501u);
    // the sanitizer build reports a use after free should any of these be gone
    for (size_t i = 0; i < 501; ++i)
        EXPECT_EQ(rec.pointers[i]->getNumber(), static_cast<unsigned int>(i));
    EXPECT_EQ(rec.pointers[500]->toString(), rec.snapshot()[500].text);
}

TEST(Logger, LogMemAttachesCopyOrTakesBlock)
{
    RecordingAppender rec;
    startWith(&rec);
    XMemFile kept(QByteArray("abcdef"));
    // With true the block is copied and the source keeps its 6 bytes; with false the record takes
    // the block over and the source is left with length 0.
    Logger::logMemError(kept, true, "user:copy");
    EXPECT_EQ(kept.length(), 6u);
    XMemFile moved(QByteArray("xyz"));
    Logger::logMemState(moved, false, "user:move");
    EXPECT_EQ(moved.length(), 0u);
    Logger::quit();

    const auto lines = rec.snapshot();
    const int c = indexOf(lines, "user:copy");
    const int m = indexOf(lines, "user:move");
    ASSERT_GE(c, 0);
    ASSERT_GE(m, 0);
    EXPECT_TRUE(lines[static_cast<size_t>(c)].attachment);
    EXPECT_EQ(lines[static_cast<size_t>(c)].level, 0x640004u);
    EXPECT_TRUE(lines[static_cast<size_t>(m)].attachment);
    EXPECT_EQ(lines[static_cast<size_t>(m)].level, 0x640800u);
}

TEST(Logger, PrintfDebugIsCutAtTheBuffer)
{
    RecordingAppender rec;
    startWith(&rec);
    Logger::debug("user:%d-%s", 42, "x");
    // Longer than the buffer, so the text must be cut instead of written past the end.
    const std::string longText(5000, 'z');
    Logger::debug(3, "%s", longText.c_str());
    Logger::quit();

    const auto lines = rec.snapshot();
    const int first = indexOf(lines, "user:42-x");
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[static_cast<size_t>(first)].level, 0x640020u);
    const QString cut = lines[static_cast<size_t>(first) + 1].text;
    // A buffer of 4096 bytes less the terminating zero. The three blanks of indent are part of the
    // text: 3 blanks and 4092 letters make 4095.
    EXPECT_EQ(cut.size(), 4095);
    EXPECT_TRUE(cut.startsWith("   zzz"));
    // The indent is already inside the text, so it is not stored a second time as the record's
    // space.
    EXPECT_EQ(lines[static_cast<size_t>(first) + 1].space, 0u);
}

TEST(Logger, MemoryAppenderAfterDrain)
{
    auto* memory = new AppenderLimitMemory(10, 1000, 10);
    startWith(memory);
    for (int i = 0; i < 30; ++i)
        logDebug("user:$", i);
    // Called without quit, straight after logging. The last record is expected in the list anyway,
    // so the queue has to be written out before the list is read.
    AppenderLimitMemory* found = Logger::getLogger().getAppenderLimitMemory();
    ASSERT_EQ(found, memory);
    const auto& list = found->getLogMessages();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.last()->toString(), "user:29");
    Logger::quit();
    // Taken out of the logger before the delete, or the logger would keep a dangling pointer.
    Logger::getLogger().removeAppender(memory);
    delete memory;
}

TEST(Logger, AppenderListQueries)
{
    RecordingAppender rec;
    startWith(&rec);
    Logger& logger = Logger::getLogger();
    EXPECT_FALSE(logger.hasAppenderConsole());
    EXPECT_FALSE(logger.hasAppenderFile());
    EXPECT_FALSE(logger.hasAppenderGUI());
    EXPECT_EQ(logger.getAppenderGUI(), nullptr);
    EXPECT_FALSE(logger.IsConsoleAppenderEnabled());
    EXPECT_TRUE(logger.removeAppender(&rec));
    // The second removal finds nothing and reports false instead of failing.
    EXPECT_FALSE(logger.removeAppender(&rec));
    // With no appender left the record goes nowhere, and quit still has to finish.
    logInfo("user:nobody");
    Logger::quit();
    EXPECT_EQ(indexOf(rec.snapshot(), "user:nobody"), -1);
}

namespace {

// Counts its living objects to show whether the logger frees a record. The destructor can be
// marked override only because the base destructor is virtual, so a delete through a base pointer
// lowers the count too.
class CountedRecord : public LogMessageString
{
public:
    // Atomic because a record may be created on one thread and destroyed on another.
    static std::atomic<int> alive;
    explicit CountedRecord(const QString& text) : LogMessageString(text) { ++alive; }
    ~CountedRecord() override { --alive; }
};
std::atomic<int> CountedRecord::alive{0};

} // namespace

TEST(Logger, RecordsAfterQuitAreDeleted)
{
    RecordingAppender rec;
    startWith(&rec);
    for (int i = 0; i < 600; ++i) // past the records kept alive
        logDebug("user:$", i);
    Logger::quit();
    ASSERT_TRUE(Logger::atomicFlagDeleteMessage);
    // Ownership passes to the logger with the call, even when the record is dropped. The count is
    // read without waiting, so the delete has to happen within log itself.
    Logger::log(new CountedRecord("user:late"), 0x4, 0);
    Logger::log(new CountedRecord("user:late2"), 0x20, 0);
    EXPECT_EQ(CountedRecord::alive.load(), 0);
}

TEST(Logger, RecordsOfAStoppedLoggerAreDeleted)
{
    // The first half needs a logger that has not been started yet; after a start, even one
    // followed by quit, this would be false.
    ASSERT_FALSE(Logger::isRunning());
    Logger::log(new CountedRecord("dropped"), 0x4, 0);
    EXPECT_EQ(CountedRecord::alive.load(), 0);
    RecordingAppender rec;
    // Only the bit 0x4 is let through, so the 0x20 record is rejected by the mask and must be
    // freed at once, just as before the start.
    startWith(&rec, 0x4);
    Logger::log(new CountedRecord("masked"), 0x20, 0);
    EXPECT_EQ(CountedRecord::alive.load(), 0);
    Logger::quit();
}
