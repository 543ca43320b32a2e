/*
 * Checks the free time functions: the time-out rule through a table, and the sleep and the clocks
 * by comparing successive readings.
 */
#include <orv/TimeTools.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Clock, IsTimeoutTable)
{
    struct Case
    {
        // A time-out needs a start other than 0 and more than limit elapsed: 111 - 100 = 11
        // exceeds 10, but 110 - 100 = 10 does not. In the last row start + limit would wrap to 0,
        // so the rule has to hold without that sum.
        unsigned long long start, limit, now;
        bool expected;
    } cases[] = {
        {0, 10, 1000, false},                            // not started
        {0, 0, 0, false},         {100, 10, 110, false}, // exactly the limit is no time-out
        {100, 10, 111, true},     {100, 0, 101, true},
        {100, 10, 100, false},    {100, 10, 50, false}, // a clock that went back is no time-out
        {1, ~0ULL, ~0ULL, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orv::isTimeout(c.start, c.limit, c.now), c.expected) << c.start << " " << c.limit << " " << c.now;
}

TEST(Clock, SteadyClockNeverGoesBack)
{
    unsigned long long last = orv::getMicrosecondsSteady();
    for (int i = 0; i < 1000; ++i) {
        const unsigned long long now = orv::getMicrosecondsSteady();
        ASSERT_GE(now, last);
        last = now;
    }
    // read in a fixed order: the arguments of one call may be evaluated right to left
    const unsigned long long ms = orv::getMillisecondsSteady();
    const unsigned long long us = orv::getMicrosecondsSteady();
    EXPECT_LE(ms, us / 1000);
}

TEST(Clock, SleepLastsAtLeastItsTime)
{
    const unsigned long long t0 = orv::getMicrosecondsSteady();
    orv::xSleep(20);
    // 20 ms are 20000 microseconds. Only the lower bound is checked, as the scheduler may wake the
    // thread late.
    EXPECT_GE(orv::getMicrosecondsSteady() - t0, 20000ULL);
    orv::xSleep(0);
}

TEST(Clock, WallClockUnitsAgree)
{
    const unsigned long long ms = orv::getMilliseconds();
    const unsigned long long us = orv::getMicroseconds();
    EXPECT_LE(ms, us / 1000);
    // The milliseconds are read first and may lag, but by less than a second.
    EXPECT_LT(us / 1000 - ms, 1000ULL);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d,\\d{6}$").match(orv::getTimeString()).hasMatch())
        << orv::getTimeString().toStdString();
}
