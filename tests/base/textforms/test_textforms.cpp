/*
 * Checks the text forms of Qt values, the size type Res, ranges over strings and named objects.
 * Tables pair a value with its exact text, so a changed separator, digit count or fallback text
 * shows up at once. Where a form can be read back, as with byte lists and Res, the value goes out
 * and in again. Input that cannot be used gives a fixed result instead of an exception, and the
 * last test uses a log capture to check which of these cases leave a message and at which level.
 */
#include "common/LogCapture.h"

#include <orv/NameAble.h>
#include <orv/QtTextForms.h>
#include <orv/XStringRef.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLine>
#include <QLineF>
#include <QTemporaryDir>

#include <climits>

using namespace orv;

TEST(QtTextForms, GeometryForms)
{
    // The plain form is x, y, width, height; the coordinate form ends with the far corner,
    // 10+30=40 and 20+40=60. That is one more than QRect::right() and bottom() return.
    // Floating-point values have six decimals.
    const struct
    {
        QString got;
        const char* expected;
    } cases[] = {
        {qt::toString(QRect(10, 20, 30, 40)), "10,20,30,40"},
        {qt::to_string_rect_as_coord(QRect(10, 20, 30, 40)), "10,20,40,60"},
        {qt::toString(QRect()), "0,0,0,0"},
        {qt::toString(QRectF(0.5, 1, 2, 3.25)), "0.500000,1.000000,2.000000,3.250000"},
        {qt::to_string_rect_as_coord(QRectF(0.5, 1, 2, 3.25)), "0.500000,1.000000,2.500000,4.250000"},
        {qt::toString(QPoint(-3, 7)), "-3,7"},
        {qt::toString(QPointF(1.5, 2)), "1.500000,2.000000"},
        {qt::toString(QSize(640, 480)), "640,480"},
        {qt::toString(QSizeF(0.25, 2)), "0.250000,2.000000"},
        {qt::toString(QMargins(1, 2, 3, 4)), "1,2,3,4"},
        {qt::toString(QMarginsF(1, 2, 3, 4.5)), "1.000000,2.000000,3.000000,4.500000"},
        {qt::toString(Res(800, 600)), "800,600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
}

TEST(QtTextForms, DatesAndTimes)
{
    EXPECT_EQ(qt::toString(QDate(2022, 9, 25)), QStringLiteral("2022/09/25"));
    // Milliseconds are padded to three digits, so 42 becomes 042.
    EXPECT_EQ(qt::toString(QTime(17, 15, 53, 42)), QStringLiteral("17:15:53,042"));
    const QDateTime dt(QDate(2022, 9, 25), QTime(7, 5, 3, 9));
    EXPECT_EQ(qt::toString(dt, true), QStringLiteral("2022/09/25 07:05:03,009"));
    EXPECT_EQ(qt::toString(dt, false), QStringLiteral("2022/09/25"));
}

TEST(QtTextForms, ByteListsRoundTrip)
{
    QByteArray all;
    // Runs through all 256 byte values, so NUL and the bytes that are negative as signed char are
    // covered by the round trip.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QByteArray cases[] = {QByteArray(), QByteArray("\x01\x02\xff", 3), QByteArray(1, '\0'), all};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(qt::fromString(qt::asString(bytes)), bytes) << qt::asString(bytes).toStdString();

    // Bytes are written as unsigned numbers: 0xff gives 255, not -1.
    EXPECT_EQ(qt::asString(QByteArray("\x01\x02\xff", 3)), QStringLiteral("1, 2, 255"));
    EXPECT_EQ(qt::asString(QByteArray()), QString());
    EXPECT_TRUE(qt::fromString(QString()).isEmpty());
    // Numbers above 255 keep their low byte: 300 - 256 = 44.
    EXPECT_EQ(qt::fromString(QStringLiteral("300")), QByteArray(1, 44));
    // An unreadable item becomes a zero byte instead of being left out, so later bytes keep their
    // position. The length 3 is given because the expected data holds a NUL.
    EXPECT_EQ(qt::fromString(QStringLiteral("1, x,2")), QByteArray("\x01\x00\x02", 3));
}

TEST(QtTextForms, BytesAsTextStopAtNul)
{
    // The explicit length puts the NUL and "cd" into the array; the text still ends before them.
    EXPECT_EQ(qt::toString(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(qt::toString(QByteArray("\xc3\xa4x")), QString::fromUtf8("äx"));
    EXPECT_EQ(qt::toString(QByteArray()), QString());
}

TEST(QtTextForms, StringRefUrlDir)
{
    // A QStringRef only points into its string, so text has to outlive the reference made from it.
    const QString text = QStringLiteral("hello");
    EXPECT_EQ(qt::toString(text.midRef(1, 3)), QStringLiteral("ell"));
    EXPECT_EQ(qt::toString(QStringRef()), QStringLiteral("{nullptr}"));
    // The URL is shown in readable form, with the space not written as %20.
    EXPECT_EQ(qt::toString(QUrl(QStringLiteral("http://h/a b?x=1"))), QStringLiteral("http://h/a b?x=1"));
    // The parent step is resolved in the text: "/usr/../tmp" becomes "/tmp".
    EXPECT_EQ(qt::toString(QDir(QStringLiteral("/usr/../tmp"))), QStringLiteral("/tmp"));
}

TEST(QtTextForms, FileInfo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1500, 'x'));
    // Closing flushes the buffered bytes, so that the size read from disk below is the full 1500.
    f.close();
    // A KB has 1000 bytes here: 1500 gives 1.50, where 1024 would give 1.46.
    EXPECT_EQ(qt::toString(QFileInfo(path)), QFileInfo(path).absoluteFilePath() + QStringLiteral(", sz:1.50 KB"));
    // A directory is put in brackets and has no size.
    EXPECT_EQ(qt::toString(QFileInfo(dir.path())),
              QLatin1Char('[') + QFileInfo(dir.path()).absoluteFilePath() + QLatin1Char(']'));
    EXPECT_EQ(qt::toString(QFileInfo(QStringLiteral("/"))), QStringLiteral("[/]"));
}

TEST(QtTextForms, VariantForms)
{
    // The big numbers catch a detour through a narrower type: -5000000000 does not fit 32 bits,
    // and 18446744073709551615 is the largest unsigned 64-bit value. Types without a text form get
    // a fixed text, and their type name carries the numeric Qt type id, such as 12 for QByteArray.
    const struct
    {
        QVariant v;
        const char* text;
        const char* type;
    } cases[] = {
        {QVariant(), "{nullptr}", "unknown type:0"},
        {QVariant(true), "true", "bool"},
        {QVariant(-42), "-42", "int"},
        {QVariant(42u), "42", "uint"},
        {QVariant(-5000000000LL), "-5000000000", "longlong"},
        {QVariant(18446744073709551615ULL), "18446744073709551615", "ulonglong"},
        {QVariant(2.5), "2.500000", "double"},
        {QVariant(0.25f), "0.250000", "float"},
        {QVariant(QChar('Q')), "Q", "char"},
        {QVariant(QStringLiteral("text")), "text", "string"},
        {QVariant(QRect(1, 2, 3, 4)), "1,2,3,4", "rect"},
        {QVariant(QRectF(1, 2, 3, 4)), "1.000000,2.000000,3.000000,4.000000", "rectF"},
        {QVariant(QSize(5, 6)), "5,6", "size"},
        {QVariant(QSizeF(5, 6)), "5.000000,6.000000", "sizeF"},
        {QVariant(QPoint(7, 8)), "7,8", "point"},
        {QVariant(QPointF(7, 8)), "7.000000,8.000000", "pointF"},
        {QVariant(QLine(1, 2, 3, 4)), "1,2,3,4", "line"},
        {QVariant(QLineF(1, 2, 3, 4.5)), "1.000000,2.000000,3.000000,4.500000", "lineF"},
        {QVariant(QByteArray("x")), "QVARIANT-TYPE-NOT-SUPPORTED", "unknown type:12"},
        {QVariant(QDate(2022, 1, 1)), "QVARIANT-TYPE-NOT-SUPPORTED", "unknown type:14"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qt::toString(c.v), QString::fromLatin1(c.text)) << c.type;
        EXPECT_EQ(qt::variantTypeAsString(c.v), QString::fromLatin1(c.type)) << c.text;
    }
}

TEST(Res, ParseTable)
{
    // Exactly two parts are needed, split at "x" in either case, with spaces allowed. "800x600x2"
    // and "1024x" therefore leave both sides 0. With two parts each side is read on its own, so
    // "12xq" keeps the width 12 but is not valid.
    const struct
    {
        const char* text;
        unsigned int w;
        unsigned int h;
        bool valid;
    } cases[] = {
        {"800x600", 800, 600, true}, {"800X600", 800, 600, true}, {"800 x 600", 800, 600, true},
        {"800x600x2", 0, 0, false},  {"axb", 0, 0, false},        {"0x0", 0, 0, false},
        {"1024x", 0, 0, false},      {"12xq", 12, 0, false},      {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        const Res r(QString::fromLatin1(c.text));
        EXPECT_EQ(r.width, c.w) << c.text;
        EXPECT_EQ(r.height, c.h) << c.text;
        EXPECT_EQ(r.isValid(), c.valid) << c.text;
    }
}

TEST(Res, TextRoundTripAndCompare)
{
    const Res r(1920, 1080);
    EXPECT_EQ(r.toString(), QStringLiteral("1920x1080"));
    // toString() writes the form that the text constructor reads, so a stored size can be
    // restored.
    EXPECT_TRUE(Res(r.toString()) == r);
    EXPECT_TRUE(r.equals(Res(1920, 1080)));
    EXPECT_FALSE(r == Res(1080, 1920));
    Res moved;
    moved = Res(3, 4);
    EXPECT_EQ(moved.width, 3u);
    EXPECT_EQ(moved.height, 4u);
}

TEST(QtTextForms, RectAspect)
{
    // The result is the largest rectangle with the proportions of the source that fits the target,
    // placed at its top left corner and not centred. For 200x100 in 100x100 the width limits the
    // scale to 0.5, giving 100x50. Small sources grow: 50x50 in 300x100 becomes 100x100.
    const struct
    {
        QRectF source;
        QRectF target;
        QRectF expected;
    } cases[] = {
        {QRectF(0, 0, 200, 100), QRectF(10, 10, 100, 100), QRectF(10, 10, 100, 50)},
        {QRectF(0, 0, 100, 200), QRectF(10, 10, 100, 100), QRectF(10, 10, 50, 100)},
        {QRectF(0, 0, 50, 50), QRectF(0, 0, 300, 100), QRectF(0, 0, 100, 100)},
        {QRectF(0, 0, 2, 1), QRectF(5, 6, 40, 20), QRectF(5, 6, 40, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getRectFAspect(c.source, c.target), c.expected);
}

TEST(XStringRef, Ranges)
{
    const QString s = QStringLiteral("hello");
    // A length of 0 means up to the end, so position 2 of "hello" gives "llo". A range that runs
    // past the end is not shortened but becomes empty: 3+10 is more than 5.
    const struct
    {
        unsigned int pos;
        unsigned int len;
        unsigned int size;
        const char* text;
    } cases[] = {
        {0, 0, 5, "hello"}, {2, 0, 3, "llo"}, {1, 3, 3, "ell"}, {3, 10, 0, ""}, {5, 0, 0, ""}, {6, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const XStringRef r(s, c.pos, c.len);
        EXPECT_EQ(r.size(), c.size) << c.pos << "+" << c.len;
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.text)) << c.pos << "+" << c.len;
        // The start is reported as given, even for a refused range such as position 6.
        EXPECT_EQ(r.posBegin(), c.pos);
    }
    EXPECT_EQ(XStringRef(s).size(), 5u);
    // The end is the index of the last character, not one past it: 1+3-1=3.
    EXPECT_EQ(XStringRef(s, 1, 3).posEnd(), 3u);
    EXPECT_EQ(XStringRef(s, 0, 0).toStringInfo(),
              QStringLiteral("pos:0, size:5, <<<hello>>> original <<<hello>>>, size:5"));
}

TEST(XStringRef, CharAccessAndInvalid)
{
    const QString s = QStringLiteral("abc");
    XStringRef r(s, 1, 2);
    // Indexes count from the start of the range, so 0 is the "b" at position 1 of the string.
    EXPECT_EQ(r.charAt(0), QChar('b'));
    EXPECT_EQ(r[1], QChar('c'));
    // An index past the range gives a null character, although the check lies with charAt() and
    // not with the caller.
    EXPECT_TRUE(r.charAt(2).isNull());
    r.setInvalid();
    EXPECT_EQ(r.size(), 0u);
    EXPECT_TRUE(r.toString().isEmpty());
    EXPECT_TRUE(r.charAt(0).isNull());

    const XStringRef inv = XStringRef::createInvalidStringRef();
    EXPECT_EQ(inv.size(), 0u);
    // An invalid range reports the largest unsigned value as its end, so code that loops up to
    // posEnd() must look at size() first.
    EXPECT_EQ(inv.posEnd(), UINT_MAX);
}

TEST(NameAble, Names)
{
    // A null C string is accepted and counts as having no name; a null QString then matches it.
    NameAble none(static_cast<const char*>(nullptr));
    EXPECT_FALSE(none.hasName());
    EXPECT_TRUE(none.isName(QString()));
    EXPECT_EQ(none.orvType(), QStringLiteral("NameAble"));

    // The bytes are read as UTF-8, so the non-ASCII letters survive.
    NameAble utf8(u8"Grüße");
    EXPECT_EQ(utf8.getName(), QString::fromUtf8(u8"Grüße"));
    NameAble copy(utf8);
    // Renaming the copy must not reach the original, which is checked next.
    copy.setName(QStringLiteral("other"));
    EXPECT_EQ(utf8.toString(), QString::fromUtf8(u8"Grüße"));
    EXPECT_TRUE(copy.isName(QStringLiteral("other")));
    EXPECT_FALSE(copy.isName(QStringLiteral("Other")));
}

TEST(QtTextForms, WarningsForUnreadableValues)
{
    // Has to exist before the calls below, as their messages are what this test is about.
    LogCapture log;
    EXPECT_EQ(qt::toString(QVariant(QByteArray("x"))), QStringLiteral("QVARIANT-TYPE-NOT-SUPPORTED"));
    EXPECT_EQ(Res(QStringLiteral("800x600x2")).width, 0u);
    // Each unreadable side logs its own message, so this one call accounts for both the 'a' and
    // the 'b' line.
    EXPECT_EQ(Res(QStringLiteral("axb")).height, 0u);
    EXPECT_EQ(Res(QStringLiteral("0x0")).width, 0u);
    // The object is dropped at once; only the message from its constructor matters. Its level is
    // 0x4, while the other messages have 0x8.
    XStringRef(QStringLiteral("hello"), 3, 10);
    const auto lines = log.lines();
    const struct
    {
        const char* text;
        unsigned int level;
    } expected[] = {
        {"::variantToString, type 'QByteArray' actually not supported !", 0x8},
        {"Res::Res, s: '800x600x2', so w=0,h=0", 0x8},
        {"Res::Res, w: 'a'", 0x8},
        {"Res::Res, h: 'b'", 0x8},
        {"XStringRef::XStringRef, ((pos + len) > s.length(), 3+10 > 5", 0x4},
    };
    for (const auto& e : expected) {
        const auto* line = log.find(lines, QString::fromLatin1(e.text));
        // Ends the test when the message is absent, because the next check reads through the
        // pointer.
        ASSERT_NE(line, nullptr) << e.text;
        EXPECT_EQ(line->level, e.level) << e.text;
    }
    // 0x0 is read without a line
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("'0x0'")));
    // A side that reads as the number 0 is not a parse failure, so no message may quote '0' the
    // way it quotes 'a'.
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("'0'")));
}
