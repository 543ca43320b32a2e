/*
 * Checks a time value that is built from microseconds and read back as ticks, milliseconds,
 * calendar fields, text or stream bytes. One fixed sample with a non-zero fraction serves most of
 * the conversions. Constructed without an argument the value takes the current wall-clock time,
 * while false leaves it at zero.
 */
#include <orv/OrvTime.h>
#include <orv/TimeTools.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <gtest/gtest.h>

using orv::OrvTime;

namespace {

// 2021-03-04 12:34:56 UTC plus 789123 microseconds; the tests run with TZ=UTC.
const unsigned long long SAMPLE_US = 1614861296ULL * 1000000ULL + 789123ULL;

} // namespace

TEST(OrvTime, UnitsFromMicroseconds)
{
    const OrvTime t(1000000ULL);
    // A tick is a tenth of a microsecond, so 1000000 microseconds give 10000000 ticks and 42 give
    // 420.
    EXPECT_EQ(t.getTicks(), 10000000ULL);
    EXPECT_EQ(t.getMicroseconds(), 1000000ULL);
    EXPECT_EQ(t.getMilliseconds(), 1000ULL);
    EXPECT_EQ(t.getRelativeMilliseconds(), 0u);

    const OrvTime s(SAMPLE_US);
    EXPECT_EQ(s.getMilliseconds(), SAMPLE_US / 1000);
    // Only the part within the second, cut and not rounded: 789123 microseconds give 789.
    EXPECT_EQ(s.getRelativeMilliseconds(), 789u);

    EXPECT_EQ(OrvTime(false).getTicks(), 0ULL);
    OrvTime u(false);
    u.fromMircoSeconds(42);
    EXPECT_EQ(u.getTicks(), 420ULL);
}

TEST(OrvTime, NowIsWallClock)
{
    // The two readings enclose the construction, so the value must lie between them.
    const unsigned long long before = orv::getMicroseconds();
    const OrvTime now;
    const unsigned long long after = orv::getMicroseconds();
    EXPECT_GE(now.getMicroseconds(), before);
    EXPECT_LE(now.getMicroseconds(), after);
    // well after 2020-01-01: a steady clock would count from boot
    EXPECT_GT(before, 1577836800ULL * 1000000ULL);
    EXPECT_LT(orv::getMillisecondsWithinSecond(), 1000u);
}

TEST(OrvTime, DataStreamIsBigEndianMicroseconds)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << OrvTime(1000000ULL);
    }
    // Microseconds are streamed, not ticks: 1000000 is 0xf4240, written as eight bytes with the
    // highest first.
    EXPECT_EQ(bytes.toHex(), QByteArray("00000000000f4240"));

    QDataStream in(bytes);
    OrvTime back(false);
    in >> back;
    EXPECT_EQ(back, OrvTime(1000000ULL));

    // a short stream leaves the value alone
    QDataStream truncated(QByteArray::fromHex("0000"));
    // The value needs eight bytes and the stream holds two, so the read fails and 7 remains.
    OrvTime kept(7ULL);
    truncated >> kept;
    EXPECT_EQ(kept.getMicroseconds(), 7ULL);
}

TEST(OrvTime, LocalFieldsOfWholeSeconds)
{
    const OrvTime t(SAMPLE_US);
    EXPECT_EQ(t.tm_year(), 2021);
    EXPECT_EQ(t.tm_month(), 2); // months since January
    EXPECT_EQ(t.tm_day(), 4);
    EXPECT_EQ(t.tm_hour(), 12);
    EXPECT_EQ(t.tm_min(), 34);
    EXPECT_EQ(t.tm_sec(), 56);
    // Counted from 0 on 1 January: 31 + 28 + 3 = 62 for 4 March of a non-leap year.
    EXPECT_EQ(t.tm_yearDay(), 31 + 28 + 3);
}

TEST(OrvTime, TimeStringBits)
{
    const OrvTime t(SAMPLE_US);
    // Bit 0x80 adds milliseconds and bit 0x100 microseconds, and the finer one wins when both are
    // set, as in 0x180. The bits below 0x80 change nothing here, as 0x7f shows.
    struct Case
    {
        unsigned int bits;
        const char* expected;
    } cases[] = {
        {0x0, "12:34:56"},          {0x80, "12:34:56,789"},     {0x100, "12:34:56,789123"},
        {0x180, "12:34:56,789123"}, {0x170, "12:34:56,789123"}, {0x7f, "12:34:56"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.getTimeString(c.bits), QString::fromLatin1(c.expected)) << "bits " << c.bits;

    // leading zeros of the fraction are kept
    EXPECT_EQ(OrvTime(1614861296ULL * 1000000ULL + 5007ULL).getTimeString(0x100), QString("12:34:56,005007"));
    // 5007 microseconds are 5 whole milliseconds, padded to three digits.
    EXPECT_EQ(OrvTime(1614861296ULL * 1000000ULL + 5007ULL).getTimeString(0x80), QString("12:34:56,005"));
}

// The format covers whole seconds only; the second argument decides which fraction is appended
// after a comma.
TEST(OrvTime, StrftimeWithFraction)
{
    const OrvTime t(SAMPLE_US);
    EXPECT_EQ(t.getTheTimeString("%Y/%m/%d %H:%M:%S", OrvTime::FORMAT_SECOND_NONE), QString("2021/03/04 12:34:56"));
    EXPECT_EQ(t.getTheTimeString("%H:%M:%S", OrvTime::FORMAT_SECOND_MILLI), QString("12:34:56,789"));
    EXPECT_EQ(t.getFullTimeStamp("%H:%M:%S", OrvTime::FORMAT_SECOND_MICRO), QString("12:34:56,789123"));
    EXPECT_EQ(t.getTheTimeString("", OrvTime::FORMAT_SECOND_NONE), QString());
}

TEST(OrvTimeDeathTest, NullFormatIsFatal)
{
    const OrvTime t(SAMPLE_US);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // program.
    EXPECT_EXIT(t.getFullTimeStamp(nullptr, OrvTime::FORMAT_SECOND_NONE), testing::ExitedWithCode(1), "");
}

TEST(OrvTime, CopyIsIndependent)
{
    OrvTime a(SAMPLE_US);
    OrvTime b(a);
    OrvTime c(false);
    c = a;
    // Changes the source after both copies were made; at 1 microsecond it now sorts before them.
    a.fromMircoSeconds(1);
    EXPECT_EQ(b.getMicroseconds(), SAMPLE_US);
    EXPECT_EQ(c.getMicroseconds(), SAMPLE_US);
    EXPECT_TRUE(a < b);
    EXPECT_NE(a, b);
}
