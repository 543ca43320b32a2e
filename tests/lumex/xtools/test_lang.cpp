#include "common/ConfigDirTest.h"

#include <orv/StringTools.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>

#include <QDir>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

using namespace orv;

namespace {

// Each test starts without a loaded table, in English, with the library's table.
class Lang : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        ConfigDirTest::SetUp();
        reset();
        XTools::set_lang_path(QString());
    }
    void TearDown() override
    {
        reset();
        ConfigDirTest::TearDown();
    }
    static void reset()
    {
        delete XTools::nGUI;
        XTools::nGUI = nullptr;
        XTools::lang = QStringLiteral("en");
        LumexTesting::takeStartupWarnings();
    }
    QString copyPath() const { return QDir(dir.path()).absoluteFilePath(QStringLiteral("lang.xml")); }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(Lang, LookupTable)
{
    const struct
    {
        const char* lang;
        const char* text;
        const char* expected;
    } cases[] = {
        {"de", "Apply", "Bestätigen"},
        {"en", "Apply", "Apply"},
        {"ru", "Show env", "Show env"}, // empty Russian text: English
        {"de", "Delete", "Löschen"},    // first entry has no German text: the second wins
        {"de", "&clear", "&löschen"},
        {"de", "not in the table", "not in the table"},
        {"de", "", ""},
        {"de", "apply", "apply"},            // case-sensitive
        {"de", " Apply  ", " Bestätigen  "}, // the table is trimmed: the spaces stay around the text
        {"de", "  ", "  "},
        {"de", "Comma separated Wildcard Patterns\nLike *bitmap*,MyFile*\n[ Alt+p ]",
         "Durch Komma getrennte Muster\nWie *bitmap*,MyFile*\n[ Alt+p ]"},
    };
    for (const auto& c : cases) {
        XTools::lang = QString::fromUtf8(c.lang);
        EXPECT_EQ(xt(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.lang << " " << c.text;
    }
}

// The form of a noun after a number: Russian has three, German and English two.
TEST(LangCount, FormOfTheNounAfterANumber)
{
    const CountForm one = CountForm::One, few = CountForm::Few, many = CountForm::Many;
    const struct
    {
        unsigned long long n;
        CountForm ru;
        CountForm de; // and English
    } cases[] = {
        {0, many, many},   {1, one, one},      {2, few, many},    {3, few, many},
        {4, few, many},    {5, many, many},    {10, many, many},  {11, many, many},
        {12, many, many},  {14, many, many},   {15, many, many},  {20, many, many},
        {21, one, many},   {22, few, many},    {24, few, many},   {25, many, many},
        {101, one, many},  {111, many, many},  {112, many, many}, {122, few, many},
        {1001, one, many}, {1011, many, many}, {2024, few, many}, {18446744073709551615ull, many, many},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countForm(QStringLiteral("ru"), c.n), c.ru) << c.n;
        EXPECT_EQ(countForm(QStringLiteral("de"), c.n), c.de) << c.n;
        EXPECT_EQ(countForm(QStringLiteral("en"), c.n), c.de) << c.n;
    }
}

// xtCount takes the text of one or of many; a third form stands before the form of many.
TEST_F(Lang, CountTextsTakeTheFormOfTheNumber)
{
    XTools::nGUI = XNode::parseString(
        QStringLiteral("<GUI><Message><en>$ file</en><de>$ Datei</de><ru>$ файл</ru></Message>"
                       "<Message><en>$ files</en><de>$ Dateien</de><ru>$ файла | $ файлов</ru></Message>"
                       "<Message><en>$ hit</en><de>$ Treffer</de><ru>$ совпадение</ru></Message>"
                       "<Message><en>$ hits</en><de>$ Treffer</de><ru>$ совпадений</ru></Message></GUI>"));
    ASSERT_NE(XTools::nGUI, nullptr);
    const struct
    {
        const char* lang;
        unsigned long long n;
        const char* files;
        const char* hits; // without a third form
    } cases[] = {
        {"en", 1, "$ file", "$ hit"},           {"en", 2, "$ files", "$ hits"},
        {"en", 0, "$ files", "$ hits"},         {"de", 1, "$ Datei", "$ Treffer"},
        {"de", 21, "$ Dateien", "$ Treffer"},   {"ru", 1, "$ файл", "$ совпадение"},
        {"ru", 3, "$ файла", "$ совпадений"},   {"ru", 5, "$ файлов", "$ совпадений"},
        {"ru", 11, "$ файлов", "$ совпадений"}, {"ru", 21, "$ файл", "$ совпадение"},
        {"ru", 23, "$ файла", "$ совпадений"},  {"ru", 111, "$ файлов", "$ совпадений"},
    };
    for (const auto& c : cases) {
        XTools::lang = QString::fromUtf8(c.lang);
        EXPECT_EQ(xtCount(c.n, QStringLiteral("$ file"), QStringLiteral("$ files")).toStdString(), c.files)
            << c.lang << " " << c.n;
        EXPECT_EQ(xtCount(c.n, QStringLiteral("$ hit"), QStringLiteral("$ hits")).toStdString(), c.hits)
            << c.lang << " " << c.n;
        // the spaces around a key stand around each of its forms
        EXPECT_EQ(xtCount(c.n, QStringLiteral(" $ file "), QStringLiteral(" $ files ")).toStdString(),
                  " " + std::string(c.files) + " ")
            << c.lang << " " << c.n;
    }
}

TEST_F(Lang, LanguagesAndSwitching)
{
    EXPECT_EQ(XTools::get_ar_lang(), (std::vector<QString>{"de", "en", "ru"}));
    EXPECT_TRUE(XTools::set_lang(QStringLiteral("de")));
    EXPECT_FALSE(XTools::set_lang(QStringLiteral("fr")));
    EXPECT_EQ(XTools::lang, QStringLiteral("de"));
    // an editor adds French to the loaded table
    XNode* message = XTools::nGUI->children().front();
    message->createNode(QStringLiteral("fr"), QString())->setText(QStringLiteral("Appliquer"));
    EXPECT_TRUE(XTools::set_lang(QStringLiteral("fr")));
    EXPECT_EQ(xt(QStringLiteral("Apply")), QStringLiteral("Appliquer"));

    std::unique_ptr<XNode> other(XNode::parseString(
        QStringLiteral("<GUI><Message><en>a</en><de>b</de><ru>c</ru></Message><Message><en>x</en><it>y</it></Message>"
                       "<Other><zz>q</zz></Other></GUI>")));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(XTools::get_ar_lang_from_node(other.get()), (std::vector<QString>{"de", "en", "it", "ru"}));
    EXPECT_TRUE(XTools::get_ar_lang_from_node(nullptr).empty());
}

TEST_F(Lang, CopyWrittenOnFirstRunAndReadOnSecond)
{
    ASSERT_FALSE(QFile::exists(copyPath()));
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    ASSERT_TRUE(QFile::exists(copyPath()));
    std::unique_ptr<XNode> written(XNode::parseFile(copyPath()));
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->isEqualTree(*XTools::nGUI));

    // the user edits the copy; the next run reads it
    QByteArray bytes = readFile(copyPath());
    ASSERT_TRUE(bytes.contains("Bestätigen"));
    bytes.replace("Bestätigen", "Anwenden");
    writeFile(copyPath(), bytes);
    reset();
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    XTools::lang = QStringLiteral("de");
    EXPECT_EQ(xt(QStringLiteral("Apply")), QStringLiteral("Anwenden"));
    EXPECT_EQ(readFile(copyPath()), bytes);
}

TEST_F(Lang, BrokenCopyIsKeptAsBad)
{
    const QByteArray broken("<GUI><Message><en>Apply</en><de>Meins</de></Message");
    writeFile(copyPath(), broken);
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    XTools::lang = QStringLiteral("de");
    EXPECT_EQ(xt(QStringLiteral("Apply")), QStringLiteral("Bestätigen"));
    EXPECT_EQ(readFile(copyPath() + QStringLiteral(".bad")), broken);
    // a fresh copy of the compiled table is in place
    std::unique_ptr<XNode> fresh(XNode::parseFile(copyPath()));
    EXPECT_NE(fresh, nullptr);

    // the move is noted for the log window of the run
    const QStringList notes = LumexTesting::takeStartupWarnings();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.front().contains(copyPath() + QStringLiteral(".bad"))) << notes.front().toStdString();

    // a second broken copy does not overwrite the first .bad
    reset();
    writeFile(copyPath(), "not xml");
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    EXPECT_EQ(readFile(copyPath() + QStringLiteral(".bad")), broken);
    EXPECT_EQ(readFile(copyPath() + QStringLiteral(".bad.2")), QByteArray("not xml"));
}

// Every broken copy keeps its own file, and the name told for it holds its bytes to the end: seven
// starts on seven broken copies leave seven kept files; a copy equal to an earlier one is told by that
// one's name.
TEST_F(Lang, EveryBrokenCopyKeepsTheNameItWasToldBy)
{
    std::vector<std::pair<QString, QByteArray>> told;
    const QRegularExpression keptAs(QStringLiteral("it was kept as '([^']+)'"));
    for (int start = 1; start <= 8; ++start) {
        SCOPED_TRACE(start);
        reset();
        // the eighth start meets the third copy again
        const QByteArray broken =
            start == 8 ? told[2].second : QByteArray("<GUI><Message>") + QByteArray::number(start);
        writeFile(copyPath(), broken);
        ASSERT_NE(XTools::lang_ini(true), nullptr);
        const QStringList notes = LumexTesting::takeStartupWarnings();
        ASSERT_EQ(notes.size(), 1);
        const QRegularExpressionMatch m = keptAs.match(notes.front());
        ASSERT_TRUE(m.hasMatch()) << notes.front().toStdString();
        told.emplace_back(m.captured(1), broken);
    }
    EXPECT_EQ(told[7].first, told[2].first);
    QSet<QString> names;
    for (const auto& entry : told) {
        EXPECT_EQ(readFile(entry.first), entry.second) << entry.first.toStdString();
        names.insert(entry.first);
    }
    EXPECT_EQ(names.size(), 7);
    const QStringList kept =
        QDir(dir.path()).entryList({QStringLiteral("lang.xml.bad*")}, QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(kept.size(), 7) << kept.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Lang, WithoutCopyNothingIsWritten)
{
    ASSERT_NE(XTools::lang_ini(false), nullptr);
    EXPECT_FALSE(QFile::exists(copyPath()));
    EXPECT_EQ(XTools::get_lang_path(), QStringLiteral(":/lang/lang.xml"));
}

TEST(LangText, Normalisation)
{
    EXPECT_EQ(XTools::normalizeText(QStringLiteral("a \r\n    b\n\n   c  ")), QStringLiteral("a \nb\nc  "));
}

TEST_F(Lang, QtLocaleFollowsTheLanguage)
{
    const QLocale before;
    const struct
    {
        const char* lang;
        QLocale::Language language;
        QChar decimal;
    } cases[] = {{"en", QLocale::English, '.'}, {"de", QLocale::German, ','}, {"ru", QLocale::Russian, ','}};
    for (const auto& c : cases) {
        ASSERT_TRUE(XTools::set_lang(QString::fromLatin1(c.lang)));
        const QLocale now;
        EXPECT_EQ(now.language(), c.language) << c.lang;
        EXPECT_EQ(now.decimalPoint(), c.decimal) << c.lang;
        EXPECT_EQ(now.monthName(12), QLocale(c.language).monthName(12)) << c.lang;
        // the framework's own grouping stays as it is
        EXPECT_EQ(format1000(1234567), QStringLiteral("1.234.567")) << c.lang;
    }
    ASSERT_TRUE(XTools::set_lang(QStringLiteral("en")));
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("December"));
    QLocale::setDefault(before);
}

// A configuration built in memory has no folder: nothing lands in the working directory.
TEST(ConfigWithoutFile, NothingIsWrittenIntoTheWorkingDirectory)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    std::unique_ptr<Orvane> root(LumexTesting::createDefaultConfig());
    XNode* app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    KernelGUI::kernelGui().setNodeApp(app);
    delete XTools::nGUI;
    XTools::nGUI = nullptr;
    XTools::set_lang_path(QString());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));

    EXPECT_FALSE(Orvane::has_absolute_dir());
    EXPECT_TRUE(XTools::get_absolute_config_file_path(QStringLiteral("lang.xml")).filePath().isEmpty());
    EXPECT_NE(XTools::lang_ini(true), nullptr);
    EXPECT_FALSE(XSearchMachines::get_search_machines(false).machines.empty());

    EXPECT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    delete XTools::nGUI;
    XTools::nGUI = nullptr;
    KernelGUI::kernelGui().setNodeApp(nullptr);
}

// A copy that is well-formed XML but no language table is damaged like one that does not parse: kept
// aside under the name the start tells, and the program's own table is used.
TEST_F(Lang, AWellFormedFileThatIsNoTableIsKeptAside)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a web page", "<html><body><p>Apply</p></body></html>"},
        {"messages without English", "<GUI><Message><de>Meins</de></Message></GUI>"},
        {"an empty table", "<GUI/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QFile::remove(copyPath());
        QFile::remove(copyPath() + QStringLiteral(".bad"));
        XTools::take_damaged_lang_copy();
        writeFile(copyPath(), c.bytes);
        ASSERT_NE(XTools::lang_ini(true), nullptr);
        XTools::lang = QStringLiteral("de");
        EXPECT_EQ(xt(QStringLiteral("Apply")), QStringLiteral("Bestätigen"));
        EXPECT_EQ(readFile(copyPath() + QStringLiteral(".bad")), c.bytes);
        EXPECT_EQ(XTools::take_damaged_lang_copy(), std::make_pair(copyPath(), copyPath() + QStringLiteral(".bad")));
        EXPECT_EQ(XTools::take_damaged_lang_copy(), std::make_pair(QString(), QString()));
    }
}
