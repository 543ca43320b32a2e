/*
 * Takes a stopwatch through its states: reset, started, stopped and started again. Its time stamps
 * are compared with the wall clock and its intervals with the steady clock. An interval runs from
 * the latest start to the stop, and the total adds up the intervals that were stopped.
 */
#include <orv/TimeTools.h>
#include <orv/XStopwatch.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using orv::XStopwatch;

TEST(XStopwatch, FreshAndReset)
{
    XStopwatch w;
    // A reset watch is neither started nor stopped, and its text forms name the state instead of
    // showing a time.
    EXPECT_TRUE(w.isReset());
    EXPECT_FALSE(w.isStarted());
    EXPECT_FALSE(w.isStopped());
    EXPECT_EQ(w.toString(), QString("XStopwatch-RESET"));
    EXPECT_EQ(w.toStringMicroseconds(true), QString("XStopwatch-RESET"));
    EXPECT_EQ(w.asStringDeltaSecond(), QString("0,000.000"));

    w.start();
    w.stop();
    EXPECT_FALSE(w.isReset());
    w.reset();
    EXPECT_TRUE(w.isReset());
    // reset also clears the first start time, which a mere second start would keep.
    EXPECT_EQ(w.getTimeFirst(), 0ULL);
}

TEST(XStopwatch, StopWithoutStartChangesNothing)
{
    XStopwatch w;
    // A stop with no start before it is ignored, so the watch stays reset and the deltas read 0
    // instead of the time since some zero stamp.
    w.stop();
    EXPECT_FALSE(w.isStopped());
    EXPECT_TRUE(w.isReset());
    EXPECT_EQ(w.delta_now_microSeconds(), 0ULL);
    EXPECT_EQ(w.delta_now_milliSeconds(), 0ULL);
}

TEST(XStopwatch, TimeStampsAreWallClock)
{
    // Wall-clock readings around start and stop enclose both stamps. After a single start, the
    // first and the latest start time are the same.
    const unsigned long long before = orv::getMicroseconds();
    XStopwatch w;
    w.start();
    w.stop();
    const unsigned long long after = orv::getMicroseconds();
    EXPECT_GE(w.getTimeStart(), before);
    EXPECT_LE(w.getTimeStop(), after);
    EXPECT_EQ(w.getTimeFirst(), w.getTimeStart());
}

TEST(XStopwatch, SecondStartMeasuresFromItself)
{
    XStopwatch w;
    w.start();
    const unsigned long long first = w.getTimeFirst();
    orv::xSleep(30);
    // Read after the sleep and outside start and stop, so the difference of the two steady
    // readings is an upper bound for the interval.
    const unsigned long long before = orv::getMicrosecondsSteady();
    w.start();
    w.stop();
    const unsigned long long after = orv::getMicrosecondsSteady();
    EXPECT_EQ(w.getTimeFirst(), first);
    EXPECT_GE(w.getTimeStart(), first);
    // the 30 ms before the second start are not counted: the interval lies within the second
    // start's and stop's own, however long a busy machine makes that
    EXPECT_LE(w.elapsed_time_microSeconds(), after - before);
    // There was one stop, so the total holds one interval; the start that was never stopped adds
    // nothing.
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), w.elapsed_time_microSeconds());
}

TEST(XStopwatch, IntervalsAddUpInTheTotal)
{
    XStopwatch w;
    w.start();
    orv::xSleep(5);
    w.stop();
    // Has to be saved before the next start, because the watch reports only its latest interval.
    const unsigned long long firstInterval = w.elapsed_time_microSeconds();
    EXPECT_GE(firstInterval, 5000ULL);
    w.start();
    orv::xSleep(5);
    w.stop();
    EXPECT_GE(w.elapsed_time_microSeconds(), 5000ULL);
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), firstInterval + w.elapsed_time_microSeconds());
    // The total is divided once, after summing. Two intervals of 5600 microseconds give 11200 /
    // 1000 = 11 ms, where adding the truncated 5 + 5 would give 10.
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), w.elapsed_time_microSeconds_total() / 1000);
    EXPECT_EQ(w.elapsed_time_milliSeconds(), w.elapsed_time_microSeconds() / 1000);
}

TEST(XStopwatch, RestartedAndNotStoppedReportsNoStaleInterval)
{
    XStopwatch w;
    w.start();
    w.stop();
    w.start(); // last start is now after last stop
    // Subtracting the later start from the earlier stop would wrap to a huge unsigned number,
    // which the limit of one second would catch.
    EXPECT_LT(w.elapsed_time_microSeconds(), 1000000ULL);
}

TEST(XStopwatch, TextForms)
{
    XStopwatch w;
    w.start();
    EXPECT_TRUE(w.toString().startsWith("XStopwatch-started, not stopped, delta now:")) << w.toString().toStdString();
    EXPECT_TRUE(w.toString().endsWith(" ms"));
    EXPECT_TRUE(QRegularExpression("^XStopwatch-started, not stopped, delta now:\\d+,\\d{3}\\.\\d{3} sec$")
                    .match(w.toStringMicroseconds())
                    .hasMatch())
        << w.toStringMicroseconds().toStdString();
    w.stop();
    // Passing true selects the short form with a single delta; the default adds the total.
    EXPECT_TRUE(QRegularExpression("^delta:[0-9.]+ ms$").match(w.toString(true)).hasMatch());
    EXPECT_TRUE(QRegularExpression("^elapsed:[0-9.]+ ms, total elapsed:[0-9.]+ ms$").match(w.toString()).hasMatch())
        << w.toString().toStdString();
    EXPECT_TRUE(QRegularExpression("^delta:\\d+,\\d{3}\\.\\d{3} sec$").match(w.toStringMicroseconds(true)).hasMatch());
    EXPECT_TRUE(QRegularExpression("^elapsed:\\d+,\\d{3}\\.\\d{3} sec, total elapsed:\\d+,\\d{3}\\.\\d{3} sec$")
                    .match(w.toStringMicroseconds(false))
                    .hasMatch());
}

TEST(XStopwatch, CopyTakesAllValues)
{
    // Stopped before it is copied, so the values are fixed; a running watch could read differently
    // from one call to the next.
    XStopwatch w;
    w.start();
    orv::xSleep(2);
    w.stop();
    XStopwatch c(w);
    XStopwatch a;
    a = w;
    for (const XStopwatch* x : {&c, &a}) {
        EXPECT_EQ(x->getTimeFirst(), w.getTimeFirst());
        EXPECT_EQ(x->getTimeStart(), w.getTimeStart());
        EXPECT_EQ(x->getTimeStop(), w.getTimeStop());
        EXPECT_EQ(x->elapsed_time_microSeconds(), w.elapsed_time_microSeconds());
        EXPECT_EQ(x->elapsed_time_microSeconds_total(), w.elapsed_time_microSeconds_total());
    }
}

TEST(XStopwatch, RunningReadingNeverExceedsTheStoppedInterval)
{
    // reading the running watch in milliseconds must not round up against the final result
    for (int i = 0; i < 300; ++i) {
        XStopwatch w;
        w.start();
        orv::xSleep(1);
        // Both values have to be cut the same way. With 1900 microseconds running and 1950 at the
        // stop, cutting gives 1 and 1, while rounding the first up to 2 would exceed the result.
        // Many rounds make the fraction vary.
        const unsigned long long running = w.delta_now_milliSeconds();
        w.stop();
        ASSERT_LE(running, w.elapsed_time_milliSeconds()) << "round " << i;
    }
}
