// Every text the sources hand to xt() as a literal has its English, German and Russian form in the
// program's language table.
#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XTools.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <memory>

namespace {

const QString kRoot = QStringLiteral(ORV_SOURCE_ROOT);

// The string literals from pos on (adjacent ones joined), escapes decoded; pos is at the first '"'.
QString readLiterals(const QString& text, int pos)
{
    QString out;
    while (pos < text.size()) {
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        if (pos >= text.size() || text.at(pos) != QLatin1Char('"'))
            break;
        for (++pos; pos < text.size() && text.at(pos) != QLatin1Char('"'); ++pos) {
            QChar c = text.at(pos);
            if (c == QLatin1Char('\\') && pos + 1 < text.size()) {
                const QChar n = text.at(++pos);
                if (n == QLatin1Char('u') && pos + 4 < text.size()) {
                    c = QChar(text.mid(pos + 1, 4).toUShort(nullptr, 16));
                    pos += 4;
                } else {
                    c = n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('t') ? QChar('\t') : n;
                }
            }
            out += c;
        }
        ++pos;
    }
    return out;
}

// key -> first file that uses it
std::map<QString, QString> scanKeys()
{
    static const QRegularExpression call(QStringLiteral(
        R"(\bxt\(\s*(?:QStringLiteral\(|QString::fromUtf8\(|QString::fromLatin1\(|QLatin1String\()?\s*")"));
    std::map<QString, QString> keys;
    for (const char* folder : {"trosk", "lumex"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch hit = m.next();
                keys.emplace(readLiterals(text, hit.capturedEnd() - 1), path.mid(kRoot.size() + 1));
            }
        }
    }
    return keys;
}

// the text of the first message whose English text is key and that has the language
QString lookUp(const orv::XNode& table, const QString& key, const QString& lang)
{
    for (const orv::XNode* message : table.children()) {
        if (!message->isType(QStringLiteral("Message")))
            continue;
        const orv::XNode* en = message->query(QStringLiteral("en"));
        const orv::XNode* text = message->query(lang);
        if (en && en->isText(key) && text && text->hasText())
            return orv::XTools::normalizeText(text->getText());
    }
    return QString();
}

} // namespace

TEST(Translations, EveryKeyOfTheSourcesHasEnglishGermanAndRussian)
{
    const std::map<QString, QString> keys = scanKeys();
    // the scan itself works: plain, QStringLiteral, joined and escaped literals
    ASSERT_GT(keys.size(), 150u);
    for (const char* known :
         {"Apply", "Web Search", "Copy \u2192 Content Search", "Do you really want to delete\nall Bookmarks ?"})
        EXPECT_EQ(keys.count(QString::fromUtf8(known)), 1u) << known;

    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(kRoot + QStringLiteral("/trosk/res/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    for (const auto& key : keys) {
        for (const QString& lang : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ru")}) {
            // xt() keeps the spaces around a key; the table holds it trimmed
            const QString text = lookUp(*table, key.first.trimmed(), lang);
            EXPECT_FALSE(text.isEmpty()) << lang.toStdString() << " missing for '" << key.first.toStdString() << "' ("
                                         << key.second.toStdString() << ")";
            // the filled-in places survive the translation
            for (const QString& mark : {QStringLiteral("$"), QStringLiteral("%1"), QStringLiteral("\n")})
                EXPECT_EQ(text.count(mark), key.first.count(mark))
                    << lang.toStdString() << " '" << text.toStdString() << "' for '" << key.first.toStdString() << "'";
        }
    }
}

// The reasons of the expression parser come as a variable key, out of reach of the scan above.
TEST(Translations, EveryReasonOfTheExpressionParserHasGermanAndRussian)
{
    using orv::dadi::XContentFilter;
    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(kRoot + QStringLiteral("/trosk/res/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    for (int p = XContentFilter::NoProblem + 1; p < XContentFilter::ParseProblemCount; ++p) {
        const QString key = XContentFilter::parse_problem_text(XContentFilter::ParseProblem(p));
        for (const QString& lang : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ru")}) {
            const QString text = lookUp(*table, key, lang);
            EXPECT_FALSE(text.isEmpty()) << lang.toStdString() << " missing for '" << key.toStdString() << "'";
            for (const QString& mark : {QStringLiteral("%1"), QStringLiteral("%2")})
                EXPECT_EQ(text.count(mark), key.count(mark)) << lang.toStdString() << " '" << text.toStdString() << "'";
        }
    }
}
