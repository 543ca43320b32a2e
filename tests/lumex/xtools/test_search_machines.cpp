/*
 * Tests how XSearchMachines gets its list and how an XSearchMachine turns a phrase into a web
 * address. The list comes from a resource file, which is copied to the config folder on first use
 * unless the caller passes true; after that the copy is read, so the user's edits show. The
 * fixture works in the folder of ConfigDirTest and puts back the resource path, which outlives a
 * single test. The trigger tests register a QObject as URL handler, so that addresses arrive in a
 * vector and no browser opens.
 */
#include "common/ConfigDirTest.h"

#include "common/FileSizeLimit.h"
#include "common/LogCapture.h"

#include <orv/lumex/XSearchMachines.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <iterator>
#include <QUrl>

#include <cstdlib>

using namespace orv;

// Catches what the desktop services would hand to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses in order of arrival. The pattern test clears it before each case, so a size of 1
    // means that this case opened exactly one address.
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot with
    // that name and a single QUrl parameter.
    void handle(const QUrl& url) { urls.push_back(url); }
};

namespace {

class SearchMachines : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        ConfigDirTest::SetUp();
        // The path is static state of XSearchMachines. Without the restore in TearDown, the test
        // that sets a missing file would leave later tests without a list.
        oldResource = XSearchMachines::resource_file();
    }
    void TearDown() override
    {
        XSearchMachines::set_resource_file(oldResource);
        ConfigDirTest::TearDown();
    }
    // The name must be the one get_search_machines uses for its copy; the damaged-copy test writes
    // to the same name.
    QString copyPath() const { return QDir(dir.path()).absoluteFilePath(QStringLiteral("search_machines.txt")); }
    // Writes a file in the test folder, replacing an old one of that name, and returns its path.
    // The QFile closes when the function returns, so the text is on file before a caller uses the
    // path. EXPECT is used since ASSERT works only in functions that return void.
    QString writeList(const QString& name, const QByteArray& text)
    {
        const QString path = QDir(dir.path()).absoluteFilePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QString oldResource;
};

} // namespace

TEST_F(SearchMachines, ResourceListCopiedOnceThenReadFromTheCopy)
{
    // false allows the copy to be made; true, as in NoCopyWhenAsked, reads the list without
    // leaving a file behind.
    const XSearchMachines first = XSearchMachines::get_search_machines(false);
    ASSERT_FALSE(first.machines.empty());
    ASSERT_TRUE(QFile::exists(copyPath()));
    QFile copy(copyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    copy.close();
    EXPECT_TRUE(bytes.startsWith("#")); // comments are copied too

    // the user's edit shows on the next call; the copy is not written again
    QFile edit(copyPath());
    // Opening with WriteOnly empties the file first, so it then holds this one line. A size of 1
    // below also shows that the resource list is not merged in.
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write("Mine, https://example.org/find?q=$\n");
    edit.close();
    const XSearchMachines second = XSearchMachines::get_search_machines(false);
    ASSERT_EQ(second.machines.size(), 1u);
    EXPECT_EQ(second.machines[0].title, QStringLiteral("Mine"));
}

TEST_F(SearchMachines, NoCopyWhenAsked)
{
    EXPECT_FALSE(XSearchMachines::get_search_machines(true).machines.empty());
    EXPECT_FALSE(QFile::exists(copyPath()));
}

TEST_F(SearchMachines, ACopyThatCannotBeWrittenWholeIsNoCopy)
{
    // In this style gtest starts the test program anew for the child, which then runs SetUp
    // itself. The child leaves through _Exit, where no destructor runs, so it has to remove its
    // folder by hand. Bit 32 is added to the exit code if either call gave no list, so code 0
    // needs both lists as well as a clean result from the helper.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // the folder is made by the child, which removes it
    EXPECT_EXIT(
        {
            bool listed = false;
            const int bad = orvtest::checkSaveOnFullDisk(
                copyPath(),
                [&] {
                    // The list must come back even though its copy could not be stored. It is
                    // noted in listed, as the callback returns false in either case.
                    listed = !XSearchMachines::get_search_machines(false).machines.empty();
                    return false;
                },
                16);
            // a later call reads the resource again and still has the list
            const bool again = !XSearchMachines::get_search_machines(true).machines.empty();
            dir.remove();
            std::_Exit(bad | (listed && again ? 0 : 32));
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(SearchMachines, MissingResourceGivesEmptyList)
{
    // With neither a resource nor a copy to read, the caller gets an empty list, even though
    // copying is allowed.
    XSearchMachines::set_resource_file(QDir(dir.path()).absoluteFilePath(QStringLiteral("none.txt")));
    EXPECT_TRUE(XSearchMachines::get_search_machines(false).machines.empty());
}

TEST_F(SearchMachines, LinesClassified)
{
    const QString res = writeList(QStringLiteral("list.txt"), "# comment\r\n"
                                                              "\n"
                                                              "  A ,  https://a.example/?q=$  \r\n"
                                                              "Frag, https://b.example/?q=$#top\n"
                                                              "-\n"
                                                              "-----\n"
                                                              "- group two\n"
                                                              "Two, https://c.example/s?q=$&x=1,2\n"
                                                              ",https://d.example/?q=$\n"
                                                              "no comma at all\n"
                                                              "Empty,\n"
                                                              "Local, file:$\n"
                                                              "Bare, $\n"
                                                              "Js, javascript:alert($)\n"
                                                              "Ftp, ftp://e.example/$\n");
    XSearchMachines::set_resource_file(res);
    // Has to exist before the list is read, as the messages about skipped lines are written during
    // that call.
    LogCapture capture;
    const XSearchMachines list = XSearchMachines::get_search_machines(true);
    const auto lines = capture.lines();
    // A line that starts with a dash is a separator, with the whole line as title and no address.
    // Empty has no address either but is no separator, so the address alone does not decide this.
    const struct
    {
        const char* title;
        const char* url;
        bool separator;
    } expected[] = {{"A", "https://a.example/?q=$", false},
                    {"-", "", true},
                    {"-----", "", true},
                    {"- group two", "", true},
                    {"Two", "https://c.example/s?q=$&x=1,2", false},
                    {"Empty", "", false}};
    ASSERT_EQ(list.machines.size(), std::size(expected));
    for (size_t i = 0; i < list.machines.size(); ++i) {
        EXPECT_EQ(list.machines[i].title, QString::fromLatin1(expected[i].title)) << i;
        EXPECT_EQ(list.machines[i].url, QString::fromLatin1(expected[i].url)) << i;
        EXPECT_EQ(list.machines[i].is_separator(), expected[i].separator) << i;
    }
    EXPECT_TRUE(capture.anyContains(lines, QStringLiteral("line ',https://d.example/?q=$'")));
    EXPECT_TRUE(capture.anyContains(lines, QStringLiteral("line 'no comma at all'")));
    // These have a title and a comma but no http or https address. With a bare $ the phrase itself
    // would become the whole address.
    for (const char* refused : {"Local, file:$", "Bare, $", "Js, javascript:alert($)", "Ftp, ftp://e.example/$"})
        EXPECT_TRUE(capture.anyContains(lines, QStringLiteral("skipped: '%1'").arg(QLatin1String(refused)))) << refused;
}

// A list too large or full of lines that are no web searches is read once per version of the file,
// its damage logged once and in few lines; the menu of every right-click gets the list at once.
TEST_F(SearchMachines, DamagedCopyReadAndLoggedOnce)
{
    // None of the 5000 lines has a comma, so each fails as an entry while the file as a whole can
    // still be read.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += "no web search " + QByteArray::number(i) + '\n';
    QByteArray huge(3 * 1024 * 1024, 'x');
    const struct
    {
        const char* name;
        QByteArray bytes;
        // True if a filled list is expected in spite of the bad copy. The 3 MB file is reported as
        // damaged once and the caller still gets machines; the unusable lines give an empty list
        // and no damage message.
        bool ownListUsed;
    } cases[] = {{"larger than any list", huge, true}, {"lines that are no web searches", garbage, false}};
    for (const auto& c : cases) {
        writeList(QStringLiteral("search_machines.txt"), c.bytes);
        LogCapture capture;
        // The log is counted over all three calls. A message repeated on each call would give 3
        // damage lines instead of 1.
        for (int click = 0; click < 3; ++click) {
            const XSearchMachines list = XSearchMachines::get_search_machines(false);
            EXPECT_EQ(list.machines.empty(), !c.ownListUsed) << c.name;
        }
        const auto lines = capture.lines();
        int errors = 0;
        int damaged = 0;
        for (const auto& l : lines) {
            errors += l.text.contains(QStringLiteral("XSearchMachines")) ? 1 : 0;
            damaged += l.text.contains(QStringLiteral("is damaged")) ? 1 : 0;
        }
        EXPECT_EQ(damaged, c.ownListUsed ? 1 : 0) << c.name;
        EXPECT_GE(errors, 1) << c.name;
        // With 5000 bad lines this bound fails as soon as each of them is logged.
        EXPECT_LE(errors, 25) << c.name;
        // a list read again: the file's new version is read once more
        writeList(QStringLiteral("search_machines.txt"), "Mine, https://example.org/find?q=$\n");
        // Exactly one machine shows that the result kept for the bad file has been dropped; that
        // result was either empty or the fallback list.
        ASSERT_EQ(XSearchMachines::get_search_machines(false).machines.size(), 1u) << c.name;
    }
}

// The phrase reaches the browser as one encoded query value, through the desktop's URL handler.
TEST_F(SearchMachines, UrlsCapturedThroughTheUrlHandler)
{
    UrlCatcher catcher;
    // Both schemes are registered because the patterns below use both; an address without a
    // handler would go to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "handle");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "handle");
    // The phrase must not change the structure of the address. In x&site=evil.example the &
    // becomes %26 and the = becomes %3D, so no second parameter appears; # becomes %23 and starts
    // no fragment; the slash in ../admin becomes %2F and stays within one path segment. Only the
    // first $ is replaced: q=$&d=$ with k gives q=k&d=$.
    const struct
    {
        const char* pattern;
        const char* phrase;
        const char* encoded;
        const char* queryValue; // the decoded value of q, or null
    } cases[] = {
        {"https://s.example/?q=$", "two words", "https://s.example/?q=two%20words", "two words"},
        {"https://s.example/?q=$", "x&site=evil.example", "https://s.example/?q=x%26site%3Devil.example",
         "x&site=evil.example"},
        {"https://s.example/?q=$", "a#frag", "https://s.example/?q=a%23frag", "a#frag"},
        {"https://s.example/?q=$&d=$", "k", "https://s.example/?q=k&d=$", "k"},
        {"https://s.example/$/x", "../admin", "https://s.example/..%2Fadmin/x", nullptr},
        {"http://s.example/?q=$", "Grüße 100%", "http://s.example/?q=Gr%C3%BC%C3%9Fe%20100%25", "Grüße 100%"},
    };
    for (const auto& c : cases) {
        catcher.urls.clear();
        const XSearchMachine m{QStringLiteral("t"), QString::fromUtf8(c.pattern)};
        ASSERT_TRUE(m.trigger_search_machine(QString::fromUtf8(c.phrase))) << c.pattern;
        ASSERT_EQ(catcher.urls.size(), 1u);
        const QUrl& got = catcher.urls[0];
        EXPECT_EQ(got.toString(QUrl::FullyEncoded), QString::fromLatin1(c.encoded)) << c.phrase;
        EXPECT_TRUE(got.fragment().isEmpty());
        if (c.queryValue) {
            // Compared by its start only, since a pattern may have more after q; the decoded query
            // of the fourth case is q=k&d=$.
            const QString q = got.query(QUrl::FullyDecoded);
            EXPECT_TRUE(q.startsWith(QStringLiteral("q=") + QString::fromUtf8(c.queryValue))) << q.toStdString();
        }
    }
    // refused: no web address, or nothing at all
    catcher.urls.clear();
    // The phrase is a valid web address on purpose: put into the pattern $ it would give a working
    // URL, so the pattern has to be refused for itself.
    for (const char* pattern : {"", "file:$", "$", "javascript:alert($)"}) {
        const XSearchMachine m{QStringLiteral("t"), QString::fromLatin1(pattern)};
        EXPECT_FALSE(m.trigger_search_machine(QStringLiteral("https://evil.example"))) << pattern;
    }
    EXPECT_TRUE(catcher.urls.empty());
    // URL handlers are registered for the whole process, so they are removed again before other
    // tests run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(SearchMachines, PhraseAndUrlLoggedAtDebugOnly)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "handle");
    LogCapture capture;
    const XSearchMachine m{QStringLiteral("t"), QStringLiteral("https://s.example/?q=$")};
    EXPECT_TRUE(m.trigger_search_machine(QStringLiteral("secret-phrase")));
    bool seen = false;
    for (const auto& l : capture.lines()) {
        if (l.text.contains(QStringLiteral("secret-phrase"))) {
            seen = true;
            // The level is checked for each line that holds the phrase, not just for the first.
            // The seen flag keeps the test from passing when no line mentions it.
            EXPECT_EQ(l.level, 0x20u) << l.text.toStdString();
        }
    }
    EXPECT_TRUE(seen);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

#include "test_search_machines.moc"
