/*
 * Checks the counting of UTF-8 characters by encoded width, against fixed tables and against an
 * independent decoder written here. encodeRaw() produces bytes, analyzed() runs a fresh detector
 * on them and strictValidate() gives the reference answer; both sides are brought into Counts so
 * that one comparison covers four widths. Further tests fix what happens at a zero byte, on an
 * empty block, on reuse of a detector and in the text report. The last test covers the decoding of
 * a single QChar.
 */
#include <orv/XUTF8_Detector.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVector>

#include <random>
#include <string>
#include <vector>

using orv::XUTF8_Detector;
using orv::XUtf8_Info;
using Utf = XUTF8_Detector::UTF_TYPE;

namespace {

// The field order matters: countsOf() and the tables fill it by position, from one-byte to
// four-byte characters.
struct Counts
{
    unsigned int ascii = 0, b2 = 0, b3 = 0, b4 = 0;
    bool operator==(const Counts& o) const { return ascii == o.ascii && b2 == o.b2 && b3 == o.b3 && b4 == o.b4; }
};

Counts countsOf(const XUTF8_Detector& d)
{
    return {d.countAscii(), d.count2ByteEncodings(), d.count3ByteEncodings(), d.count4ByteEncodings()};
}

// Strict UTF-8 decoder (RFC 3629): rejects overlongs, surrogates and values above U+10FFFF.
// Returns false for any malformed input; otherwise counts characters per encoded width.
bool strictValidate(const std::string& s, Counts& c)
{
    // Cleared first so that a reused Counts carries nothing over. After a false return it still
    // holds the characters found before the bad one, so the numbers are meaningful only on
    // success.
    c = Counts();
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int n;
        unsigned int cp;
        if (b < 0x80) {
            ++c.ascii;
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            // This pattern also admits F5 to F7 as lead bytes. Their values lie above 0x10FFFF,
            // and the range check after the loop turns them away.
            n = 4;
            cp = b & 0x07;
        } else {
            // Left over are 80 to BF, continuation bytes without a lead, and F8 to FF.
            return false;
        }
        // Tested before the loop so that s[i + k] stays inside the string when the last sequence
        // is cut short.
        if (i + n > s.size())
            return false;
        for (int k = 1; k < n; ++k) {
            const unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by
            // 6 plus 0x29 gives 0xE9.
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Smallest value that needs n bytes, indexed by n; entries 0 and 1 are fillers because n
        // starts at 2. E0 80 80 decodes to 0, below the 0x800 of three bytes, and is refused as
        // overlong.
        static const unsigned int minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minFor[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (n == 2)
            ++c.b2;
        else if (n == 3)
            ++c.b3;
        else
            ++c.b4;
        i += n;
    }
    return true;
}

// Encodes any value up to 0x1FFFFF in the UTF-8 bit pattern, surrogates included.
std::string encodeRaw(unsigned int cp)
{
    // Picks the shortest form for the value, so no overlong sequence can come from here. 0x20AC
    // takes the three-byte branch: 2, 2 and 0x2C are put into the patterns and give E2 82 AC.
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

XUTF8_Detector analyzed(const std::string& bytes)
{
    XUTF8_Detector d;
    d.analyze(bytes.data(), bytes.size());
    return d;
}

} // namespace

// An ASCII byte inside an open sequence is counted without breaking it: C3 41 A9 gives one ASCII
// and one two-byte character. A second lead byte does break it and is used up, so in C3 C3 A9
// nothing is counted. A byte order mark counts as a three-byte character. The most frequent width
// gives the type, and a tie goes to the narrower one.
TEST(Utf8Detector, CountsTable)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        Counts expect;
        unsigned int lf;
        bool bom;
        Utf::Utf type;
    };
    // Some plain letters are written as \x41 because a hex escape swallows every hex digit after
    // it: an A typed directly behind \xBF would become part of that escape.
    const std::vector<Case> cases = {
        {"mixed widths", "\x41\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x0A", {2, 1, 1, 1}, 1, false, Utf::ASCII_ENCODED},
        {"bom", "\xEF\xBB\xBF\x41", {1, 0, 1, 0}, 0, true, Utf::ASCII_ENCODED},
        {"bom cut short", "\xEF\xBB", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"encoded surrogate", "\xED\xA0\x80", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"overlong 3", "\xE0\x80\x80", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"overlong 4", "\xF0\x80\x80\x80", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"C0 C1 never lead", "\xC0\x80\xC1\xBF", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"ascii inside sequence", "\xC3\x41\xA9", {1, 1, 0, 0}, 0, false, Utf::ASCII_ENCODED},
        {"breaking byte consumed", "\xC3\xC3\xA9", {0, 0, 0, 0}, 0, false, Utf::UTF_NOT_DETECTED},
        {"open at end", "ab\xE2\x82", {2, 0, 0, 0}, 0, false, Utf::ASCII_ENCODED},
        {"tie goes narrow", "a\xC3\xA4", {1, 1, 0, 0}, 0, false, Utf::ASCII_ENCODED},
        {"two-byte wins", "\xC3\xA4\xC3\xB6x", {1, 2, 0, 0}, 0, false, Utf::BYTE2_ENCODED},
        {"cjk wins", "\xE4\xB8\xAD\xE6\x96\x87\n", {1, 0, 2, 0}, 1, false, Utf::BYTE3_ENCODED},
        {"emoji wins", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81", {0, 0, 0, 2}, 0, false, Utf::BYTE4_ENCODED},
        {"max code point", "\xF4\x8F\xBF\xBF", {0, 0, 0, 1}, 0, false, Utf::BYTE4_ENCODED},
        {"last before surrogates", "\xED\x9F\xBF", {0, 0, 1, 0}, 0, false, Utf::BYTE3_ENCODED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XUTF8_Detector d = analyzed(c.bytes);
        EXPECT_EQ(countsOf(d), c.expect);
        EXPECT_EQ(d.countLineFeeds(), c.lf);
        EXPECT_EQ(d.is_urf8_bom(), c.bom);
        EXPECT_EQ(d.getTheMostSignifcantType(), c.type);
        EXPECT_EQ(d.countBytes(), c.bytes.size());
        // The difference is bytes minus characters, so the extra bytes of counted characters are
        // in it too: the first row has 11 bytes and 5 characters, which gives 6.
        EXPECT_EQ(d.count_un_detected_bytes(), c.bytes.size() - d.count_detected_characters());
        // The factor is the enum value of the type, except that an undetected type gives 1.
        EXPECT_EQ(d.get_factor_for_gui(), c.type == Utf::UTF_NOT_DETECTED ? 1 : int(c.type));
    }
}

// From 0x20000 on only every 97th value is taken, about 20,000 in place of nearly two million,
// which still lands on both sides of 0x10FFFF. Below that, where the widths change and the
// surrogates lie, no value is skipped.
TEST(Utf8Detector, AgreesWithStrictValidatorOnEveryCodePoint)
{
    // every value the bit patterns can carry: valid ones count once, the rest not at all
    for (unsigned int cp = 0x80; cp <= 0x1FFFFF; cp += (cp < 0x20000 ? 1 : 97)) {
        const std::string bytes = encodeRaw(cp);
        Counts strict;
        const bool valid = strictValidate(bytes, strict);
        const Counts got = countsOf(analyzed(bytes));
        if (valid)
            ASSERT_EQ(got, strict) << std::hex << cp;
        else
            ASSERT_EQ(got, Counts()) << std::hex << cp;
    }
}

TEST(Utf8Detector, AgreesWithStrictValidatorOnMalformedForms)
{
    // overlong forms, surrogates, values above U+10FFFF, stray continuation and invalid bytes
    const std::vector<std::string> bad = {"\xC0\x80",         "\xC1\xBF",         "\xE0\x80\x80", "\xE0\x9F\xBF",
                                          "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
                                          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF",         "\x80",
                                          "\xBF\xBF"};
    for (const std::string& s : bad) {
        Counts strict;
        EXPECT_FALSE(strictValidate(s, strict));
        // Asks for more than rejection: the bytes behind a bad lead must not be counted either.
        // The message shows hex because the raw bytes are not printable text.
        EXPECT_EQ(countsOf(analyzed(s)), Counts()) << QByteArray::fromStdString(s).toHex().constData();
    }
}

TEST(Utf8Detector, AgreesWithStrictValidatorOnRandomValidText)
{
    // The fixed seed makes a failing round repeatable. Drawing the width first gives all four
    // widths an equal share; drawing from the full code range would yield almost only four-byte
    // characters.
    std::mt19937 rng(4711);
    std::uniform_int_distribution<unsigned int> width(1, 4);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            unsigned int cp;
            switch (width(rng)) {
            case 1:
                cp = rng() % 0x80;
                break;
            case 2:
                cp = 0x80 + rng() % (0x800 - 0x80);
                break;
            case 3:
                // The three-byte range contains the surrogates, which strictValidate() refuses, so
                // such a value is drawn again.
                do
                    cp = 0x800 + rng() % (0x10000 - 0x800);
                while (cp >= 0xD800 && cp <= 0xDFFF);
                break;
            default:
                cp = 0x10000 + rng() % (0x110000 - 0x10000);
                break;
            }
            // A zero byte would end the analysis early and make the counts differ from the
            // reference, which reads on.
            if (cp == 0)
                cp = 'x';
            text += encodeRaw(cp);
        }
        Counts strict;
        ASSERT_TRUE(strictValidate(text, strict));
        ASSERT_EQ(countsOf(analyzed(text)), strict);
        // Qt's decoder sees the same characters
        const QString decoded = QString::fromUtf8(text.data(), int(text.size()));
        // Compared as UCS-4 because QString::size() counts UTF-16 units, two for each four-byte
        // character.
        ASSERT_EQ(decoded.toUcs4().size(), int(strict.ascii + strict.b2 + strict.b3 + strict.b4));
    }
}

// Counting ends at the fourth byte, so the letters behind it are not seen. countBytes() still
// reports the given length of 10, and 10 minus the 3 counted characters leaves 7.
TEST(Utf8Detector, StopsAtZeroByteButKeepsByteCount)
{
    const char bytes[10] = {'a', 'b', '\n', 0, 'x', 'y', 'z', 'w', 'v', 'u'};
    XUTF8_Detector d;
    d.analyze(bytes, sizeof(bytes));
    EXPECT_EQ(d.countAscii(), 3u);
    EXPECT_EQ(d.countLineFeeds(), 1u);
    EXPECT_EQ(d.countBytes(), 10u);
    EXPECT_EQ(d.count_un_detected_bytes(), 7u);
}

TEST(Utf8Detector, EmptyBlockCountsNothingAndReadsNothing)
{
    XUTF8_Detector d;
    // Gives the detector non-zero counters first, so that the zeros below prove the empty call
    // resets them. The casts here and in the next call choose between the char and unsigned char
    // overloads; a bare nullptr would fit both.
    d.analyze(reinterpret_cast<const unsigned char*>("abc"), 3);
    // a length of 0 must not be taken as "read to the terminator", and no pointer is needed
    d.analyze(static_cast<const char*>(nullptr), 0);
    EXPECT_EQ(countsOf(d), Counts());
    EXPECT_EQ(d.countBytes(), 0u);
    EXPECT_EQ(d.getTheMostSignifcantType(), Utf::UTF_NOT_DETECTED);
    EXPECT_EQ(d.get_factor_for_gui(), 1);
}

// The first block sets the byte order mark, a two-byte character and a line feed in 3 + 2 + 1
// bytes. None of it may show after the second call.
TEST(Utf8Detector, ReuseStartsFromZero)
{
    XUTF8_Detector d;
    d.analyze("\xEF\xBB\xBF\xC3\xA4\n", 6);
    d.analyze("ab", 2);
    EXPECT_EQ(countsOf(d), (Counts{2, 0, 0, 0}));
    EXPECT_EQ(d.countLineFeeds(), 0u);
    EXPECT_FALSE(d.is_urf8_bom());
}

TEST(Utf8Detector, ToStringReport)
{
    // Ten of the 1234 characters are replaced by line feeds, at 0, 100 and so on up to 900. They
    // count as ASCII too, so the total stays 1234. The report groups thousands with a dot in the
    // leading total only, and the first braces list the widths that occur.
    std::string text(1234, 'x');
    for (int i = 0; i < 10; ++i)
        text[size_t(i) * 100] = '\n';
    EXPECT_EQ(analyzed(text).toString(),
              QStringLiteral("1.234 Characters, LF:10, Type is:ASCII_ENCODED, { 1 }, {1-byte-enc:1234, "
                             "2-bytes-enc:0, 3-bytes-enc:0, 4-bytes-enc:0 }"));
    EXPECT_EQ(analyzed("a\xC3\xA4\xE2\x82\xAC").toString(),
              QStringLiteral("3 Characters, LF:0, Type is:ASCII_ENCODED, { 1 2 3 }, {1-byte-enc:1, "
                             "2-bytes-enc:1, 3-bytes-enc:1, 4-bytes-enc:0 }"));
}

// C0 and C1 could only start overlong forms, and F5 upwards only values beyond U+10FFFF. The
// counter is an unsigned int because an unsigned char would wrap and never reach 256.
TEST(Utf8Detector, LeadBytesAndTypeNames)
{
    for (unsigned int b = 0; b < 256; ++b) {
        const bool lead = b < 0x80 || (b >= 0xC2 && b <= 0xF4);
        EXPECT_EQ(XUTF8_Detector::matchFirstByteOfSequences(static_cast<unsigned char>(b)), lead) << b;
    }
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(Utf::UTF_NOT_DETECTED), QStringLiteral("UTF_NOT_DETECTED"));
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(Utf::BYTE3_ENCODED), QStringLiteral("BYTE3_ENCODED"));
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(static_cast<Utf::Utf>(7)), QStringLiteral("UTF_MYSTERIOUS"));
}

// The process itself ends, so the call runs in a child process that must exit with code 1; the
// empty pattern accepts any error output. Null is fatal only together with a length, as a length
// of 0 is allowed.
TEST(Utf8DetectorDeath, NullBufferWithBytesIsFatal)
{
    XUTF8_Detector d;
    EXPECT_EXIT(d.analyze(static_cast<const unsigned char*>(nullptr), 5), ::testing::ExitedWithCode(1), "");
}

// hexText holds two digits and a blank per byte. codeValue is made of the encoded bytes in order,
// not of the code point: U+00E4 is C3 A4 and gives 0xC3A4.
TEST(Utf8Info, DecodeTable)
{
    struct Case
    {
        QChar ch;
        const char* hex;
        unsigned int code;
    };
    const Case cases[] = {
        {QChar('A'), "41 ", 0x41},
        {QChar(0x00E4), "C3 A4 ", 0xC3A4},
        {QChar(0x20AC), "E2 82 AC ", 0xE282AC},
        {QChar(0xD800), "", 0}, // filled below: whatever Qt writes for a lone surrogate
    };
    for (const Case& c : cases) {
        XUtf8_Info info;
        info.character = c.ch;
        info.decode();
        // Only the length is compared, three characters per byte, so the test does not depend on
        // which replacement Qt writes.
        if (c.ch.isSurrogate()) {
            const QByteArray bytes = QString(c.ch).toUtf8();
            EXPECT_EQ(info.hexText.size(), bytes.size() * 3);
            continue;
        }
        EXPECT_EQ(info.hexText, QString::fromLatin1(c.hex));
        EXPECT_EQ(info.codeValue, c.code);
    }
    // The two outputs use different numbers: toString() shows the encoded bytes, 0xC3A4 or 50.084
    // in decimal, while toHTML() needs the code point, 0xE4 or 228.
    XUtf8_Info a;
    a.character = QChar(0x00E4);
    a.decode();
    EXPECT_EQ(a.toString(), QString::fromUtf8("'ä', hex:C3 A4 , dec:50.084"));
    EXPECT_EQ(a.toHTML(), QStringLiteral("&#228;"));
}
