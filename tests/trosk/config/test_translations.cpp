// Every text the sources hand to xt() as a literal has its English, German and Russian form in the
// program's language table.
#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XTools.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kRoot = QStringLiteral(ORV_SOURCE_ROOT);

// Calls f with the path (from the source root) and the text of every C++ source of the program and
// the GUI library.
void forEachSource(const std::function<void(const QString&, const QString&)>& f)
{
    for (const char* folder : {"trosk", "lumex"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                f(path.mid(kRoot.size() + 1), QString::fromUtf8(file.readAll()));
        }
    }
}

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
    forEachSource([&keys](const QString& path, const QString& text) {
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            keys.emplace(readLiterals(text, hit.capturedEnd() - 1), path);
        }
    });
    return keys;
}

// The texts of counts: the two literals of every xtCount(n, one, many) -> first file that uses them
std::map<QString, QString> scanCountKeys()
{
    static const QRegularExpression call(
        QStringLiteral(R"(\bxtCount\([^;]*?QStringLiteral\(\s*"(?:[^"\\]|\\.)*"\s*\)\s*,\s*QStringLiteral\(\s*")"));
    static const QRegularExpression first(QStringLiteral(R"(QStringLiteral\(\s*")"));
    std::map<QString, QString> keys;
    forEachSource([&keys](const QString& path, const QString& text) {
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            const QRegularExpressionMatch one = first.match(text, hit.capturedStart());
            keys.emplace(readLiterals(text, one.capturedEnd() - 1), path);
            keys.emplace(readLiterals(text, hit.capturedEnd() - 1), path);
        }
    });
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

// The texts of counts have every language, and a third form (" | ") keeps the places of the English.
TEST(Translations, EveryCountTextHasItsFormsInGermanAndRussian)
{
    const std::map<QString, QString> keys = scanCountKeys();
    // the scan finds both texts of a call, spread over lines
    for (const char* known :
         {", $ file left out by the filter: $", ", $ files left out by the filter: $", "read %1 line", "read %1 lines"})
        EXPECT_EQ(keys.count(QString::fromUtf8(known)), 1u) << known;

    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(kRoot + QStringLiteral("/trosk/res/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    for (const auto& key : keys) {
        for (const QString& lang : {QStringLiteral("de"), QStringLiteral("ru")}) {
            const QString text = lookUp(*table, key.first.trimmed(), lang);
            EXPECT_FALSE(text.isEmpty()) << lang.toStdString() << " missing for '" << key.first.toStdString() << "' ("
                                         << key.second.toStdString() << ")";
            const QStringList forms = text.split(QStringLiteral(" | "));
            EXPECT_LE(forms.size(), 2) << text.toStdString();
            for (const QString& form : forms)
                for (const QString& mark : {QStringLiteral("$"), QStringLiteral("%1"), QStringLiteral("\n")})
                    EXPECT_EQ(form.count(mark), key.first.count(mark))
                        << lang.toStdString() << " '" << form.toStdString() << "' for '" << key.first.toStdString()
                        << "'";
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
            for (const QString& mark : {QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")})
                EXPECT_EQ(text.count(mark), key.count(mark)) << lang.toStdString() << " '" << text.toStdString() << "'";
        }
    }
}

// A refused expression is explained in the user's language: what is wrong and how to write it.
TEST(Translations, RefusedExpressionsSayWhatIsWrongInEveryLanguage)
{
    using orv::dadi::XContentFilter;
    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(kRoot + QStringLiteral("/trosk/res/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    struct Case
    {
        const char* expression;
        const char* lang;
        const char* reason;
    };
    const Case cases[] = {
        {"GPL MIT", "en",
         "Two terms need an operator between them: write GPL & MIT (both), GPL | MIT (either) or, for the words side "
         "by side, \"GPL MIT\""},
        {"GPL MIT", "de",
         "Zwischen zwei Begriffen steht ein Operator: schreiben Sie GPL & MIT (beide), GPL | MIT (einer davon) oder, "
         "für die Wörter nebeneinander, \"GPL MIT\""},
        {"GPL MIT", "ru",
         "Между двумя терминами нужен оператор: напишите GPL & MIT (оба), GPL | MIT (любой) или, для слов подряд, "
         "\"GPL MIT\""},
        {"GPL-2.0+", "en",
         "The signs + , ! stand between words: to search for GPL-2.0+, quote it: \"GPL-2.0+\"; to join terms, use & or "
         "|"},
        {"GPL-2.0+", "de",
         "Die Zeichen + , ! trennen Wörter: um GPL-2.0+ zu suchen, setzen Sie es in Anführungszeichen: \"GPL-2.0+\"; "
         "Begriffe verbinden Sie mit & oder |"},
        {"GPL-2.0+", "ru",
         "Знаки + , ! разделяют слова: чтобы искать GPL-2.0+, возьмите в кавычки: \"GPL-2.0+\"; термины соединяйте "
         "через & или |"},
        {"say Hello! & x", "en",
         "Two terms need an operator between them: write say & Hello (both), say | Hello (either) or, for the words "
         "side by side, \"say Hello\""},
        {"Hello! & x", "en",
         "The signs + , ! stand between words: to search for Hello!, quote it: \"Hello!\"; to join terms, use & or |"},
        {"(a,b)", "de",
         "Die Zeichen + , ! trennen Wörter: um a,b zu suchen, setzen Sie es in Anführungszeichen: \"a,b\"; Begriffe "
         "verbinden Sie mit & oder |"},
        {"(GPL & MIT", "en", "A bracket ( is not closed: add the ) after its terms, e.g. (a | b) & c"},
        {"(GPL & MIT", "de",
         "Eine Klammer ( ist nicht geschlossen: setzen Sie die ) hinter ihre Begriffe, z. B. (a | b) & c"},
        {"(GPL & MIT", "ru", "Скобка ( не закрыта: поставьте ) после её терминов, например (a | b) & c"},
        {"GPL & MIT)", "ru", "У закрывающей скобки ) нет ( перед ней: добавьте ( или удалите )"},
        {"GPL{q}", "de",
         "In { } dürfen nur i (jede Schreibung), w (ganzes Wort) und eine Zahl (kleinste Trefferzahl) stehen, nicht "
         "'q': z. B. disk{i,w,3}"},
        {"GPL &", "ru", "Оператору & нужен термин с обеих сторон: например a & b, a | b, a & ~b"},
    };
    orv::XNode* const savedTable = orv::XTools::nGUI;
    const QString savedLang = orv::XTools::lang;
    orv::XTools::nGUI = table.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " in " + c.lang);
        orv::XTools::lang = QString::fromLatin1(c.lang);
        XContentFilter filter;
        ASSERT_FALSE(filter.createSymbols(QString::fromUtf8(c.expression), false));
        const QString reason = filter.parse_message([](const QString& key) { return orv::xt(key); });
        EXPECT_EQ(reason.toStdString(), std::string(c.reason));
        EXPECT_FALSE(reason.contains(QStringLiteral("Troskar")));
    }
    orv::XTools::nGUI = savedTable;
    orv::XTools::lang = savedLang;
}

namespace {

// The end of the call whose argument list starts at open (just after its "("), skipping literals.
int closingParen(const QString& text, int open)
{
    int depth = 1;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            for (++i; i < text.size() && text.at(i) != QLatin1Char('"'); ++i)
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

// The literals that a call hands to a widget without the translation call: words, not paths,
// object names or symbols.
QStringList untranslatedLiterals(QString arguments)
{
    static const QRegularExpression translated(QStringLiteral(R"(\b(?:xt|translate)\s*\()"));
    for (auto m = translated.match(arguments); m.hasMatch(); m = translated.match(arguments)) {
        const int end = closingParen(arguments, m.capturedEnd());
        arguments.remove(m.capturedStart(), end + 1 - m.capturedStart());
    }
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    static const QRegularExpression file(QStringLiteral(R"(\.(svg|png|xml|txt|html|ico|jpg)$)"));
    QStringList out;
    for (auto m = literal.globalMatch(arguments); m.hasNext();) {
        const QString text = m.next().captured(1);
        if (!text.contains(word) || text.contains(QStringLiteral(":/")) || text.contains(file))
            continue;
        out << text;
    }
    return out;
}

// (file, literal) pairs of the sources that set a text on a widget without the translation call
std::vector<std::pair<QString, QString>> untranslatedWidgetTexts()
{
    static const QRegularExpression call(QStringLiteral(
        R"(\b(?:setText|setWindowTitle|setToolTip|setStatusTip|setWhatsThis|setPlaceholderText|addAction|addMenu|)"
        R"(setTitle|addTab|insertTab|setTabText|setTabToolTip|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|)"
        R"(QAction|XAction|XMenu|createButton\w*|makeButton|createLabel\w*|createCheckBox\w*|createRadio\w*|)"
        R"(XBox::\w+|QMessageBox::\w+|XBoxInput::\w+|showMessage|setHeaderLabels|addItem)\s*\()"));
    std::vector<std::pair<QString, QString>> out;
    forEachSource([&out](const QString& path, const QString& text) {
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            const int end = closingParen(text, hit.capturedEnd());
            for (const QString& literal : untranslatedLiterals(text.mid(hit.capturedEnd(), end - hit.capturedEnd())))
                out.emplace_back(path, literal);
        }
    });
    return out;
}

} // namespace

// Every text the sources set on a widget goes through the translation call, or is a listed exception.
TEST(Translations, EveryTextSetOnAWidgetGoesThroughTheTranslationCall)
{
    // folders of developer and test programs, shown to developers only
    const QStringList foldersOfDevelopers = {QStringLiteral("trosk/srcTesting/"),
                                             QStringLiteral("lumex/testGuiContext/"),
                                             QStringLiteral("lumex/tools/stats/"),
                                             QStringLiteral("lumex/tools/orvControl/"),
                                             QStringLiteral("lumex/components/dialogs/DiaOrvEnv.cpp"),
                                             QStringLiteral("lumex/components/dialogs/DiaOrvState.cpp"),
                                             QStringLiteral("lumex/components/dialogs/DiaStartProcess.cpp")};
    // texts that are names, data or samples, not words to translate
    const std::set<std::pair<QString, QString>> exceptions = {
        // the default application's entry is data of the application list, written to its file
        {QStringLiteral("trosk/src/gui/apps/XAppManager.cpp"), QStringLiteral("Default application")},
        {QStringLiteral("trosk/src/gui/apps/XAppManager.cpp"),
         QStringLiteral("Opens the file with the desktop's default application")},
        // the program's name, and the tag of the log line beside its translated reason
        {QStringLiteral("trosk/src/main/DadiApplication.cpp"), QStringLiteral("Troskar")},
        {QStringLiteral("trosk/src/gui/WinTroskar.cpp"), QStringLiteral("Troskar")},
        {QStringLiteral("trosk/src/main/DadiApplication.cpp"), QStringLiteral("ONE-INSTANCE-ONLY!\\n\\n")},
        // a sample of glyphs, and a time span's symbol
        {QStringLiteral("lumex/components/editors/ConcreteEditors.cpp"), QString::fromUtf8("ABC..gjy..äöü")},
        {QStringLiteral("lumex/tools/log/XLogWindow.cpp"), QStringLiteral("t:all")},
    };

    const auto found = untranslatedWidgetTexts();
    // the scan itself finds what it looks for: the exceptions above are among its finds
    for (const auto& e : exceptions)
        EXPECT_NE(std::find(found.begin(), found.end(), e), found.end())
            << "stale exception " << e.first.toStdString() << ": " << e.second.toStdString();
    for (const auto& f : found) {
        const bool developers = std::any_of(foldersOfDevelopers.begin(), foldersOfDevelopers.end(),
                                            [&f](const QString& folder) { return f.first.startsWith(folder); });
        if (developers || exceptions.count(f))
            continue;
        ADD_FAILURE() << f.first.toStdString() << ": \"" << f.second.toStdString()
                      << "\" is set on a widget without the translation call";
    }
}
