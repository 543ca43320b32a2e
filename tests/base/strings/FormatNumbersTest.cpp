/*
 * Pins down the exact text of the number formatters with tables of inputs and expected strings,
 * and a failing row prints its input. The separators are fixed: a dot between thousands, a comma
 * before fractions in times and percentages, a point in byte sizes and floats. Most of the rows
 * sit at places where rounding, a sign or a limit changes the outcome.
 */
#include <orv/StringTools.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace orv;

// The two ends of the range are included because LLONG_MIN has no positive counterpart: code that
// negates first and then groups would overflow.
TEST(FormatNumbers, Format1000Groups)
{
    struct Case
    {
        long long v;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {100000, "100.000"},
        {1000000, "1.000.000"},
        {1234567, "1.234.567"},
        {-1000, "-1.000"},
        {-123456, "-123.456"},
        {-12, "-12"},
        {LLONG_MAX, "9.223.372.036.854.775.807"},
        {LLONG_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format1000(c.v), QString(c.expected)) << c.v;
}

// A larger unit starts only above its limit, not at it: 1e6 bytes stay "1000.00 KB" and 1048576
// stay "1024.00 KiB", while one byte more gives "1.00 MiB". The units run from KB to GB, so 500 is
// "0.50 KB" and 2.5e12 is "2500.00 GB".
TEST(FormatNumbers, BytesStrictThresholds)
{
    struct Case
    {
        double bytes;
        const char* dec;
        const char* bin;
    } cases[] = {
        {0, "0.00 KB", "0.00 KiB"},
        {500, "0.50 KB", "0.49 KiB"},
        {512, "0.51 KB", "0.50 KiB"},
        {1e6, "1000.00 KB", "976.56 KiB"},
        {1500000, "1.50 MB", "1.43 MiB"},
        {1048576, "1.05 MB", "1024.00 KiB"},
        {1048577, "1.05 MB", "1.00 MiB"},
        {1e9, "1000.00 MB", "953.67 MiB"},
        {1e9 + 1, "1.00 GB", "953.67 MiB"},
        {1073741824.0, "1.07 GB", "1024.00 MiB"},
        {3.0 * 1073741824.0, "3.22 GB", "3.00 GiB"},
        {2.5e12, "2500.00 GB", "2328.31 GiB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatBytes(c.bytes), QString(c.dec)) << c.bytes;
        EXPECT_EQ(formatBytesMiB(c.bytes), QString(c.bin)) << c.bytes;
    }
}

// The sign counts towards the width: -42 in width 5 becomes "-0042", with three digits of zeros
// fewer than a sixth place would need. A number longer than the width is never cut.
TEST(FormatNumbers, FillZeroWidthIsAMinimum)
{
    struct Case
    {
        unsigned int width;
        long long v;
        const char* expected;
    } cases[] = {
        {6, 42, "000042"},
        {5, -42, "-0042"},
        {0, 42, "42"},
        {3, 12345, "12345"},
        {12, 5000000000LL, "005000000000"},
        {1, 0, "0"},
        {0, LLONG_MIN, "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFillZero(c.width, c.v), QString(c.expected)) << c.width << " " << c.v;
    EXPECT_TRUE(formatFillZeroExt(6, 42).isEmpty());
    EXPECT_TRUE(getOSVersion().isEmpty());
}

TEST(FormatNumbers, FloatForms)
{
    struct Case
    {
        float f;
        const char* expected;
    } cases[] = {
        {1.5f, "+1.50"},    {-1.5f, "-1.50"},  {0.0f, "+0.00"},
        {-0.004f, "-0.00"}, {-0.0f, "+-0.00"}, {123.456f, "+123.46"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.f), QString(c.expected)) << c.f;
    EXPECT_EQ(formatFloat(std::numeric_limits<float>::quiet_NaN()), QString("nan"));

    // The precision counts significant digits, not decimals: 3.14159 with 3 gives "3.14", and 1500
    // with 2 no longer fits plain notation and becomes "1.5e+03". Trailing zeros are dropped.
    // -7.25 lies exactly halfway and goes to the even digit, "-7.2".
    struct DCase
    {
        double v;
        int precision;
        const char* expected;
    } dcases[] = {
        {3.14159, 3, "3.14"},      {1500, 2, "1.5e+03"}, {100, 6, "100"},    {2.5, 6, "2.5"},
        {0.0001234, 2, "0.00012"}, {1e-5, 3, "1e-05"},   {-7.25, 2, "-7.2"},
    };
    for (const DCase& c : dcases)
        EXPECT_EQ(formatFloatAsDouble(c.v, c.precision), QString(c.expected)) << c.v << " " << c.precision;
}

// The comma follows the seconds and the dot parts milliseconds from microseconds: 1234567 is 1 s,
// 234 ms and 567 us. Seconds are not turned into minutes, so 61001000 reads "61,001.000".
TEST(FormatNumbers, SecondsFromMicroAndMilliseconds)
{
    struct Case
    {
        unsigned long long us;
        const char* expected;
    } cases[] = {
        {0, "0,000.000"},       {42, "0,000.042"},        {999999, "0,999.999"},
        {1234567, "1,234.567"}, {61001000, "61,001.000"}, {3600000000ULL, "3600,000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMicrosecond_as_Sec(c.us), QString(c.expected)) << c.us;
    EXPECT_EQ(formatMillisecond_as_Sec(1500), QString("1,500.000"));
    EXPECT_EQ(formatMillisecond_as_Sec(61001), QString("61,001.000"));
    EXPECT_EQ(formatMillisecond_as_Sec(0), QString("0,000.000"));
}

// The whole part has at least two digits, and rounding may carry into it: 12.9996 with 3 becomes
// "13,000" and 9.96 with 1 becomes "10,0". With precision 0 the comma stays, as in "07,".
TEST(FormatNumbers, PercentRoundingAndPadding)
{
    struct Case
    {
        double v;
        unsigned int precision;
        const char* expected;
    } cases[] = {
        {12.3456, 3, "12,346"},       {5.5, 2, "05,50"}, {7.2, 0, "07,"},  {12.9996, 3, "13,000"},
        {99.9996, 3, "100,000"},      {9.96, 1, "10,0"}, {0, 3, "00,000"}, {100, 1, "100,0"},
        {50, 9, "50,000000"}, // precision capped at 6
        {1.23456789, 7, "01,234568"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPercent(c.v, c.precision), QString(c.expected)) << c.v << " " << c.precision;
}

// Zero counts as having no digits, and a minus sign is not counted. The last rows need the signed
// and the unsigned 64-bit range: LLONG_MIN has 19 digits, ULLONG_MAX 20.
TEST(FormatNumbers, CountDigits)
{
    EXPECT_EQ(countDigits(0), 0u);
    EXPECT_EQ(countDigits(9), 1u);
    EXPECT_EQ(countDigits(10), 2u);
    EXPECT_EQ(countDigits(-100), 3u);
    EXPECT_EQ(countDigits(LLONG_MIN), 19u);
    EXPECT_EQ(countDigits(ULLONG_MAX), 20u);
    EXPECT_EQ(countDigits(1000000000u), 10u);
}

TEST(FormatNumbers, PointerString)
{
    // Lower-case hex without leading zeros; null is written like any other address.
    EXPECT_EQ(pointerString(nullptr), QString("0x0"));
    EXPECT_EQ(pointerString(reinterpret_cast<const void*>(0x1234abcdULL)), QString("0x1234abcd"));
}

TEST(FormatNumbers, PrfFormatsInTheCLocale)
{
    // %05.1f fills to five characters including the point: 2.25 is a tie, rounds to 2.2 and
    // becomes "002.2".
    EXPECT_EQ(prf("%d-%s-%05.1f", 5, "ab", 2.25), QString("5-ab-002.2"));
    EXPECT_EQ(prf("%s", "\xc3\xa4"), QString::fromUtf8("\xc3\xa4")); // bytes read as UTF-8
    EXPECT_EQ(prf("plain"), QString("plain"));
    const char* none = nullptr;
    // A null format yields a marker text instead of being read.
    EXPECT_EQ(prf(none), QString("<<<prf,nullpointer>>>"));

    // output longer than the classic 4096-byte room is kept whole
    const std::string big(5000, 'x');
    EXPECT_EQ(prf("%s!", big.c_str()).size(), 5001);

    // a format of 4096 characters or more is refused
    const std::string longFormat(4096, 'y');
    EXPECT_TRUE(prf(longFormat.c_str(), 0).isEmpty());
    // The longest format still accepted; the limit concerns the format, while the output may be
    // longer, as shown above.
    const std::string okFormat(4095, 'y');
    EXPECT_EQ(prf(okFormat.c_str(), 0).size(), 4095);
}
