/*
 * Checks a UTC calendar by reading its fields, by formatting it down to a chosen period and by
 * comparing it with the system clock. One helper supplies a fixed instant, so the expected texts
 * are plain literals.
 */
#include <orv/XCalendarUTC.h>

#include <gtest/gtest.h>

#include <chrono>

using orv::XCalendarUTC;

namespace {

XCalendarUTC sample() // 2022-09-25 17:15:53 UTC
{
    XCalendarUTC c;
    c.fromSecondsSinceEpoch(1664126153);
    return c;
}

} // namespace

TEST(XCalendarUTC, FieldsOfUtcSeconds)
{
    const XCalendarUTC c = sample();
    EXPECT_EQ(c.year(), 2022);
    EXPECT_EQ(c.month(), 9);
    EXPECT_EQ(c.day(), 25);
    EXPECT_EQ(c.hour(), 17);
    EXPECT_EQ(c.minute(), 15);
    EXPECT_EQ(c.sec(), 53);
    // This form pads nothing, so September is 9, while asString writes it as 09.
    EXPECT_EQ(c.toString(), QString("2022/9/25, 17:15,53"));
}

TEST(XCalendarUTC, StampsDownToThePeriod)
{
    const XCalendarUTC c = sample();
    struct Case
    {
        // Held as int so that values without a named period fit in the same table; 7 and -1 give
        // an empty text.
        int period;
        const char* expected;
    } cases[] = {
        {orv::SCHEDULE_YEAR, "2022"},
        {orv::SCHEDULE_MONTH, "2022_09"},
        {orv::SCHEDULE_DAY, "2022_09_25"},
        {orv::SCHEDULE_HOUR, "2022_09_25___17"},
        {orv::SCHEDULE_MINUTE, "2022_09_25___17_15"},
        {orv::SCHEDULE_SECOND, "2022_09_25___17_15_53"},
        {7, ""},
        {-1, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.asString(static_cast<orv::SCHEDULE>(k.period)), QString(k.expected)) << "period " << k.period;
}

TEST(XCalendarUTC, PeriodNoneWritesTheWarningLine)
{
    const XCalendarUTC c = sample();
    // The capture spans both calls, yet the warning may appear just once: an unknown period such
    // as 9 returns empty text silently.
    testing::internal::CaptureStdout();
    const QString none = c.asString(orv::SCHEDULE_NONE);
    const QString other = c.asString(static_cast<orv::SCHEDULE>(9));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(out, "XScheduler::run - wrong place here !\n");
}

TEST(XCalendarUTC, SettersAndCopies)
{
    XCalendarUTC c;
    // A fresh calendar reads January 1900, with months counted from 1.
    EXPECT_EQ(c.year(), 1900);
    EXPECT_EQ(c.month(), 1);
    c.setYear(2024);
    c.setMonth(2);
    // Valid because 2024 is a leap year.
    c.setDay(29);
    c.setHour(3);
    c.setMinute(4);
    c.setSeconds(5);
    EXPECT_EQ(c.asString(orv::SCHEDULE_SECOND), QString("2024_02_29___03_04_05"));

    XCalendarUTC copy(c);
    XCalendarUTC assigned;
    assigned = c;
    // Changing the source after copying shows that the copies hold their own values.
    c.setYear(1999);
    EXPECT_EQ(copy.year(), 2024);
    EXPECT_EQ(assigned.year(), 2024);
}

TEST(XCalendarUTC, FromNowIsCurrentUtc)
{
    using namespace std::chrono;
    const long long secs = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    XCalendarUTC now;
    now.fromNow();
    XCalendarUTC ref;
    ref.fromSecondsSinceEpoch(secs);
    // equal unless a second boundary fell in between
    const int diff =
        (now.hour() * 3600 + now.minute() * 60 + now.sec()) - (ref.hour() * 3600 + ref.minute() * 60 + ref.sec());
    // Only seconds of the day are compared. Across midnight they go from 86399 to 0, which gives
    // -86399 instead of 1.
    EXPECT_TRUE(diff == 0 || diff == 1 || diff == -86399) << diff;
    EXPECT_GE(now.year(), 2024);
}
