/*
 * Fixes how "$" placeholders are filled and how values turn into text, first through xprintF,
 * which returns a string, then through xprintToStream and XStringStream, which add to text already
 * there. The large table holds one small call per rule. The stream cases check when text becomes
 * visible and which settings a stream keeps.
 */
#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/XStringStream.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QPoint>
#include <QSize>

#include <functional>

using namespace orv;

namespace {

// Has nothing but a member toString, so it shows that xprintF falls back on that member for types
// of its callers.
struct Named
{
    QString toString() const { return QStringLiteral("named-object"); }
};

struct Case
{
    const char* name;
    // Holds the call itself, so it runs in the checking loop, and lambdas with and without
    // captures fit into one table.
    std::function<QString()> build;
    QString expected;
};

} // namespace

// Arguments fill the placeholders from left to right; spare placeholders stay as "$" and spare
// arguments vanish. "$$" is no escape: with the argument 7 it gives "7$". A C string format is
// read as Latin-1 when arguments follow, but as UTF-8 when it stands alone.
TEST(XPrint, PlaceholderRules)
{
    // A typed variable, so that the argument arrives as a C string that is null and not as a bare
    // nullptr.
    const char* nullText = nullptr;
    const Case cases[] = {
        {"two placeholders", [] { return xprintF("x=$, y=$", 1, 2); }, "x=1, y=2"},
        {"fewer args than $: rest verbatim", [] { return xprintF("$ and $ and $", "a"); }, "a and $ and $"},
        {"more $ than args", [] { return xprintF("$-$-$", 1, 2); }, "1-2-$"},
        {"no placeholder", [] { return xprintF("value", 5); }, "value"},
        {"adjacent", [] { return xprintF("$$", 7); }, "7$"},
        {"surplus args dropped", [] { return xprintF("a $ b", 1, 2, 3); }, "a 1 b"},
        {"null format with args", [] { return xprintF(nullptr, 1); }, ""},
        {"null format alone", [] { return xprintF(static_cast<const char*>(nullptr)); }, ""},
        {"null C string", [nullText] { return xprintF("<$>", nullText); }, "<nullptr>"},
        {"bools", [] { return xprintF("$/$", true, false); }, "true/false"},
        {"double fixed six", [] { return xprintF("$", 2.5); }, "2.500000"},
        {"float fixed six", [] { return xprintF("$", 3.14f); }, "3.140000"},
        {"negative and unsigned", [] { return xprintF("$ $ $", -7, 4000000000u, -9000000000LL); },
         "-7 4000000000 -9000000000"},
        {"short and ulong", [] { return xprintF("$,$", static_cast<short>(-3), 18446744073709551615ULL); },
         "-3,18446744073709551615"},
        {"QString argument", [] { return xprintF("[$]", QString::fromUtf8("\xc3\xa4\xe4\xb8\xad")); },
         QString::fromUtf8("[\xc3\xa4\xe4\xb8\xad]")},
        {"C string is UTF-8", [] { return xprintF("[$]", "\xc3\xa4"); }, QString::fromUtf8("[\xc3\xa4]")},
        {"format bytes are Latin-1 with args", [] { return xprintF("\xe4$", 1); }, QString::fromLatin1("\xe4") + "1"},
        {"format alone is UTF-8", [] { return xprintF("\xc3\xa4"); }, QString::fromUtf8("\xc3\xa4")},
        {"member toString", [] { return xprintF("obj:$", Named()); }, "obj:named-object"},
        {"Qt text form: point", [] { return xprintF("p=$", QPoint(3, -4)); }, "p=" + qt::toString(QPoint(3, -4))},
        {"Qt text form: size", [] { return xprintF("s=$", QSize(8, 6)); }, "s=" + qt::toString(QSize(8, 6))},
        {"Qt text form wins over member toString", [] { return xprintF("$", QDate(2022, 9, 25)); },
         qt::toString(QDate(2022, 9, 25))},
        {"char is a character", [] { return xprintF("$", 'z'); }, "z"},
        // a translated format is text: its characters stay, the placeholder rules are the same
        {"text format in Russian", [] { return xprintF(QString::fromUtf8("'$' \xd1\x83\xd0\xb6\xd0\xb5"), "de"); },
         QString::fromUtf8("'de' \xd1\x83\xd0\xb6\xd0\xb5")},
        {"text format: more $ than args", [] { return xprintF(QString::fromUtf8("\xc3\xa4$-$"), 1); },
         QString::fromUtf8("\xc3\xa4") + "1-$"},
        {"text format: surplus args dropped", [] { return xprintF(QStringLiteral("a $ b"), 1, 2); }, "a 1 b"},
        {"text format: no placeholder", [] { return xprintF(QStringLiteral("value"), 5); }, "value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.build(), c.expected) << c.name;
    // the case above only shows the precedence while the two forms differ
    EXPECT_NE(qt::toString(QDate(2022, 9, 25)), QDate(2022, 9, 25).toString());
}

TEST(XPrint, ToStreamAppendsToExistingText)
{
    XStringStream stream;
    stream << "head ";
    // Each call fills its own format from its own arguments and leaves the earlier text alone.
    xprintToStream(stream, "$+$=$", 1, 2, 3);
    xprintToStream(stream, " tail $", "x");
    EXPECT_EQ(stream.toString(), "head 1+2=3 tail x");
}

TEST(XStringStream, ToStringReturnsAllTextWrittenSoFar)
{
    XStringStream s;
    s << "a";
    EXPECT_EQ(s.toString(), "a");
    // Reading the text in between does not clear it, so this adds to "a". Doubles get six
    // decimals.
    s << "b" << 1.5;
    EXPECT_EQ(s.toString(), "ab1.500000");
    EXPECT_TRUE(s.isOK());
    EXPECT_EQ(s.statusToString(), "Ok");
}

TEST(XStringStream, WritesUtf8AndAppendF)
{
    QString target;
    {
        // The stream writes into target and is destroyed before target is read, so nothing can be
        // left in a buffer.
        XStringStream s(target);
        s << QString::fromUtf8("\xe4\xb8\xad");
        s.appendF(" ok");
        // A null text adds nothing.
        s.appendF(nullptr);
    }
    EXPECT_EQ(target, QString::fromUtf8("\xe4\xb8\xad ok"));

    XStringStream bytes;
    bytes << QString::fromUtf8("\xc3\xa4");
    EXPECT_EQ(bytes.toString(), QString::fromUtf8("\xc3\xa4"));
}

TEST(XStringStream, DefaultNotationIsCopiedAtConstruction)
{
    XStringStream fixed;
    XStringStream::defaultNumberNotation = QTextStream::ScientificNotation;
    XStringStream scientific;
    // Reset before anything is written: scientific still prints 1.250000e+03, so the notation was
    // taken when the stream was built. Later streams also get the usual default back.
    XStringStream::defaultNumberNotation = QTextStream::FixedNotation;
    fixed << 1250.0;
    scientific << 1250.0;
    EXPECT_EQ(fixed.toString(), "1250.000000");
    EXPECT_EQ(scientific.toString(), "1.250000e+03");
}
