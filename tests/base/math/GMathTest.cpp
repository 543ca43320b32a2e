/*
 * Pins down the constants and scalar helpers of the math code, including their answers at the
 * edges: NaN, values outside the domain, equal bounds and integer limits. Constants are compared
 * by bit pattern where a rounded decimal would hide a difference. The dump tests open a LogCapture
 * first, print, and let mathLines remove the INFO header so that line positions are fixed. The
 * last test switches the locale of the whole process and sets it back to "C" at its end.
 */
#include "base/math/MathLogLines.h"

#include <orv/GMath.h>
#include <orv/Matrix2.h>
#include <orv/Matrix4.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>

using orv::GMath;

namespace {

// Copying the bytes is the defined way to see a float's bits; reading it through a pointer of
// another type would break the aliasing rules.
std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

// One row of the table below; the name only serves to tell which constant failed.
struct ConstantCase
{
    const char* name;
    float value;
    std::uint32_t bits;
};

} // namespace

TEST(GMath, FloatConstantsAreBitExact)
{
    // The patterns can be checked by hand: 0x34000000 has the exponent field 104, and 2^(104-127)
    // is 2^-23, the value of EPSILON. MAX_ONE is the next float above 1.0, whose pattern is
    // 0x3F800000.
    const ConstantCase cases[] = {
        {"PI", GMath::PI, 0x40490FDBu},
        {"TWO_PI", GMath::TWO_PI, 0x40C90FDBu},
        {"HALF_PI", GMath::HALF_PI, 0x3FC90FDBu},
        {"RADIANS_TO_DEGREES", GMath::RADIANS_TO_DEGREES, 0x42652EE0u},
        {"DEGREES_TO_RADIANS", GMath::DEGREES_TO_RADIANS, 0x3C8EFA35u},
        {"MIN_FLOAT", GMath::MIN_FLOAT, 0x00800000u},
        {"MAX_FLOAT", GMath::MAX_FLOAT, 0x7F7FFFFFu},
        {"MIN_ONE_ALLOWED", GMath::MIN_ONE_ALLOWED, 0x3F7FFFEFu},
        {"MAX_ONE_ALLOWED", GMath::MAX_ONE_ALLOWED, 0x3F800008u},
        {"EPSILON", GMath::EPSILON, 0x34000000u},
        {"MIN_ONE", GMath::MIN_ONE, 0x3F7FFFFEu},
        {"MAX_ONE", GMath::MAX_ONE, 0x3F800001u},
        {"PHI", GMath::PHI, 0x3FCF1BBDu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitsOf(c.value), c.bits) << c.name;

    EXPECT_EQ(GMath::TWO_PI, 2.0f * GMath::PI);
    EXPECT_EQ(GMath::HALF_PI, GMath::PI / 2.0f);
    EXPECT_EQ(GMath::MIN_FLOAT, std::numeric_limits<float>::min());
    EXPECT_EQ(GMath::MAX_FLOAT, std::numeric_limits<float>::max());
    EXPECT_EQ(GMath::INVERSE_PHI, 1.0f / GMath::PHI);
    EXPECT_NEAR(GMath::INVERSE_PHI, 0.618034f, 1e-6f);
}

TEST(GMath, MachineEpsilonAndIntegerLimits)
{
    // The distance from 1.0 to the next float is 2^-23, to the next double 2^-52.
    EXPECT_EQ(GMath::computeMachineEpsilonFloat(), std::ldexp(1.0f, -23));
    EXPECT_EQ(GMath::computeMachineEpsilonDouble(), std::ldexp(1.0, -52));
    EXPECT_EQ(GMath::EPSILON_DOUBLE, std::numeric_limits<double>::epsilon());

    EXPECT_EQ(GMath::MIN_INT, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(GMath::MAX_INT, std::numeric_limits<std::int32_t>::max());
    // 32-bit limits held in 64 bits
    EXPECT_EQ(GMath::MIN_GLONG, -2147483648LL);
    EXPECT_EQ(GMath::MAX_GLONG, 2147483647LL);
    EXPECT_TRUE(GMath::CHECK_NORMALIZING);
}

TEST(GMath, AcosIsClampedToItsDomain)
{
    struct Case
    {
        float in;
        float out;
    };
    // Input above 1 gives 0 and input below -1 gives PI, so a dot product slightly out of range by
    // rounding still yields an angle. NaN gives PI as well, not NaN.
    const Case cases[] = {
        {1.5f, 0.0f},
        {1.0f, 0.0f},
        {-1.0f, GMath::PI},
        {-3.0f, GMath::PI},
        {std::numeric_limits<float>::quiet_NaN(), GMath::PI},
        {0.0f, GMath::HALF_PI},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GMath::acos(c.in), c.out) << c.in;
}

TEST(GMath, ClampRoundAndInterpolation)
{
    EXPECT_EQ(GMath::clamp(5, 0, 3), 3);
    EXPECT_EQ(GMath::clamp(-1, 0, 3), 0);
    EXPECT_EQ(GMath::clamp(2, 0, 3), 2);
    EXPECT_EQ(GMath::clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(GMath::clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    // Unlike acos, clamp hands a NaN through, so callers cannot count on a result within the
    // bounds.
    EXPECT_TRUE(std::isnan(GMath::clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 3.0f)));

    struct Case
    {
        float v;
        unsigned int digits;
        float expected;
    };
    // Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3. The comparison needs a
    // tolerance because 2.35 has no exact float.
    const Case rounds[] = {
        {2.345f, 2, 2.35f},   {-2.5f, 0, -3.0f},     {2.5f, 0, 3.0f},
        {-2.345f, 2, -2.35f}, {1.23456f, 3, 1.235f}, {0.0f, 4, 0.0f},
    };
    for (const auto& c : rounds)
        EXPECT_NEAR(GMath::round(c.v, c.digits), c.expected, 1e-6f) << c.v << " to " << c.digits;

    // The fraction comes first: 0 + 0.25 * (8 - 0) = 2.
    EXPECT_FLOAT_EQ(GMath::interpolateLinear(0.25f, 0.0f, 8.0f), 2.0f);
    // Here the position 5 within 0 to 10 is mapped to 0 to 100, which gives 50.
    EXPECT_FLOAT_EQ(GMath::interpolateLinear(0.0f, 10.0f, 5.0f, 0.0f, 100.0f), 50.0f);
    // Both source bounds are 1, so the division is by zero. The result is not finite and the
    // caller has to rule this out.
    EXPECT_FALSE(std::isfinite(GMath::interpolateLinear(1.0f, 1.0f, 2.0f, 0.0f, 1.0f)));
    EXPECT_FLOAT_EQ(GMath::goldenRatioMajor(GMath::PHI), 1.0f);
    EXPECT_FLOAT_EQ(GMath::goldenRatioMajor(10.0f) + GMath::goldenRatioMinor(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(GMath::toDegrees(GMath::PI), 180.0f);
    EXPECT_FLOAT_EQ(GMath::toRadians(90.0f), GMath::HALF_PI);
}

TEST(GMath, ValidityAndTolerances)
{
    // For floats valid means greater than zero as well: 0 and -1 fail, and so do the two limit
    // constants themselves.
    EXPECT_FALSE(GMath::isValid(0.0f));
    EXPECT_FALSE(GMath::isValid(-1.0f));
    EXPECT_TRUE(GMath::isValid(1.0f));
    EXPECT_FALSE(GMath::isValid(GMath::MAX_FLOAT));
    EXPECT_FALSE(GMath::isValid(GMath::MIN_FLOAT));

    // Integers follow another rule: negative values are valid and only the limits are rejected.
    // The 64-bit form uses the 32-bit limits too, so 5000000000 is out of range.
    EXPECT_FALSE(GMath::isValid(2147483647));
    EXPECT_FALSE(GMath::isValid(GMath::MIN_INT));
    EXPECT_TRUE(GMath::isValid(2147483646));
    EXPECT_FALSE(GMath::isValid(2147483647LL));
    EXPECT_FALSE(GMath::isValid(5000000000LL));
    EXPECT_TRUE(GMath::isValid(-2147483647LL));

    // bounds are inclusive
    EXPECT_TRUE(GMath::isEqual(1.0f, 1.0f + GMath::EPSILON));
    EXPECT_FALSE(GMath::isEqual(1.0f, 1.0f + 4 * GMath::EPSILON));
    // The difference 0.5 is exact in binary, so this really tests the inclusive bound and not a
    // rounding effect.
    EXPECT_TRUE(GMath::isNearly(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(GMath::isNearly(1.0f, 1.5f, 0.49f));
}

TEST(GMath, ConstantsDumpLines)
{
    LogCapture log;
    GMath::printConstants();
    GMath::printCounting();
    const auto lines = mathLines(log);
    // Printing the constants gives 19 lines and the counting one more, at index 19.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].text, QString("Mathematics constants:"));
    EXPECT_EQ(lines[1].text, QString("  Basics:"));
    EXPECT_EQ(lines[2].text, QString("    PI                 = 3.141592741012573242187500"));
    EXPECT_TRUE(lines[7].text.startsWith("    MIN_FLOAT          = 1.17549435"));
    EXPECT_TRUE(lines[8].text.startsWith("    MAX_FLOAT          = 3.40282346"));
    EXPECT_EQ(lines[11].text, QString("    EPSILON            = 0.000000119209289550781250"));
    EXPECT_EQ(lines[16].text.left(25), QString("    EPSILON_DOUBLE     = "));
    EXPECT_EQ(lines[16].text.length(), 25 + 55);
    EXPECT_TRUE(lines[18].text.startsWith("    INVERSE_PHI        = 0.61803"));
    EXPECT_EQ(lines[19].text, QString("Counting mathematics objects - implement me - or delete me"));
    for (const auto& l : lines)
        EXPECT_EQ(l.level, 0x20u) << l.text.toStdString();
}

// German and Russian are program languages: a decimal comma of the C locale must not leak into the texts.
TEST(GMath, TextsIgnoreTheNumericLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // Makes sure the C library really writes a decimal comma now. Otherwise the checks below would
    // pass without proving anything.
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");

    EXPECT_EQ(orv::Vector3(1.0f, -0.5f, 0.0f).toString(false), QString("[+1.000, -0.500, +0.000]"));
    EXPECT_EQ(orv::Vector2(1.0f, -2.5f).toString(), QString("[1.000000, -2.500000]"));
    EXPECT_EQ(orv::Matrix2().toString(), QString("[+1.00 +0.00] [+0.00 +1.00]"));
    EXPECT_EQ(orv::Matrix4::format(1.5f), QString("         1.50"));
    {
        // Captured in a scope of its own, so the capture ends before the locale is set back.
        LogCapture log;
        GMath::printConstants();
        const auto lines = mathLines(log);
        ASSERT_GT(lines.size(), 11u);
        EXPECT_EQ(lines[11].text, QString("    EPSILON            = 0.000000119209289550781250"));
    }
    std::setlocale(LC_ALL, "C");
}
