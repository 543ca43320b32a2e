/*
 * Fixes the text forms in which a record stores typed values, and what comes back when such a text
 * is damaged. A typed setter turns its value into a string attribute, and the matching getter
 * parses that string again, so the expected strings are a storage format and not just display
 * text. The first tests cover the enum and base64 helper classes alone, the middle ones the
 * record's setters and getters, and the last ones the parser that fills a record from attribute
 * text. storedOf() makes those parser results comparable as one string.
 */
#include <orv/QtTextForms.h>
#include <orv/String64.h>
#include <orv/StringEnum.h>
#include <orv/XMem.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <cmath>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

QString choices(const StringEnum& e)
{
    QStringList out;
    for (const QString& c : e.getVectorStrings())
        out << c;
    return out.join(QLatin1Char('|'));
}

// A first entry that reads as a number is the index and not a choice. "1.5" and the 20 digit
// number count as numbers but give no usable int, so the index becomes 0, while "x1" is a choice
// and the index stays -1. Blanks around a choice are cut off and empty choices are dropped, which
// leaves nothing of ",,,".
TEST(StringEnum, TextTable)
{
    struct Case
    {
        const char* text;
        int index;
        const char* choices;
        const char* selected;
    };
    const Case cases[] = {
        {"2,low,medium,high", 2, "low|medium|high", "high"},
        {"low,medium,high", -1, "low|medium|high", ""},
        {"1, a , b", 1, "a|b", "b"},
        {"-1,a,b", -1, "a|b", ""},
        {"1.5,a,b", 0, "a|b", "a"},
        {"x1,a", -1, "x1|a", ""},
        {"", -1, "", ""},
        {",,,", -1, "", ""},
        {"99999999999999999999,a", 0, "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StringEnum e{QString::fromUtf8(c.text)};
        EXPECT_EQ(e.index(), c.index);
        EXPECT_EQ(choices(e), QString::fromUtf8(c.choices));
        EXPECT_EQ(e.enumStr(), QString::fromUtf8(c.selected));
    }
    const StringEnum e{QStringLiteral("2,low,medium,high")};
    // Choices are compared with case.
    EXPECT_TRUE(e.isEnumString(QStringLiteral("high")));
    EXPECT_FALSE(e.isEnumString(QStringLiteral("High")));
}

// setIndex() rewrites the text from the parsed choices, so empty ones vanish: "2,a,,b," becomes
// "1,a,b". There is no upper limit, and 5 is stored for two choices. A negative index changes
// nothing.
TEST(StringEnum, SetIndexTable)
{
    LogCaptureScope log;
    struct Case
    {
        const char* text;
        int index;
        const char* result;
    };
    const Case cases[] = {
        {"2,a,b,c", 0, "0,a,b,c"},
        {"2,a,b", 5, "5,a,b"},
        {"3", 1, "1"},
        {"2,a,,b,", 1, "1,a,b"},
        {"2,a,b", -1, "2,a,b"},
        // a text without an index gets one, so the choice is kept
        {"low,medium,high", 1, "1,low,medium,high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StringEnum e{QString::fromUtf8(c.text)};
        e.setIndex(c.index);
        EXPECT_EQ(e.toString(), QString::fromUtf8(c.result));
    }
    StringEnum fromList(std::vector<QString>{QStringLiteral("low"), QStringLiteral("high")});
    // An enum built from a list has no index, and its text starts directly with the first choice
    // until setIndex() puts a number in front.
    EXPECT_EQ(fromList.toString(), QStringLiteral("low,high"));
    fromList.setIndex(1);
    EXPECT_EQ(fromList.enumStr(), QStringLiteral("high"));
    EXPECT_EQ(StringEnum(std::vector<QString>{}).toString(), QString());
    EXPECT_EQ(StringEnum(std::vector<QString>{QStringLiteral("one")}).toString(), QStringLiteral("one"));
}

TEST(String64, KeepsTheBase64Form)
{
    String64 s;
    const QString text = QString::fromUtf8("line1\n\"quoted\" 'x' \xC3\xA4");
    s.fromString(text);
    EXPECT_EQ(s.toString(), text);
    // The object holds the base64 of the UTF-8 bytes; toString() decodes it. setString64() expects
    // text that is already encoded, so "aGk=" reads back as "hi".
    EXPECT_EQ(s.getString64(), QString::fromLatin1(text.toUtf8().toBase64()));
    s.setString64(QStringLiteral("aGk="));
    EXPECT_EQ(s.getString64(), QStringLiteral("aGk="));
    EXPECT_EQ(s.toString(), QStringLiteral("hi"));
}

// ---- typed attribute values: stored texts and round trips ----

TEST(TypedAttributes, StoredTextTable)
{
    XRecord r;
    r.setInt(QStringLiteral("int"), -42);
    r.setDouble(QStringLiteral("double"), 1.5);
    // Floating point values are stored with six fixed decimals, so anything this small becomes
    // 0.000000 and is lost for good.
    r.setDouble(QStringLiteral("tiny"), 0.0000001);
    r.setFloat(QStringLiteral("float"), 0.1f);
    const float colour[] = {1.0f, 0.5f, 0.0f, 1.0f};
    r.setArrayFloat(QStringLiteral("colour"), colour, 4);
    // The bytes are written as unsigned decimal numbers, "1, 200, 0", and that list is then base64
    // encoded. The explicit length keeps the final zero byte.
    r.setQByteArray(QStringLiteral("bytes"), QByteArray("\x01\xC8\x00", 3));
    r.setStringEnum(QStringLiteral("enum"), StringEnum(QStringLiteral("2,low,medium,high")));
    String64 s64;
    s64.fromString(QStringLiteral("plain"));
    // The record stores the decoded text "plain" here, not its base64 form.
    r.setString64(QStringLiteral("s64"), s64);
    // Point and size give the same text "10,20". Nothing in the text names the type, so the reader
    // has to call the matching getter.
    r.setQPoint(QStringLiteral("point"), QPoint(10, 20));
    r.setQSize(QStringLiteral("size"), QSize(10, 20));
    r.setRes(QStringLiteral("res"), Res(800, 600));
    // The numbers are x, y, width and height, not the corners: the right edge of this QRect is
    // 639, but 640 is stored.
    r.setQRect(QStringLiteral("rect"), QRect(0, 0, 640, 480));
    r.setQMargins(QStringLiteral("margins"), QMargins(4, 4, 4, 4));
    r.setQPointF(QStringLiteral("pointF"), QPointF(1.5, 2.0));
    r.setQRectF(QStringLiteral("rectF"), QRectF(0.5, 1, 2, 3));

    const std::pair<const char*, QString> expected[] = {
        {"int", QStringLiteral("-42")},
        {"double", QStringLiteral("1.500000")},
        {"tiny", QStringLiteral("0.000000")},
        {"float", QStringLiteral("0.100000")},
        {"colour", QStringLiteral("1.000000,0.500000,0.000000,1.000000")},
        {"bytes", QString::fromLatin1(QByteArray("1, 200, 0").toBase64())},
        {"enum", QStringLiteral("2,low,medium,high")},
        {"s64", QStringLiteral("plain")},
        {"point", QStringLiteral("10,20")},
        {"size", QStringLiteral("10,20")},
        {"res", QStringLiteral("800,600")},
        {"rect", QStringLiteral("0,0,640,480")},
        {"margins", QStringLiteral("4,4,4,4")},
        {"pointF", QStringLiteral("1.500000,2.000000")},
        {"rectF", QStringLiteral("0.500000,1.000000,2.000000,3.000000")},
    };
    for (const auto& e : expected)
        EXPECT_EQ(r.getString(QString::fromLatin1(e.first)), e.second) << e.first;

    // and back
    EXPECT_EQ(r.getInt(QStringLiteral("int")), -42);
    EXPECT_EQ(r.getQByteArray(QStringLiteral("bytes")), QByteArray("\x01\xC8\x00", 3));
    EXPECT_EQ(r.getQPoint(QStringLiteral("point"), QPoint()), QPoint(10, 20));
    EXPECT_EQ(r.getQRect(QStringLiteral("rect"), QRect()), QRect(0, 0, 640, 480));
    EXPECT_EQ(r.getQMargins(QStringLiteral("margins"), QMargins()), QMargins(4, 4, 4, 4));
    EXPECT_EQ(r.getRes(QStringLiteral("res"), Res()), Res(800, 600));
    EXPECT_EQ(r.getQPointF(QStringLiteral("pointF"), QPointF()), QPointF(1.5, 2.0));
    EXPECT_EQ(r.getQRectF(QStringLiteral("rectF"), QRectF()), QRectF(0.5, 1, 2, 3));
    EXPECT_EQ(r.getStringEnum(QStringLiteral("enum"), StringEnum()).enumStr(), QStringLiteral("high"));
}

TEST(TypedAttributes, HugeDoubleHasAFullText)
{
    XRecord r;
    // In fixed notation 1e300 has 301 digits before the point, and ".000000" brings it to 308
    // characters. The text must not be cut to a fixed short buffer.
    r.setDouble(QStringLiteral("d"), 1e300);
    const QString text = r.getString(QStringLiteral("d"));
    EXPECT_TRUE(text.startsWith(QLatin1String("1000000000000000052504760255204420248704468581108")));
    EXPECT_TRUE(text.endsWith(QLatin1String(".000000")));
    EXPECT_DOUBLE_EQ(r.getDouble(QStringLiteral("d")), 1e300);
    r.setDouble(QStringLiteral("inf"), INFINITY);
    // Infinity also has to survive the way through text.
    EXPECT_TRUE(std::isinf(r.getDouble(QStringLiteral("inf"))));
}

// A bad text is handled differently by type: the integer getters return the default for text that
// is no number, the double getter returns 0, and the rectangle getter wants all four numbers. The
// cases below fix these differences because callers may depend on them.
TEST(TypedAttributes, MalformedTextTable)
{
    LogCaptureScope log;
    XRecord r;
    r.setString(QStringLiteral("big"), QStringLiteral("70000"));
    r.setString(QStringLiteral("minus"), QStringLiteral("-1"));
    r.setString(QStringLiteral("junk"), QStringLiteral("12abc"));
    r.setString(QStringLiteral("hex"), QStringLiteral("0x20"));
    r.setString(QStringLiteral("abc"), QStringLiteral("abc"));
    r.setString(QStringLiteral("three"), QStringLiteral("1,2,3"));
    r.setString(QStringLiteral("blanks"), QStringLiteral("1 2 3 4"));
    r.setString(QStringLiteral("aPoint"), QStringLiteral("a,2"));
    r.setString(QStringLiteral("one"), QStringLiteral("high"));
    r.setString(QStringLiteral("two"), QStringLiteral("low,high"));
    r.setString(QStringLiteral("list300"), QString::fromLatin1(QByteArray("300, -1, x").toBase64()));
    r.setString(QStringLiteral("digits40"), QStringLiteral("1234567890123456789012345678901234567890"));

    // A number too large for a short wraps around: 70000 - 65536 = 4464.
    EXPECT_EQ(r.getShort(QStringLiteral("big"), 0), 4464);
    // -1 read as unsigned wraps to the largest 32 bit value, the same number the next line passes
    // as a default.
    EXPECT_EQ(r.getUInt(QStringLiteral("minus"), 0), 4294967295u);
    EXPECT_EQ(r.getUInt(QStringLiteral("absent"), 4294967295u), 4294967295u);
    // The whole text must be a decimal number. Digits followed by letters and the 0x form both
    // give the default 7, and so does the 40 digit number, which overflows a long.
    EXPECT_EQ(r.getInt(QStringLiteral("junk"), 7), 7);
    EXPECT_EQ(r.getInt(QStringLiteral("hex"), 7), 7);
    EXPECT_EQ(r.getLong(QStringLiteral("digits40"), 7), 7);
    // Unreadable text gives 0.0 here, not the default 7.0; the default is used when the attribute
    // is absent.
    EXPECT_EQ(r.getDouble(QStringLiteral("abc"), 7.0), 0.0);
    EXPECT_EQ(r.getDouble(QStringLiteral("absent"), 7.0), 7.0);
    // Three numbers are too few for a rectangle, so the default is returned whole and not mixed
    // with the values read. Blanks separate as well as commas do.
    EXPECT_EQ(r.getQRect(QStringLiteral("three"), QRect(9, 9, 9, 9)), QRect(9, 9, 9, 9));
    EXPECT_EQ(r.getQRect(QStringLiteral("blanks"), QRect()), QRect(1, 2, 3, 4));
    EXPECT_EQ(r.getQPointF(QStringLiteral("aPoint"), QPointF()), QPointF(1.0, 2.0));
    // A single word without a comma is not accepted as an enum and the default comes back. Two
    // choices without an index are accepted, with index -1.
    EXPECT_EQ(r.getStringEnum(QStringLiteral("one"), StringEnum(QStringLiteral("0,d"))).toString(),
              QStringLiteral("0,d"));
    const StringEnum lowHigh = r.getStringEnum(QStringLiteral("two"), StringEnum());
    EXPECT_EQ(lowHigh.index(), -1);
    EXPECT_EQ(lowHigh.getVectorStrings().size(), 2u);
    // Numbers outside a byte are cut to their low 8 bits: 300 - 256 = 44 = 0x2C and -1 becomes
    // 0xFF. The "x" becomes 0 and still takes up a place.
    EXPECT_EQ(r.getQByteArray(QStringLiteral("list300")), QByteArray("\x2C\xFF\x00", 3));
    EXPECT_TRUE(r.getQByteArray(QStringLiteral("absent")).isEmpty());
}

TEST(TypedAttributes, FloatArrayCounts)
{
    LogCaptureScope log;
    XRecord r;
    // The array starts with nines so that places the getter writes can be told from places it
    // leaves alone.
    float ar[4] = {9, 9, 9, 9};
    r.setString(QStringLiteral("few"), QStringLiteral("1, 2"));
    ASSERT_TRUE(r.getArrayFloat(QStringLiteral("few"), ar, 4));
    // Missing values are set to 0 and the call still succeeds. With five numbers for four places,
    // the fifth is dropped.
    EXPECT_EQ(std::vector<float>(ar, ar + 4), (std::vector<float>{1, 2, 0, 0}));
    r.setString(QStringLiteral("many"), QStringLiteral("1 2 3 4 5"));
    ASSERT_TRUE(r.getArrayFloat(QStringLiteral("many"), ar, 4));
    EXPECT_EQ(std::vector<float>(ar, ar + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(r.getArrayFloat(QStringLiteral("absent"), ar, 4));
    // A null target is refused even though the attribute exists.
    EXPECT_FALSE(r.getArrayFloat(QStringLiteral("few"), nullptr, 4));
    r.setArrayFloat(QStringLiteral("null"), nullptr, 4);
    // A null source creates no attribute, so a later read reports it as absent.
    EXPECT_FALSE(r.hasAttribute(QStringLiteral("null")));
    // Both wrong counts succeed above, so the log is the only sign of them. The messages are
    // searched for by content, and other lines in between do not matter.
    const auto& lines = log.all();
    bool few = false;
    bool many = false;
    for (const auto& l : lines) {
        few = few || l.text.contains(QLatin1String("too less tokens, expected 4 but we have 2"));
        many = many || l.text.contains(QLatin1String("too many tokens, expected 4 but we have 5"));
    }
    EXPECT_TRUE(few);
    EXPECT_TRUE(many);
}

TEST(TypedAttributes, BlocksAndStringArrays)
{
    XRecord r;
    // An empty list and a list with one empty string must stay different after the round trip. The
    // first is a count of 0, the second a count of 1 with a length of 0.
    const std::vector<QString> lists[] = {
        {}, {QString()}, {QStringLiteral("a b"), QString::fromUtf8("\xC3\xA4"), QStringLiteral("x,y")}};
    for (const auto& list : lists) {
        r.set_string_array(QStringLiteral("s"), list);
        EXPECT_EQ(r.get_string_array(QStringLiteral("s")), list);
    }
    EXPECT_TRUE(r.get_string_array(QStringLiteral("absent")).empty());
    // Read as a little endian count, these 8 bytes are the largest signed 64 bit number with no
    // entry following. The result must be an empty list and not an attempt to allocate that many.
    r.setString(QStringLiteral("bad"),
                QString::fromLatin1(QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8).toBase64()));
    EXPECT_TRUE(r.get_string_array(QStringLiteral("bad")).empty());

    XMem block(QByteArray("\x00\x01\xFE", 3));
    r.set_mem(QStringLiteral("m"), block);
    const XMem back = r.get_mem(QStringLiteral("m"));
    // The block holds a zero byte in front, so the comparison needs the size and cannot treat the
    // data as a C string.
    EXPECT_EQ(QByteArray(back.mem(), static_cast<int>(back.size())), QByteArray("\x00\x01\xFE", 3));
    r.setBase64String(QStringLiteral("b64"), QString::fromUtf8("\xE2\x82\xAC x"));
    EXPECT_EQ(r.getBase64String(QStringLiteral("b64"), QString()), QString::fromUtf8("\xE2\x82\xAC x"));
    EXPECT_EQ(r.getBase64String(QStringLiteral("absent"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST(TypedAttributes, TextForms)
{
    XRecord r;
    r.setString(QStringLiteral("b"), QStringLiteral("x y"));
    r.setString(QStringLiteral("a"), QStringLiteral("1"));
    // The output is sorted by name: "b" was set first but comes second. Only this form and
    // toString() put quotes around the values.
    EXPECT_EQ(r.toStringAttributes(), QStringLiteral("a: '1', b: 'x y'"));
    // The value "x y" is written without quotes or escapes, so its end cannot be told from this
    // text alone. The same holds for the environment form below.
    EXPECT_EQ(r.toStringCmd(), QStringLiteral("--a 1 --b x y"));
    EXPECT_EQ(r.toStringEnv(), QStringLiteral("a=1 b=x y"));
    EXPECT_EQ(r.toString(), QStringLiteral(", attributes:2, {a: '1', b: 'x y'}"));
    EXPECT_EQ(XRecord().toString(), QStringLiteral(", attributes:0, {}"));
}

// ---- attribute text syntaxes ----

struct SyntaxCase
{
    const char* text;
    // True reads key=value entries separated by semicolons, false reads names followed by quoted
    // values as in a start tag.
    bool entries;
    // True lets a line break end an entry as well, and \r\n counts as one break.
    bool lineBreaks;
    const char* stored; // "k=v;k=v" in key order
};

// Attributes come out in the order of their keys, not in the order of the text, and the expected
// strings are written to match.
QString storedOf(const XRecord& r)
{
    QStringList out;
    for (const auto& kv : r.getAttributes())
        out << kv.first + QLatin1Char('=') + kv.second;
    return out.join(QLatin1Char(';'));
}

// In the start tag syntax a name goes with the next quoted value: "a= b="2"" gives a=2, and even a
// missing equals sign is tolerated. A name without a value, or a value without a name, is dropped.
// Line breaks between the pairs are plain white space.
TEST(AttributeSyntax, Table)
{
    LogCaptureScope log;
    // In the entry syntax a semicolon splits even inside quotes, so "x; y" is cut to x and the
    // rest is dropped. Entries with an empty key or value, a second equals sign or a blank in the
    // key are skipped one by one. That is why "a=1\nb=2" gives nothing when line breaks do not
    // separate: it is one entry with two equals signs. When a key is repeated, the last value
    // wins.
    const SyntaxCase cases[] = {
        {"a=\"1\" b=\"two words\"", false, false, "a=1;b=two words"},
        {"a=\"\"", false, false, "a="},
        {"a= b=\"2\"", false, false, "a=2"},
        {"a=\"1\"  junk", false, false, "a=1"},
        {"a=\"it's\"", false, false, "a=it's"},
        {"a=\"1\" \"2\"", false, false, "a=1"},
        {"a\"1\"", false, false, "a=1"},
        {"charset=UTF-8; q = 0.5", true, false, "charset=UTF-8;q=0.5"},
        {"a=\"x; y\"", true, false, "a=x"},
        {"a = \" padded \"", true, false, "a=padded"},
        {"a \"x\"", true, false, "a=x"},
        {"a; a=; =b; a=b=c; two words=\"x\"; a=\"\"", true, false, ""},
        {"a=1\nb=2", true, true, "a=1;b=2"},
        {"a=1\r\nb=2", true, true, "a=1;b=2"},
        {"a=1\nb=2", true, false, ""},
        {"a=1;a=2", true, false, "a=2"},
        {"", false, false, ""},
        {"", true, true, ""},
        // the attribute part of a start tag as the writer writes it
        {"name=\"Tiska\" version=\"1\" \n        wrapped=\"x\" ", false, false, "name=Tiska;version=1;wrapped=x"},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.text);
        XRecord r;
        r.fromString(QString::fromUtf8(c.text), c.entries, c.lineBreaks);
        EXPECT_EQ(storedOf(r), QString::fromUtf8(c.stored));
    }
}

// fromString() does not clear the record first. An attribute named in the text is overwritten and
// the others stay, so a caller who wants only the new ones must start with an empty record.
TEST(AttributeSyntax, OnlyAdds)
{
    XRecord r;
    r.setString(QStringLiteral("keep"), QStringLiteral("k"));
    r.setString(QStringLiteral("a"), QStringLiteral("old"));
    r.fromString(QStringLiteral("a=new"), true, false);
    EXPECT_EQ(storedOf(r), QStringLiteral("a=new;keep=k"));
}

} // namespace
