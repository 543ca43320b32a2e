/*
 * Checks how level words become five-character tags and lists of names, and how the simple levels
 * become bit masks. Tables of input and expected result drive most cases, and the failing input is
 * printed with the mismatch.
 */
#include <orv/LogLevel.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;

// When several bits are set, the order of priority is not the bit order: 0x18 holds WARN and INFO
// but gives INFO#, and 0x24 holds ERROR and DEBUG but gives DEBUG. Bits outside 0x2 to 0x1000 are
// ignored, so 0x640004 is still ERROR.
TEST(LogLevel, TagOfFirstBitInPriorityOrder)
{
    struct
    {
        unsigned int word;
        const char* tag;
    } const cases[] = {
        {0x2, "FATAL"},    {0x4, "ERROR"},    {0x8, "WARN#"},      {0x10, "INFO#"},  {0x20, "DEBUG"},
        {0x40, "TEST#"},   {0x80, "CMD##"},   {0x100, ">>SND"},    {0x200, "<<REC"}, {0x400, "EVENT"},
        {0x800, "STATE"},  {0x1000, "~DEST"}, {0x640004, "ERROR"}, {0x44, "TEST#"},  {0x24, "DEBUG"},
        {0x6, "FATAL"},    {0xC, "ERROR"},    {0x18, "INFO#"},     {0x880, "CMD##"}, {0x900, "STATE"},
        {0x1200, "~DEST"}, {0, ""},           {0x1, ""},           {0xE000, ""},     {0x640000, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(logLevelToString(c.word), c.tag) << std::hex << c.word;
}

TEST(LogLevel, EveryTagIsFiveCharacters)
{
    // Visits the twelve level bits one by one; equal widths keep the columns of log lines aligned.
    for (unsigned int bit = 0x2; bit <= 0x1000; bit <<= 1)
        EXPECT_EQ(std::strlen(logLevelToString(bit)), 5u) << bit;
}

// Unlike the single tag, this lists every known bit, lowest first. Zero and words without a known
// bit have texts of their own.
TEST(LogLevel, AllBitsNamesInBitOrder)
{
    struct
    {
        unsigned int word;
        const char* text;
    } const cases[] = {
        {0, "ZERO"},
        {1, "LEVEL???"},
        {0x640000, "LEVEL???"},
        {0x6, " | FATAL | XERROR"},
        {0x1100, " | XSEND | DESTRUCT"},
        {0x1FFE, " | FATAL | XERROR | WARNING | INFO | DEBUG | TEST | COMMAND | XSEND | XRECEIVE | XEVENT"
                 " | XSTATE | DESTRUCT"},
        {0x640010, " | INFO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logLevelToStringAllBits(c.word), QString(c.text)) << std::hex << c.word;
}

TEST(LogLevel, SimpleLevelMasks)
{
    // Values outside 1 to 4 let everything through, DEBUG included: 0x1FFE is 0x1FDE plus 0x20.
    struct
    {
        unsigned int simple;
        unsigned int mask;
    } const cases[] = {{1, 0x1B86}, {2, 0x1B8E}, {3, 0x1F9E}, {4, 0x1FDE}, {0, 0x1FFE}, {5, 0x1FFE}, {9, 0x1FFE}};
    for (const auto& c : cases)
        EXPECT_EQ(mapToLogLevelFlags(c.simple), c.mask) << c.simple;
}

TEST(LogLevel, SimpleMasksLetThroughTheDocumentedLevels)
{
    // each level adds to the previous one
    const unsigned int always = LOG_FATAL | LOG_ERROR | LOG_CMD | LOG_SND | LOG_REC | LOG_STATE | LOG_DEST;
    EXPECT_EQ(mapToLogLevelFlags(1), always);
    EXPECT_EQ(mapToLogLevelFlags(2), always | LOG_WARN);
    EXPECT_EQ(mapToLogLevelFlags(3), always | LOG_WARN | LOG_INFO | LOG_EVENT);
    EXPECT_EQ(mapToLogLevelFlags(4), always | LOG_WARN | LOG_INFO | LOG_EVENT | LOG_TEST);
    EXPECT_EQ(mapToLogLevelFlags(4) & LOG_DEBUG, 0u);
}
