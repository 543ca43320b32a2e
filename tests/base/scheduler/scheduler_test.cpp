/*
 * Exercises the scheduler from period names and calendar fields up to its running thread, which
 * calls an action when the watched field changes. The recording action is filled on that thread
 * while the test polls it, so access goes through a mutex. Log texts are caught by an appender
 * handed to the logger between Logger::ini() and Logger::quit(). Actions and appenders are local
 * objects passed by address, so the scheduler is joined and the logger ended before they go out of
 * scope.
 */
#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/ThreadTools.h>
#include <orv/XCalendarUTC.h>
#include <orv/XScheduler.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace orv;

namespace {

class RecordingAction : public XSchedulerAction
{
public:
    struct Call
    {
        SCHEDULE period;
        int second;
        // Lets the test tell that the call came from a thread other than its own.
        unsigned int thread;
    };

    void schedule(SCHEDULE period, const XCalendarUTC& now) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back({period, now.sec(), getCurrentThreadID()});
    }

    // Hands out a copy made under the lock, so the caller can walk through it while further calls
    // are being recorded.
    std::vector<Call> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

private:
    std::mutex mutex;
    std::vector<Call> calls;
};

// Polls every 10 ms until the condition holds or the time is up. The last check after the loop
// decides the result, so the condition is evaluated repeatedly and must bear that.
template <typename F>
bool waitFor(F done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class TextAppender : public Appender
{
public:
    void append(LogMessage* msg) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        texts.append(msg->toString());
    }
    // Compares whole messages, not parts of them: a text matches only an entry equal to it.
    bool contains(const QString& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts.contains(text);
    }
    int count(const QString& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts.count(text);
    }

private:
    std::mutex mutex;
    QStringList texts;
};

} // namespace

TEST(XScheduler, PeriodNames)
{
    struct
    {
        const char* text;
        SCHEDULE period;
    } const cases[] = {
        {"second", SCHEDULE_SECOND}, {"minute", SCHEDULE_MINUTE}, {"hour", SCHEDULE_HOUR},   {"day", SCHEDULE_DAY},
        {"month", SCHEDULE_MONTH},   {"year", SCHEDULE_YEAR},     {"Minute", SCHEDULE_NONE}, {"week", SCHEDULE_NONE},
        {"", SCHEDULE_NONE},         {" second", SCHEDULE_NONE},
    };
    // Names match exactly: a capital letter or a leading blank already gives SCHEDULE_NONE.
    for (const auto& c : cases)
        EXPECT_EQ(XScheduler::fromString(c.text), c.period) << c.text;
}

TEST(XScheduler, UnknownPeriodNameIsLogged)
{
    TextAppender rec;
    QList<Appender*> list{&rec};
    ASSERT_TRUE(Logger::ini(CommandLine(), &list));
    XScheduler::fromString("Minute");
    Logger::quit();
    EXPECT_TRUE(rec.contains("XScheduler::from_String_old, don't know 'Minute'"));
}

TEST(XScheduler, WatchedCalendarField)
{
    XCalendarUTC cal;
    cal.setYear(2022);
    cal.setMonth(9);
    cal.setDay(25);
    cal.setHour(17);
    cal.setMinute(15);
    cal.setSeconds(53);
    // Indexed by the numeric SCHEDULE value: 1 is the year, 3 the day (25), 6 the second (53). 0
    // and 7 watch no field and give -1. The values all differ, so a mixed-up field shows.
    const int expected[] = {-1, 2022, 9, 25, 17, 15, 53, -1};
    for (int p = 0; p <= 7; ++p)
        EXPECT_EQ(XScheduler::watchedValue(static_cast<SCHEDULE>(p), cal), expected[p]) << p;
}

TEST(XScheduler, SecondPeriodCallsActionAtEachNewSecond)
{
    RecordingAction action;
    XScheduler scheduler;
    EXPECT_EQ(scheduler.schedule.load(), SCHEDULE_SECOND);
    scheduler.setSchedAction(&action);
    scheduler.start();
    // Two calls are the least that allows neighbours to be compared.
    ASSERT_TRUE(waitFor([&action] { return action.snapshot().size() >= 2; }, 30000));
    scheduler.stopJoin();
    EXPECT_FALSE(scheduler.isRunning());

    const auto calls = action.snapshot();
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].period, SCHEDULE_SECOND);
        EXPECT_NE(calls[i].thread, getCurrentThreadID());
        if (i > 0) {
            // Tests for a change, not for an increase, because second 59 is followed by 0.
            EXPECT_NE(calls[i].second, calls[i - 1].second);
        }
    }
}

TEST(XScheduler, NoPeriodNeverCallsAction)
{
    RecordingAction action;
    XScheduler scheduler;
    scheduler.schedule = SCHEDULE_NONE;
    TextAppender rec;
    QList<Appender*> list{&rec};
    ASSERT_TRUE(Logger::ini(CommandLine(), &list));
    scheduler.setSchedAction(&action);
    scheduler.start();
    // the loop goes round once more after the second changed, when a period would have fired
    const auto secondNow = [] {
        XCalendarUTC now;
        now.fromNow();
        return now.sec();
    };
    const int second = secondNow();
    EXPECT_TRUE(waitFor([&] { return secondNow() != second; }, 60000));
    const QString round = QStringLiteral("XScheduler::run - wrong place here,2 !");
    // Counted after the second has changed. One message more than this shows that the loop came
    // round again since then, so the silence of the action means something.
    const int rounds = rec.count(round);
    EXPECT_TRUE(waitFor([&] { return rec.count(round) > rounds; }, 60000));
    scheduler.stopJoin();
    Logger::quit();
    EXPECT_TRUE(action.snapshot().empty());
}

TEST(XScheduler, MissingActionIsLogged)
{
    TextAppender rec;
    QList<Appender*> list{&rec};
    ASSERT_TRUE(Logger::ini(CommandLine(), &list));
    // No action is set, which is the case under test.
    XScheduler scheduler;
    scheduler.start();
    EXPECT_TRUE(waitFor([&rec] { return rec.contains("XScheduler::run, schedAction == nullptr"); }, 30000));
    // Joining comes before Logger::quit(), so the message the thread writes on leaving still
    // reaches the appender.
    scheduler.stopJoin();
    Logger::quit();
    EXPECT_TRUE(rec.contains("XScheduler::run"));
    EXPECT_TRUE(rec.contains("XScheduler::~run"));
}
