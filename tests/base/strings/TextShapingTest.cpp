/*
 * Checks the string helpers by comparing their exact output, from padding, eliding and quoting to
 * entity coding, Base64 and char buffers. Most tests walk a local table: a loop sends one row
 * after another through the function under test and streams the input on failure, so a new case is
 * one more row. The tests share no state and need no fixed order.
 */
#include <orv/StringTools.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;

TEST(TextShaping, SpacesAndPadding)
{
    EXPECT_EQ(xspace(0), QString());
    EXPECT_EQ(xspace(3), QString("   "));
    EXPECT_EQ(createSpace(0), QString());
    EXPECT_EQ(createSpace(2), QString("  "));
    // The length is capped at one million, so a request for 1000001 gives 1000000.
    EXPECT_EQ(createSpace(1000001).size(), 1000000);
    EXPECT_EQ(fillUpTo("abc", 2), QString("abc"));
    EXPECT_EQ(fillUpTo("abc", 3), QString("abc"));
    EXPECT_EQ(fillUpTo("abc", 5), QString("abc  "));
    // The same cap holds for the padded total, not for the number of added spaces.
    EXPECT_EQ(fillUpTo("", 2000000).size(), 1000000);
}

TEST(TextShaping, Elided)
{
    // Text is cut only when it is longer than head plus tail; the dots are not counted. With 10
    // characters, 3+2 cuts but 5+5 returns the text whole. The last row has a sum beyond 32 bits
    // and must still leave "abc" alone.
    struct Case
    {
        const char* s;
        unsigned int head, tail;
        const char* expected;
    } cases[] = {
        {"abcdefghij", 3, 2, "abc...ij"},
        {"abcdefghij", 5, 5, "abcdefghij"},
        {"abcdefghij", 6, 4, "abcdefghij"},
        {"abcdefghij", 3, 0, "abc..."},
        {"abcdefghij", 0, 3, "...hij"},
        {"abcdefghij", 0, 0, "..."},
        {"", 1, 1, ""},
        {"abc", 4000000000u, 4000000000u, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elidedString(c.s, c.head, c.tail), QString(c.expected)) << c.s << " " << c.head << " " << c.tail;
}

TEST(TextShaping, Quoting)
{
    // A quote is added only at an end that lacks one. A lone quote counts for both ends and stays
    // as it is.
    struct Case
    {
        const char* s;
        const char* expected;
    } cases[] = {
        {"abc", "\"abc\""}, {"\"abc", "\"abc\""}, {"abc\"", "\"abc\""}, {"", "\""}, {"\"", "\""}, {"\"a\"", "\"a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ensureStringIsQuoted(c.s), QString(c.expected)) << c.s;
}

TEST(TextShaping, EncodeEntities)
{
    struct Case
    {
        QString text, chars, expected;
    } cases[] = {
        {"<a & b>", "<>&", "&#60;a &#38; b&#62;"},
        {QString::fromUtf8("\xc3\xa4x"), "", "&#228;x"},  // above 128: always
        {QString(QChar(0x80)), "", QString(QChar(0x80))}, // 128 only when listed
        {QString(QChar(0x80)), QString(QChar(0x80)), "&#128;"},
        {QString::fromUtf8("A\xf0\x9f\x98\x80"), "", "A&#55357;&#56832;"}, // each surrogate half
        {"", "x", ""},
        {"plain text", "<>", "plain text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode_entities(c.text, c.chars), c.expected) << c.text.toStdString();
    EXPECT_EQ(encode_char(QChar('A')), QString("&#65;"));
}

TEST(TextShaping, DecodeEntities)
{
    // Malformed entities (no digits, a stray letter, no semicolon) stay as text. 65601 is 65536 +
    // 65, so its low 16 bits give "A".
    struct Case
    {
        QString text, expected;
    } cases[] = {
        {"A&#66;C&#66;", "ABCB"},
        {"plain", "plain"},
        {"&#38;#65;", "&#65;"}, // one pass only
        {"&#38;#65; &#65;", "&#65; A"},
        {"&#;", "&#;"},
        {"&#12a;", "&#12a;"},
        {"&#65", "&#65"},
        {"x&#228;", QString::fromUtf8("x\xc3\xa4")},
        {"&#65601;", "A"}, // low 16 bits
        {"&#99999999999;", QString(QChar(0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_entities(c.text), c.expected) << c.text.toStdString();

    // The round trip needs "&" in the list, or an entity already present in the text would be
    // decoded too.
    const QString round = QString::fromUtf8("a<b>&\xc3\xa4\xe6\x97\xa5");
    EXPECT_EQ(decode_entities(encode_entities(round, "<>&")), round);
}

TEST(TextShaping, NextNumberString)
{
    // Only the trailing digits count: leading zeros are lost and a minus sign is plain text, so
    // "a-5" becomes "a-6". The twenty nines exceed 64 bits, so the carry cannot rest on a built-in
    // integer.
    struct Case
    {
        const char* s;
        const char* expected;
    } cases[] = {
        {"", "0"},
        {"file", "file0"},
        {"file9", "file10"},
        {"123", "124"},
        {"file007", "file8"},
        {"a9", "a10"},
        {"99", "100"},
        {"a000", "a1"},
        {"a-5", "a-6"},
        {"x2147483647", "x2147483648"},
        {"x99999999999999999999", "x100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createNextNumberString(c.s), QString(c.expected)) << c.s;
}

TEST(TextShaping, UpperCaseInPlace)
{
    char buf[] = "ab\0cd\xc3\xa4z";
    // Only ASCII letters change; the two bytes of the UTF-8 letter must survive. The check uses
    // memcmp because a string compare would stop at the inner NUL.
    toUpperCase(buf, sizeof(buf) - 1); // through the NUL
    EXPECT_EQ(std::memcmp(buf, "AB\0CD\xc3\xa4Z", sizeof(buf)), 0);

    char buf2[] = "xy\0zz";
    toUpperCase(buf2, 0); // up to the NUL
    EXPECT_EQ(std::memcmp(buf2, "XY\0zz", sizeof(buf2)), 0);
    // A null pointer must be ignored even with a length above zero.
    toUpperCase(nullptr, 3);
}

TEST(TextShaping, CharBuffer)
{
    char buf[4];
    // The fill byte makes visible which bytes the call left untouched.
    std::memset(buf, 'Z', sizeof(buf));
    // The size includes the terminator, so 4 leaves room for three characters.
    EXPECT_EQ(qStringTo_char_buffer("hello", buf, 4), buf);
    EXPECT_STREQ(buf, "hel");
    qStringTo_char_buffer("", buf, 4);
    EXPECT_STREQ(buf, "");
    std::memset(buf, 'Z', sizeof(buf));
    qStringTo_char_buffer("hi", buf, 1);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'Z');
    qStringTo_char_buffer(QString::fromUtf8("\xc3\xa4"), buf, 4); // low byte of the code unit
    EXPECT_STREQ(buf, "\xe4");
}

TEST(TextShaping, Base64)
{
    EXPECT_EQ(base64_encode("hello"), QString("aGVsbG8="));
    EXPECT_EQ(base64_encode(""), QString(""));
    const QString cyr = QString::fromUtf8("\xd0\x96\xd1\x83\xd0\xba");
    EXPECT_EQ(base64_decode(base64_encode(cyr)), cyr);
    EXPECT_EQ(base64_decode("aGVs!bG8="), QString("hello")); // outside the alphabet: skipped
    // The decoded bytes become text only up to the first NUL.
    EXPECT_EQ(base64_decode(QString::fromLatin1(QByteArray("ab\0cd", 5).toBase64())), QString("ab"));
}

TEST(TextShaping, ArgumentListTail)
{
    // The text is trimmed, loses one trailing comma or bar, and is trimmed again: "x ," gives "x",
    // while "x,," keeps one comma.
    struct Case
    {
        const char* s;
        const char* expected;
    } cases[] = {
        {"a, b, ", "a, b"}, {"x|", "x"}, {"x,,", "x,"}, {"", ""}, {"  y  ", "y"}, {"x ,", "x"}, {",", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_toString_arguments(c.s), QString(c.expected)) << c.s;
    EXPECT_EQ(format_toString_arguments(QString()), QString());
}
