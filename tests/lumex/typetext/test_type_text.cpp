/*
 * Reads text into typed values with parseType, writes them back with typeToString and compares
 * both the verdict and the resulting text. Rows in a table name a type, and readers() maps that
 * name to a function that runs readWrite for the C++ type with a known start value, so one loop
 * covers scalars, Qt value types, vectors and arrays. The other tests look at what the written
 * text can't show: precision, font weight, log messages and how smartParse treats its target on
 * failure.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/editors/TypeText.h>

#include <QGuiApplication>
#include <QLineEdit>

#include <functional>
#include <map>

using namespace orv;

namespace {

// Reads a text as the named type (from a start value that writes as "start") and writes it back.
struct Outcome
{
    bool accepted;
    // Written from the same variable after the read, so on a refusal it shows what the read left
    // behind.
    QString written;
};

template <typename T>
Outcome readWrite(const QString& text, T start)
{
    // start is a copy that parseType changes in place, so its initial value shows through where
    // the read leaves it alone.
    const bool ok = parseType(text, start);
    return Outcome{ok, typeToString(start)};
}

const std::map<QString, std::function<Outcome(const QString&)>>& readers()
{
    // Built once, on the first call. The template arguments are spelled out because a bare 5 would
    // be deduced as int and pick the wrong reader. Starting from 5 rather than 0 tells a kept
    // value from a zeroed one.
    static const std::map<QString, std::function<Outcome(const QString&)>> table = {
        {"short", [](const QString& t) { return readWrite<short>(t, 5); }},
        {"ushort", [](const QString& t) { return readWrite<unsigned short>(t, 5); }},
        {"int", [](const QString& t) { return readWrite<int>(t, 5); }},
        {"uint", [](const QString& t) { return readWrite<unsigned int>(t, 5); }},
        {"long", [](const QString& t) { return readWrite<long long>(t, 5); }},
        {"ulong", [](const QString& t) { return readWrite<unsigned long long>(t, 5); }},
        {"float", [](const QString& t) { return readWrite<float>(t, 5.0f); }},
        {"double", [](const QString& t) { return readWrite<double>(t, 5.0); }},
        {"bool", [](const QString& t) { return readWrite<bool>(t, true); }},
        {"QString", [](const QString& t) { return readWrite<QString>(t, QStringLiteral("start")); }},
        {"QColor", [](const QString& t) { return readWrite<QColor>(t, QColor(Qt::blue)); }},
        {"QFont", [](const QString& t) { return readWrite<QFont>(t, QFont(QStringLiteral("Start"), 5)); }},
        {"QTimeZone", [](const QString& t) { return readWrite<QTimeZone>(t, QTimeZone(QByteArray("UTC"))); }},
        {"QMargins", [](const QString& t) { return readWrite<QMargins>(t, QMargins(5, 5, 5, 5)); }},
        {"QPoint", [](const QString& t) { return readWrite<QPoint>(t, QPoint(5, 5)); }},
        {"QPointF", [](const QString& t) { return readWrite<QPointF>(t, QPointF(5, 5)); }},
        {"QRect", [](const QString& t) { return readWrite<QRect>(t, QRect(5, 5, 5, 5)); }},
        {"QRectF", [](const QString& t) { return readWrite<QRectF>(t, QRectF(5, 5, 5, 5)); }},
        {"QSize", [](const QString& t) { return readWrite<QSize>(t, QSize(5, 5)); }},
        {"QSizeF", [](const QString& t) { return readWrite<QSizeF>(t, QSizeF(5, 5)); }},
        {"Vector2", [](const QString& t) { return readWrite<Vector2>(t, Vector2(5, 5)); }},
        {"Vector3", [](const QString& t) { return readWrite<Vector3>(t, Vector3(5, 5, 5)); }},
        {"Vector4", [](const QString& t) { return readWrite<Vector4>(t, Vector4(5, 5, 5, 5)); }},
        {"arrayInt", [](const QString& t) { return readWrite<GuiArray<int>>(t, {}); }},
        {"arrayUInt", [](const QString& t) { return readWrite<GuiArray<unsigned int>>(t, {}); }},
        {"arrayLong", [](const QString& t) { return readWrite<GuiArray<long long>>(t, {}); }},
        {"arrayULong", [](const QString& t) { return readWrite<GuiArray<unsigned long long>>(t, {}); }},
        {"arrayFloat", [](const QString& t) { return readWrite<GuiArray<float>>(t, {}); }},
        {"arrayDouble", [](const QString& t) { return readWrite<GuiArray<double>>(t, {}); }},
        {"stringEnum", [](const QString& t) { return readWrite<StringEnum>(t, StringEnum(QStringLiteral("0,s"))); }},
        {"string64", [](const QString& t) { return readWrite<String64>(t, String64()); }},
    };
    return table;
}

// The rows pin the limits of the text forms. Integers are decimal and range checked, so short
// refuses 32768 and int refuses 0x10; 1e39 is beyond float, and the rows with nan or inf are
// refused.
struct Row
{
    const char* type;
    // Empty parts between commas are skipped, so "3,,4" is the point 3,4, while "3" and "3,4,5"
    // have the wrong count. The font family "%1x" must come back unchanged; chained QString::arg
    // calls would replace the %1 inside the name.
    const char* text;
    // Acceptance can be lenient: for bool, TRUE, True and 1 give true, while yes, on and tRUE are
    // accepted as false. An unknown colour name is accepted and written as #000000.
    bool accepted;
    // Arrays differ on refusal: they keep the elements before the bad one, so "1,x,3" leaves 1.
    // Single reals are written with six significant digits, array elements with six decimals.
    const char* written; // the value written after the read (the start value when refused)
};

// One row per case: every value type, its accepted forms, refusals and the written form.
const Row kRows[] = {
    {"short", "-32768", true, "-32768"},
    {"short", "32768", false, "5"},
    {"ushort", "65535", true, "65535"},
    {"ushort", "-1", false, "5"},
    {"int", "42", true, "42"},
    {"int", "0x10", false, "5"},
    {"int", "4 2", false, "5"},
    {"int", "", false, "5"},
    {"int", "2147483648", false, "5"},
    {"uint", "4294967295", true, "4294967295"},
    {"long", "-9223372036854775808", true, "-9223372036854775808"},
    {"ulong", "18446744073709551615", true, "18446744073709551615"},
    {"ulong", "18446744073709551616", false, "5"},
    {"float", "0.5", true, "0.5"},
    {"float", "-2", true, "-2"},
    {"float", "1e39", false, "5"},
    {"double", "1234567", true, "1.23457e+06"},
    {"double", "abc", false, "5"},
    {"float", "nan", false, "5"},
    {"float", "-inf", false, "5"},
    {"double", "nan", false, "5"},
    {"double", "inf", false, "5"},
    {"QPointF", "nan,1", false, "5,5"},
    {"Vector3", "nan,1,2", false, "5,5,5"},
    {"Vector4", "1,2,3,inf", false, "5,5,5,5"},
    {"arrayFloat", "1,nan,2", false, "1.000000"},
    {"arrayDouble", "nan,1,2", false, ""},
    {"bool", "TRUE", true, "true"},
    {"bool", "True", true, "true"},
    {"bool", "1", true, "true"},
    {"bool", "yes", true, "false"},
    {"bool", "on", true, "false"},
    {"bool", "tRUE", true, "false"},
    {"bool", "0", true, "false"},
    {"QString", " a b ", true, " a b "},
    {"QColor", "#FF0000", true, "#ff0000"},
    {"QColor", "red", true, "#ff0000"},
    {"QColor", "nocolor", true, "#000000"},
    {"QFont", "Arial,10,true,false", true, "Arial,10,true,false"},
    {"QFont", " Arial ,10,1,1", true, "Arial,10,true,true"},
    {"QFont", "Arial,10", false, "Start,5,false,false"},
    {"QFont", "%1x,20,3,0", true, "%1x,20,false,false"},
    {"QFont", "Arial, 10,true,false", true, "Arial,10,true,false"},
    {"QFont", "Arial,10, true,false", true, "Arial,10,false,false"},
    {"QTimeZone", "Europe/Berlin", true, "Europe/Berlin"},
    {"QTimeZone", "Mars/Olympus", false, "UTC"},
    {"QTimeZone", "", false, "UTC"},
    {"QMargins", "1,2,3,4", true, "1,2,3,4"},
    {"QMargins", "1,2,3", false, "5,5,5,5"},
    {"QPoint", "3,4", true, "3,4"},
    {"QPoint", "3,,4", true, "3,4"},
    {"QPoint", ",3,4,", true, "3,4"},
    {"QPoint", "3", false, "5,5"},
    {"QPoint", "3,4,5", false, "5,5"},
    {"QPoint", "", false, "5,5"},
    {"QPoint", "1;2", false, "5,5"},
    {"QPointF", "0.1,2", true, "0.1,2"},
    {"QRect", "10,20,30,40", true, "10,20,30,40"},
    {"QRectF", "0.5,1,2,1e+07", true, "0.5,1,2,1e+07"},
    {"QSize", "-1,-1", true, "-1,-1"},
    {"QSizeF", "1234567,0.5", true, "1.23457e+06,0.5"},
    {"Vector2", "1,2", true, "1,2"},
    {"Vector3", "1,2", false, "5,5,5"},
    {"Vector3", "1,2,3", true, "1,2,3"},
    {"Vector4", "1,2,3,x", false, "5,5,5,5"},
    {"Vector4", "1,2,3,4", true, "1,2,3,4"},
    {"arrayInt", "", true, ""},
    {"arrayInt", "1,2,,3", true, "1,2,3"},
    {"arrayInt", "1,x,3", false, "1"},
    {"arrayUInt", "4294967295,0", true, "4294967295,0"},
    {"arrayLong", "-5,6", true, "-5,6"},
    {"arrayULong", "18446744073709551615", true, "18446744073709551615"},
    {"arrayFloat", "1.5,2", true, "1.500000,2.000000"},
    {"arrayDouble", "1.5,2", true, "1.500000,2.000000"},
    {"stringEnum", "2,low,medium,high", true, "2,low,medium,high"},
    {"string64", "aGFsbG8=", true, "hallo"},
};

TEST(TypeText, EveryTypeReadsAndWritesItsTextForm)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.type) + " <" + row.text + ">");
        const auto it = readers().find(QString::fromLatin1(row.type));
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(it, readers().end());
        const Outcome out = it->second(QString::fromUtf8(row.text));
        EXPECT_EQ(out.accepted, row.accepted);
        EXPECT_EQ(out.written, QString::fromUtf8(row.written));
    }
}

TEST(TypeText, RealsReadWithTheirOwnPrecision)
{
    QPointF p;
    ASSERT_TRUE(parseType(QStringLiteral("0.1,2"), p));
    // The coordinate passes through float and holds about 0.10000000149. The table can't show
    // this, since six digits write it as 0.1.
    EXPECT_EQ(p.x(), static_cast<double>(0.1f)); // single precision
    GuiArray<double> a;
    ASSERT_TRUE(parseType(QStringLiteral("0.1"), a));
    ASSERT_EQ(a.values.size(), 1u);
    EXPECT_EQ(a.values[0], 0.1); // full double precision
    EXPECT_EQ(a.toString(), QStringLiteral("size():1, [0.100000]"));
}

TEST(TypeText, FontKeepsFamilyBoldAndItalic)
{
    QFont f;
    ASSERT_TRUE(parseType(QStringLiteral("Arial,10,true,false"), f));
    EXPECT_EQ(f.family(), QStringLiteral("Arial"));
    EXPECT_EQ(f.pointSize(), 10);
    EXPECT_EQ(f.weight(), 75);
    EXPECT_FALSE(f.italic());
    // Weights in between don't survive a round trip: 63 is written as true, and reading true gives
    // 75.
    QFont demi(QStringLiteral("Arial"), 10, 63);
    EXPECT_EQ(typeToString(demi), QStringLiteral("Arial,10,true,false"));
    QFont light(QStringLiteral("Arial"), 10, 25);
    EXPECT_EQ(typeToString(light), QStringLiteral("Arial,10,false,false"));
}

// A bad point size resets the font to the application font, with the reader's message.
TEST(TypeText, FontSizeRefusalsResetAndWarn)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Arial,97,false,false", "::parseType, size: 97 is too big. maximum is:96"},
        {"Arial,ten,false,false", "::parseType, cannot parse<uint> this 'ten', line is 'Arial,ten,false,false'"}};
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A bad size overwrites this start font, whereas a text with too few fields, such as
        // "Arial,10" in the table, leaves it alone.
        QFont f(QStringLiteral("Start"), 5);
        EXPECT_FALSE(parseType(QString::fromLatin1(c.text), f));
        EXPECT_EQ(f, QGuiApplication::font());
    }
    const auto lines = log.lines();
    for (const Case& c : cases) {
        const auto* line = log.find(lines, QString::fromLatin1(c.message));
        // Fatal, since the level is read through this pointer next.
        ASSERT_NE(line, nullptr) << c.message;
        EXPECT_EQ(line->level, 8u);
    }
    QFont ok96;
    EXPECT_TRUE(parseType(QStringLiteral("Arial,96,false,false"), ok96));
    EXPECT_EQ(ok96.pointSize(), 96);
}

TEST(TypeText, SmartParseTakesTheWholeValueOrWarns)
{
    QLineEdit field;
    GuiArray<int> a;
    // More old elements than the new text has, to show that the contents are replaced, not partly
    // overwritten or extended.
    a.values = {9, 9, 9, 9};
    field.setText(QStringLiteral("1,2"));
    ASSERT_TRUE(smartParse(&field, a));
    EXPECT_EQ(a.values, (std::vector<int>{1, 2}));

    LogCapture log;
    field.setText(QStringLiteral("1,x,3"));
    // parseType alone would leave the 1 read before the x, as the array rows show; smartParse must
    // keep the old value whole.
    EXPECT_FALSE(smartParse(&field, a));
    EXPECT_EQ(a.values, (std::vector<int>{1, 2}));
    QPoint p(7, 8);
    field.setText(QStringLiteral(" 1;2"));
    EXPECT_FALSE(smartParse(&field, p));
    EXPECT_EQ(p, QPoint(7, 8));
    const auto lines = log.lines();
    // The message names the C++ type and quotes the field's text untrimmed, with the leading space
    // of ' 1;2'.
    EXPECT_NE(log.find(lines, QStringLiteral("::smartParse<GuiArray<int>>, parsing problems with: '1,x,3'")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("::smartParse<QPoint>, parsing problems with: ' 1;2'")), nullptr);
}

} // namespace
