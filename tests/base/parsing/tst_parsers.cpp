/*
 * Pins down which texts the number parsers accept and what they return for the rest. The strict
 * and legacy float parsers and the integer parser run over tables and give a marker value for
 * rejected text. The lenient float parser reads a leading number, ignores what follows it and
 * answers NaN for input such as blank text. Further tests cover an end given by the caller, the
 * debug switch and null text, which ends the process.
 */
#include <orv/parsing/parser_inline.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using orv::FloatParser;
using orv::IntegerParser;

namespace {
// Stands for rejected text. It is the smallest normal double, so the results 1e-308 and 2e-308 of
// the capped rows lie below it and still compare as different.
const double kMarker = 2.2250738585072014e-308;
// The lowest long long serves as the error value, so -9223372036854775807 is the lowest number
// that can be told from an error.
const long long kIntMarker = static_cast<long long>(0x8000000000000000ull);
} // namespace

TEST(FloatParser, StrictTable)
{
    struct Case
    {
        const char* text;
        double strict;
        // The legacy form reads a sign after the digits as the start of an exponent: "1-2" is 1e-2
        // and "2+2" is 2e2, where the strict form gives the marker.
        double legacy;
    };
    const Case cases[] = {
        {"3", 3, 3},
        {"+3.25", 3.25, 3.25},
        {" -2.5e3 ", -2500, -2500},
        {"1E2", 100, 100},
        {"1e", 1, 1},
        {"\t7\t", 7, 7},
        {".5", 0.5, 0.5},
        {"5.", 5, 5},
        {"1e400", 1e308, 1e308},
        {"1e-400", 1e-308, 1e-308},
        {"1e4294967297", 1e308, 1e308}, // the exponent is capped, it never wraps round to 1
        {"2e-4294967297", 2e-308, 2e-308},
        {"1-2", kMarker, 0.01},
        {"2+2", kMarker, 200},
        {"1.5-3", kMarker, 0.0015},
        {"7\n", kMarker, kMarker},
        {"-", kMarker, kMarker},
        {"", kMarker, kMarker},
        {"1,5", kMarker, kMarker},
        {"1.2.3", kMarker, kMarker},
        {"12x", kMarker, kMarker},
        {".", kMarker, kMarker},
        {"e5", kMarker, kMarker},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FloatParser::stof(c.text), c.strict) << c.text;
        EXPECT_DOUBLE_EQ(FloatParser::stof_legacy(c.text), c.legacy) << c.text;
    }
    // a long digit run stays finite while it fits a double
    const std::string digits(300, '9');
    // 300 nines are about 1e300, still below the largest double of about 1.8e308.
    EXPECT_TRUE(std::isfinite(FloatParser::stof(digits.c_str())));
    EXPECT_GT(FloatParser::stof(digits.c_str()), 9e298);
}

TEST(FloatParser, LenientTable)
{
    struct Case
    {
        const char* text;
        double value; // NaN expected where value is NaN
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"-5", -5},
        {"3,75", 3.75},
        {"1e5", 100000},
        {"12abc", 12},
        {"  -12,5e2xyz", -1250},
        {"abc", 0},
        {" ", nan},
        {"", nan},
        {"+", nan},
        {"-x", -0.0},
        {"1e-2", 0.01},
        {"2.5E+1", 25},
        {"1e99999999999", 1e308},
    };
    for (const Case& c : cases) {
        const double got = FloatParser::asciiToFloat(c.text);
        // NaN is unequal even to itself, so the equality check below would fail on a correct NaN.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

TEST(FloatParser, LenientStopsAtTheGivenEnd)
{
    const char buffer[] = "x2.5e1"; // one byte in front: an end before the start stays inside the array
    const char* text = buffer + 1;
    // Three characters end before the exponent and give 2.5; five take in "e1" and give 25.
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(text, text + 3), 2.5);
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(text, text + 5), 25);
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, text)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, text - 1)));
    // This range takes in the terminating zero byte as well, and the expected answer is NaN, not
    // 25.
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, text + std::strlen(text) + 1)));

    // bytes without a terminator: nothing at or past the end may be read
    std::unique_ptr<char[]> exact(new char[4]);
    std::memcpy(exact.get(), "1234", 4);
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(exact.get(), exact.get() + 4), 1234);
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(exact.get(), exact.get() + 2), 12);
}

TEST(FloatParser, DebugSwitchChangesNoResult)
{
    // The switch is static and outlives this test. The checks are EXPECT, not ASSERT, so a failed
    // one still reaches the line that turns it off.
    FloatParser::DEBUG_PARSE = true;
    const std::string longText(5000, '1'); // longer than the debug print holds
    // A written exponent is capped, but a run of 5000 digits goes past the double range and
    // becomes infinity.
    EXPECT_TRUE(std::isinf(FloatParser::asciiToFloat(longText.c_str())));
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(" -3,5"), -3.5);
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(" ")));
    FloatParser::DEBUG_PARSE = false;
}

TEST(IntegerParser, Table)
{
    struct Case
    {
        const char* text;
        long long value;
    };
    const Case cases[] = {
        {" -42 ", -42},
        {"-0", 0},
        {"+17", 17},
        {"\t8\t", 8},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775807", -9223372036854775807LL},
        {"9223372036854775808", kIntMarker}, // out of range: marker, no wrap
        {"-9223372036854775809", kIntMarker},
        {"99999999999999999999999", kIntMarker},
        {"+", kIntMarker},
        {"", kIntMarker},
        {"4 2", kIntMarker},
        {"42x", kIntMarker},
        {"--1", kIntMarker},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerParser::stoi(c.text), c.value) << c.text;
}

TEST(ParserDeath, NullTextIsFatal)
{
    // EXPECT_EXIT makes the call in a child process, so the exit with code 1 does not end the test
    // run.
    EXPECT_EXIT(FloatParser::stof(nullptr), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(IntegerParser::stoi(nullptr), ::testing::ExitedWithCode(1), "");
}
