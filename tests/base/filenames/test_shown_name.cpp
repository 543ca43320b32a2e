// Names shown with their invisible format characters written out.
#include <orv/FileNames.h>

#include <QString>

#include <gtest/gtest.h>

// A format character comes out as <U+ plus its code point in upper-case hex, at least four digits
// long, plus >: the soft hyphen gives <U+00AD>, the tag character past the basic plane <U+E0001>.
// That last one is a surrogate pair in a QString, so it must be read as one code point. The lone
// surrogate 0xDCFF is no format character and stays as it is.
TEST(ShownName, FormatCharactersAreWrittenOutAndEverythingElseStays)
{
    const struct
    {
        // Only a label for the trace of a failing row.
        const char* name;
        QString given;
        QString shown;
    } cases[] = {
        {"plain", QStringLiteral("plain.txt"), QStringLiteral("plain.txt")},
        {"right-to-left override", QStringLiteral("rtl\u202Eexe.txt"), QStringLiteral("rtl<U+202E>exe.txt")},
        {"embeddings and their end", QStringLiteral("\u202A\u202Bx\u202C\u202D"),
         QStringLiteral("<U+202A><U+202B>x<U+202C><U+202D>")},
        {"isolates", QStringLiteral("a\u2066b\u2067c\u2068d\u2069"),
         QStringLiteral("a<U+2066>b<U+2067>c<U+2068>d<U+2069>")},
        {"direction marks", QStringLiteral("\u200Ea\u200F"), QStringLiteral("<U+200E>a<U+200F>")},
        {"zero-width characters", QStringLiteral("a\u200Bb\u200Cc\u200Dd"),
         QStringLiteral("a<U+200B>b<U+200C>c<U+200D>d")},
        {"byte-order mark and soft hyphen", QStringLiteral("\uFEFFname\u00AD.txt"),
         QStringLiteral("<U+FEFF>name<U+00AD>.txt")},
        {"a format character past the basic plane", QString::fromUcs4(U"tag\U000E0001.txt"),
         QStringLiteral("tag<U+E0001>.txt")},
        {"letters, marks and symbols of other scripts",
         QString::fromUcs4(U"caf\u00e9 \u65e5\u672c \u05e9\u05dc\u05d5\u05dd \U0001F600"),
         QString::fromUcs4(U"caf\u00e9 \u65e5\u672c \u05e9\u05dc\u05d5\u05dd \U0001F600")},
        {"a byte that is no UTF-8, kept by the codec", QString(QChar(0xDCFF)) + QStringLiteral(".txt"),
         QString(QChar(0xDCFF)) + QStringLiteral(".txt")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides become std::string so that gtest prints a mismatch as text.
        EXPECT_EQ(orv::shownName(c.given).toStdString(), c.shown.toStdString());
    }
}
