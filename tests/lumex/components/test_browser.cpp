// The browser: resource links, the 404 page, variables and the desktop hand-over of web links.
#include <gtest/gtest.h>

#include <orv/EnvTools.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XTools.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QTextBrowser>
#include <QUrl>

#include <vector>

using orv::XBrowser;

namespace {

const QString indexPage = QStringLiteral(":/testpages/pages/docs/index.html");

// A browser on the index page that records its listeners and what would go to the desktop.
class BrowserTest : public ::testing::Test
{
protected:
    // The opener is replaced before any click, so web links are recorded instead of starting a
    // desktop browser. The listeners are attached before the index page loads, so a notification
    // from that load would be recorded as well.
    void SetUp() override
    {
        orv::XTools::setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        browser.listenerPath += [this](const QString& p) { paths.push_back(p); };
        browser.listenerSurf += [this](const XBrowser::SurfItem& s) { surfs.push_back(s); };
        browser.setResourceHTML(indexPage, true);
    }
    // The opener is set through a static call and captures this fixture; left in place, it would
    // outlive the object it writes to.
    void TearDown() override { orv::XTools::setUrlOpener({}); }

    // Emits the signal Qt sends for a clicked anchor, so a test needs neither a shown widget nor
    // the anchor's position.
    void click(const QString& link) { emit static_cast<QTextBrowser&>(browser).anchorClicked(QUrl(link)); }

    XBrowser browser;
    std::vector<QUrl> opened;
    std::vector<QString> paths;
    std::vector<XBrowser::SurfItem> surfs;
};

} // namespace

TEST_F(BrowserTest, ResourcePageStartsANewChain)
{
    EXPECT_EQ(browser.currentPage(), indexPage);
    // With no earlier page in the chain, the previous page is the index itself, and loading it
    // this way notifies neither listener.
    EXPECT_EQ(browser.previousPage(), indexPage);
    EXPECT_EQ(browser.currentHtmlTitle(), QStringLiteral("Index"));
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(surfs.empty());
}

TEST_F(BrowserTest, RelativeLinksResolveInTheCurrentFolder)
{
    struct Case
    {
        // path is what the listeners and currentPage() must report even when nothing is there;
        // found only decides which text the page shows.
        const char* link;
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"second.html", ":/testpages/pages/docs/second.html", true},
        // a rooted link is still prefixed with the folder (Qt's resource lookup folds the "//")
        {"/second.html", ":/testpages/pages/docs//second.html", true},
        {"/docs/second.html", ":/testpages/pages/docs//docs/second.html", false},
        {"qrc:/testpages/pages/docs/second.html", ":/testpages/pages/docs/second.html", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Each case moves the browser to another page, so the next one starts again from the
        // index; the records are cleared after that load.
        browser.setResourceHTML(indexPage, true);
        paths.clear();
        surfs.clear();
        click(QString::fromUtf8(c.link));
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0], QString::fromUtf8(c.path));
        ASSERT_EQ(surfs.size(), 1u);
        EXPECT_EQ(surfs[0].previous, indexPage);
        EXPECT_EQ(surfs[0].current, QString::fromUtf8(c.path));
        EXPECT_EQ(browser.currentPage(), QString::fromUtf8(c.path));
        // Checked with opposite expectations, so a case passes only if exactly one of the two
        // texts is on the page.
        EXPECT_EQ(browser.toPlainText().contains(QStringLiteral("second page")), c.found);
        EXPECT_EQ(browser.toPlainText().contains(QStringLiteral("404 - file not found")), !c.found);
    }
    // opened is not cleared in the loop, so this covers all the cases at once.
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrowserTest, MissingPageShowsThe404PageWithItsPath)
{
    click(QStringLiteral("missing.html"));
    const QString text = browser.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("404 - file not found")));
    EXPECT_TRUE(text.contains(QStringLiteral(":/testpages/pages/docs/missing.html")));
    EXPECT_EQ(browser.currentHtmlTitle(), QStringLiteral("Orvane-404"));
    ASSERT_EQ(surfs.size(), 1u);
    // A missing target still counts as a step: the listener gets the path that was asked for, not
    // one of the 404 page.
    EXPECT_EQ(surfs[0].current, QStringLiteral(":/testpages/pages/docs/missing.html"));
}

TEST_F(BrowserTest, The404PageEscapesTheName)
{
    browser.showFileNotFound(QStringLiteral("<b>bold</b>"));
    // Inserted as markup, the name would show as plain "bold"; the tags appear in the plain text
    // only when they were escaped.
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("<b>bold</b>")));
}

TEST_F(BrowserTest, OnlyWebLinksGoToTheDesktop)
{
    click(QStringLiteral("https://example.org/x"));
    click(QStringLiteral("http://example.org/y"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/x")));
    // The hand-over leaves the browser where it was: same page, and no listener call.
    EXPECT_EQ(browser.currentPage(), indexPage);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(surfs.empty());

    // other schemes never leave the program: they are read as resource paths
    opened.clear();
    // Begins with "http" but is another scheme, so a check of the first four letters alone would
    // let it out.
    click(QStringLiteral("httpx://example.org/z"));
    click(QStringLiteral("file:///etc/passwd"));
    click(QStringLiteral("javascript:alert(1)"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrowserTest, SpecialTreatmentTakesResourceLinksFirst)
{
    std::vector<QString> asked;
    // Returning true means the link is dealt with: the browser stays on its page and reports no
    // path.
    browser.setUrlSpecialTreatment([&asked](QString s) {
        asked.push_back(s);
        return true;
    });
    click(QStringLiteral("second.html"));
    ASSERT_EQ(asked.size(), 1u);
    // The relative link has already been resolved against the current folder, and is passed with
    // the qrc: scheme.
    EXPECT_EQ(asked[0], QStringLiteral("qrc:/testpages/pages/docs/second.html"));
    EXPECT_EQ(browser.currentPage(), indexPage);
    EXPECT_TRUE(paths.empty());
}

TEST(BrowserVariables, PageVariablesAreReplacedAndEscaped)
{
    // Set before the page is loaded, because the loaded text already has the variables replaced.
    orv::setEnv(QStringLiteral("ORV_TEST_BROWSER_VAR"), QStringLiteral("<b>x&y</b>"));
    orv::setEnv(QStringLiteral("ORV_TEST_NOT_SET_VAR"), QString());
    XBrowser browser;
    browser.setResourceHTML(QStringLiteral(":/testpages/pages/docs/vars.html"), false);
    const QString text = browser.toPlainText();
    // Written out so that the expectation does not follow the system's language; "Okt" is the
    // spelling the browser must produce.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
    const QDate today = QDate::currentDate();
    // month() counts from 1, hence the - 1. The day has no leading zero: the fifth of March reads
    // "Mar 5", followed by the year.
    const QString date = QStringLiteral("date=%1 %2 %3")
                             .arg(QString::fromUtf8(months[today.month() - 1]))
                             .arg(today.day())
                             .arg(today.year());
    EXPECT_TRUE(text.contains(date)) << text.toStdString();
    // outside text shows as text, never as markup
    EXPECT_TRUE(text.contains(QStringLiteral("env=<b>x&y</b>")));
    // A name that finds no value stays on the page as written, with its $( ) around it.
    EXPECT_TRUE(text.contains(QStringLiteral("none=$(ORV_TEST_NOT_SET_VAR)")));
    EXPECT_TRUE(text.contains(QStringLiteral("hash=[]")));
    // #ENV: a table row with the variable and its escaped value
    EXPECT_TRUE(text.contains(QStringLiteral("ORV_TEST_BROWSER_VAR")));
    // The environment belongs to the whole process, so the variable is emptied again for the tests
    // that follow.
    orv::setEnv(QStringLiteral("ORV_TEST_BROWSER_VAR"), QString());
}

TEST(BrowserVariables, EnvironmentTableIsSortedWithBoldNames)
{
    // B is set before A, so finding A first in the table points to sorting and not to the order of
    // setting.
    orv::setEnv(QStringLiteral("ORV_TEST_B"), QStringLiteral("2"));
    orv::setEnv(QStringLiteral("ORV_TEST_A"), QStringLiteral("a<1>"));
    const QString table = XBrowser::standardVariableReplacement(QStringLiteral("#ENV"));
    // Emptied before the first check, because a failing ASSERT below would leave the test without
    // reaching a cleanup at its end.
    orv::setEnv(QStringLiteral("ORV_TEST_A"), QString());
    orv::setEnv(QStringLiteral("ORV_TEST_B"), QString());
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table><tr>")));
    EXPECT_TRUE(table.endsWith(QStringLiteral("</tr></table>")));
    // The > and < make the search match a whole cell, so a longer name or a value containing this
    // text does not count.
    const int a = table.indexOf(QStringLiteral(">ORV_TEST_A<"));
    const int b = table.indexOf(QStringLiteral(">ORV_TEST_B<"));
    // indexOf() gives -1 for a missing text. With a at 0 or more, the next check a < b also proves
    // that B was found.
    ASSERT_GE(a, 0);
    EXPECT_LT(a, b);
    EXPECT_TRUE(table.contains(QStringLiteral(">a&lt;1&gt;</td>")));
    // Not every name is bold: HOME gets weight 800, the test's own variable 400. The check needs
    // HOME in the environment of the test run.
    EXPECT_TRUE(table.contains(QStringLiteral("<td style=\"font-size:12px;font-weight:800;\">HOME</td>")));
    EXPECT_TRUE(table.contains(QStringLiteral("<td style=\"font-size:12px;font-weight:400;\">ORV_TEST_A</td>")));
}

TEST(BrowserVariables, ResolverTable)
{
    orv::setEnv(QStringLiteral("ORV_TEST_C"), QStringLiteral("value"));
    EXPECT_EQ(XBrowser::standardVariableReplacement(QStringLiteral("ORV_TEST_C")), QStringLiteral("value"));
    orv::setEnv(QStringLiteral("ORV_TEST_C"), QString());
    // Without a value the resolver returns the bare name, without the $( ) that the page keeps.
    EXPECT_EQ(XBrowser::standardVariableReplacement(QStringLiteral("ORV_TEST_C")), QStringLiteral("ORV_TEST_C"));
    // Compared as a whole, so a change of a line break or a size here is a change of the result.
    EXPECT_EQ(XBrowser::standardVariableReplacement(QStringLiteral("#CSS")),
              QStringLiteral("<style>\nbody {\nbackground-color:green;\nfont-size:24px;\n}\n</style>\n"));
    EXPECT_FALSE(XBrowser::standardVariableReplacement(QStringLiteral("OrvVersion")).isEmpty());
}

TEST(BrowserStyle, DarkSwapExchangesTheStyleSheets)
{
    const QString html = QStringLiteral("<head><link rel=\"stylesheet\" href=\"l.css\" href2=\"d.css\"></head>");
    const QString swapped = XBrowser::replaceStyleSheet(html);
    // Both names have to survive the exchange: d.css moves to href and l.css to href2. Overwriting
    // href alone would lose l.css.
    EXPECT_TRUE(swapped.contains(QStringLiteral("href=\"d.css\""))) << swapped.toStdString();
    EXPECT_TRUE(swapped.contains(QStringLiteral("href2=\"l.css\"")));
    EXPECT_TRUE(swapped.startsWith(QStringLiteral("<head><link")));
    EXPECT_TRUE(swapped.endsWith(QStringLiteral("</head>")));
    // a link element that does not parse stays as it is
    const QString broken = QStringLiteral("<p><link href=\"a\" href2=\"b\"");
    // The link element lacks its closing >, so the text must come back unchanged.
    EXPECT_EQ(XBrowser::replaceStyleSheet(broken), broken);
}

TEST(BrowserContextMenu, CallbacksReplaceTheStandardMenu)
{
    XBrowser browser;
    // Gives the widget an area that contains the event's point (10, 10).
    browser.resize(200, 100);
    int calls = 0;
    browser.listenerContextMenu += [&calls](QContextMenuEvent*) { ++calls; };
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(10, 10));
    // Goes to the viewport, the child widget that receives such events in a Qt scroll area.
    // sendEvent() delivers at once, so the count is final on the next line.
    QCoreApplication::sendEvent(browser.viewport(), &e);
    EXPECT_EQ(calls, 1);
}
