/*
 * Checks the page history on its own and then drives the help browser window the way a user does,
 * through links, buttons and context menus. A followed link loads the page and, in windows with
 * navigation, enters the history, from which the title and the state of the buttons are then set.
 * Addresses meant for the desktop end in the opener that the fixture installs, which records them
 * and gives the answer a test has chosen. Closed windows are deleted later through posted events,
 * so the tests send those events themselves before they check that a window is gone.
 */
#include <gtest/gtest.h>

#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

#include <orv/XNode.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/help/XBrowserWindow.h>
#include <orv/lumex/help/XSurfHistory.h>

#include <QAction>
#include <QMessageBox>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QThread>
#include <QUrl>

#include <memory>
#include <vector>

using namespace orv;

namespace {

// Qt resource paths; showHelp takes no path without the leading colon. The tests follow links by
// the bare file name and find the full path in the history.
const QString kA = QStringLiteral(":/helptest/pages/a.html");
const QString kB = QStringLiteral(":/helptest/pages/b.html");
const QString kC = QStringLiteral(":/helptest/pages/c.html");
const QString kD = QStringLiteral(":/helptest/pages/d.html");

// a link of the page clicked as the browser sees it
void follow(XBrowserWindow* w, const QString& href)
{
    // The signal is called by name, as a direct call, so the slots connected directly to it have
    // run when follow() returns and the tests can check the title on the next line.
    QMetaObject::invokeMethod(w->getBrowser(), "anchorClicked", Qt::DirectConnection, Q_ARG(QUrl, QUrl(href)));
}

// the middle of the first link with that address, in viewport coordinates
QPoint linkPos(XBrowser* b, const QString& href)
{
    // Qt keeps a link as a run of text whose character format carries the address, so the search
    // goes through the fragments of each block.
    for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() == href) {
                QTextCursor c(b->document());
                // The middle character keeps the point clear of the link's edges, where the
                // pointer could count as beside it.
                c.setPosition(f.position() + f.length() / 2);
                return b->cursorRect(c).center();
            }
        }
    }
    // Not found. Callers check that x is not negative before they use the point.
    return QPoint(-1, -1);
}

// Compares the whole text, so a shortcut mark in an entry would have to be given too. The result
// is null when no entry matches.
QAction* actionNamed(XMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.reset(LumexTesting::createDefaultConfig());
        KernelGUI::kernelGui().setNodeApp(root->query(QCoreApplication::applicationName()));
        // The opener is shared by the whole process and captures this fixture, so TearDown has to
        // remove it before the fixture is destroyed.
        XTools::setUrlOpener([this](const QUrl& u) {
            opened.push_back(u);
            // Read at the time of the call, so a test can change the answer while a window is
            // open.
            return opens;
        });
    }
    void TearDown() override
    {
        // Windows go first, while the opener and the configuration they may use are still in
        // place.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (dynamic_cast<XBrowserWindow*>(w))
                w->close();
        }
        // Closing only schedules the deletion, and no event loop runs between tests to carry it
        // out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        XTools::setUrlOpener({});
        // The node was taken from root, which is destroyed together with the fixture, so the
        // kernel has to let go of it first.
        KernelGUI::kernelGui().setNodeApp(nullptr);
    }

    std::unique_ptr<Orvane> root;
    std::vector<QUrl> opened;
    bool opens = true; // what the desktop answers
};

} // namespace

TEST(SurfHistory, SequencesGiveStackAndIndex)
{
    enum Op { ADD, BACK, FWD, HOME };
    struct Step
    {
        Op op;
        const char* arg;      // the link added, or the home page
        const char* returned; // what back, forward or home give
    };
    // Each case runs its steps and then compares the whole stack and the index. In the third, two
    // steps back from C lead to A at index 0; D is then added at the end, index 3, without
    // dropping B and C, so one step back gives C at index 2. Home reduces the stack to a single
    // entry, the given page or else the first one, but an empty history stays empty.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        QStringList stack;
        int index;
    } cases[] = {
        {"empty", {}, {}, 0},
        {"back and forward at the ends give nothing",
         {{BACK, "", ""}, {FWD, "", ""}, {ADD, "A", ""}, {BACK, "", ""}, {FWD, "", ""}},
         {"A"},
         0},
        {"a new link after going back goes to the end",
         {{ADD, "A", ""},
          {ADD, "B", ""},
          {ADD, "C", ""},
          {BACK, "", "B"},
          {BACK, "", "A"},
          {ADD, "D", ""},
          {BACK, "", "C"}},
         {"A", "B", "C", "D"},
         2},
        {"forward after back",
         {{ADD, "A", ""}, {ADD, "B", ""}, {BACK, "", "A"}, {FWD, "", "B"}, {FWD, "", ""}},
         {"A", "B"},
         1},
        {"home without a home page keeps the first",
         {{ADD, "A", ""}, {ADD, "B", ""}, {ADD, "C", ""}, {HOME, "", "A"}},
         {"A"},
         0},
        {"home with a home page", {{ADD, "A", ""}, {ADD, "B", ""}, {HOME, "H", "H"}, {BACK, "", ""}}, {"H"}, 0},
        {"home of an empty history", {{HOME, "H", ""}}, {}, 0},
    };
    for (const auto& c : cases) {
        XSurfHistory h;
        for (const Step& s : c.steps) {
            QString got;
            switch (s.op) {
            case ADD:
                h.addSurfLink(QString::fromLatin1(s.arg));
                // Adding gives no page back, so the comparison after the switch is skipped.
                continue;
            case BACK:
                got = h.moveBack();
                break;
            case FWD:
                got = h.moveForward();
                break;
            case HOME:
                got = h.moveHome(QString::fromLatin1(s.arg));
                break;
            }
            // An empty string stands for no page, as when moving past either end.
            EXPECT_EQ(got, QString::fromLatin1(s.returned)) << c.name;
        }
        EXPECT_EQ(h.stack, c.stack) << c.name;
        EXPECT_EQ(h.indexHist, c.index) << c.name;
    }
    XSurfHistory moved;
    moved.addSurfLink(QStringLiteral("A"));
    XSurfHistory target(std::move(moved));
    EXPECT_EQ(target.stack, QStringList({"A"}));
    EXPECT_TRUE(moved.stack.isEmpty()); // NOLINT(bugprone-use-after-move): a move leaves an empty list
}

TEST_F(HelpWindow, OnlyResourcePathsMakeAWindow)
{
    LogCaptureScope log;
    // A path without the colon gives no window at all, whereas a resource that does not exist
    // still opens one, with a 404 page and nothing in the history.
    EXPECT_EQ(XBrowserWindow::showHelp(nullptr, QStringLiteral("pages/a.html"), QString(), QString(),
                                       XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true),
              nullptr);
    XBrowserWindow* w = XBrowserWindow::showHelp(nullptr, QStringLiteral(":/helptest/pages/none.html"), QString(),
                                                 QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->history().stack.isEmpty());
    EXPECT_EQ(w->currentHtmlTitle(), QStringLiteral("Orvane-404"));
    EXPECT_TRUE(w->isVisible());
    // These texts repeat the logged wording letter by letter, so a change to the messages has to
    // be made here as well.
    EXPECT_TRUE(log.has(QStringLiteral("mut be a Qt resource and start_global with ':', 'pages/a.html'")));
    EXPECT_TRUE(log.has(QStringLiteral("XHelpWindow::showHelp, html ':/helptest/pages/none.html' does not exist")));
}

TEST_F(HelpWindow, LinksBackForwardAndHomeFollowTheHistory)
{
    XBrowserWindow* w = XBrowserWindow::showHelp(nullptr, kA, QString(), QStringLiteral("Given"),
                                                 XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getBackward(), nullptr);
    ASSERT_NE(w->getClose(), nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("Given")); // the title argument wins until the first navigation
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());

    follow(w, QStringLiteral("b.html"));
    EXPECT_EQ(w->title(), QStringLiteral("Page B"));
    follow(w, QStringLiteral("c.html"));
    // Two steps back from C, at index 2, reach A at index 0, where the back button has nothing
    // left to do.
    w->getBackward()->click();
    w->getBackward()->click();
    EXPECT_EQ(w->title(), QStringLiteral("Page A"));
    EXPECT_EQ(w->history().indexHist, 0);
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_TRUE(w->getForward()->isEnabled());
    w->getForward()->click();
    EXPECT_EQ(w->title(), QStringLiteral("Page B"));
    w->getBackward()->click();

    // Clicked on page A, at index 0, with B and C still ahead. D goes to the end of the list, so
    // the next step back leads to C and not to A, the page that held the link.
    follow(w, QStringLiteral("d.html"));
    EXPECT_EQ(w->history().stack, QStringList({kA, kB, kC, kD}));
    EXPECT_EQ(w->history().indexHist, 3);
    EXPECT_FALSE(w->getForward()->isEnabled());
    w->getBackward()->click();
    EXPECT_EQ(w->title(), QStringLiteral("Page C"));

    w->getHome()->click(); // no home page: the first entry
    EXPECT_EQ(w->title(), QStringLiteral("Page A"));
    // Going home drops the other entries, which is why neither direction is possible afterwards.
    EXPECT_EQ(w->history().stack, QStringList({kA}));
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());

    // A QPointer becomes null when its object is destroyed, so it shows whether the closed window
    // was really deleted.
    QPointer<XBrowserWindow> gone(w);
    w->getClose()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// the page's text keeps off the window's edges, on the first page and on every page followed to
TEST_F(HelpWindow, PagesKeepAMarginFromTheEdges)
{
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getBrowser(), nullptr);
    EXPECT_GE(w->getBrowser()->document()->documentMargin(), 8.0);
    // Measured again after a link, because a margin set once might not survive the loading of
    // another page.
    follow(w, QStringLiteral("b.html"));
    EXPECT_EQ(w->title(), QStringLiteral("Page B"));
    EXPECT_GE(w->getBrowser()->document()->documentMargin(), 8.0);
}

TEST_F(HelpWindow, HomePageReplacesTheHistory)
{
    // Starts on page B with page D as home, so the home page differs from the first entry and the
    // two cannot be mixed up.
    XBrowserWindow* w = XBrowserWindow::showHelp(nullptr, kB, kD, QString(), XBrowserWindow::BUTTONS_NAV_TOP, true);
    ASSERT_NE(w, nullptr);
    // This set of buttons has navigation but no close button, and the getter then gives null.
    EXPECT_EQ(w->getClose(), nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("Page B"));
    follow(w, QStringLiteral("c.html"));
    w->histHome();
    EXPECT_EQ(w->title(), QStringLiteral("Page D"));
    // B and C are gone, and D is the sole entry although it was not visited before.
    EXPECT_EQ(w->history().stack, QStringList({kD}));
}

TEST_F(HelpWindow, OkWindowKeepsNoHistory)
{
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QStringLiteral("About"), XBrowserWindow::BUTTONS_OK, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getBackward(), nullptr);
    ASSERT_NE(w->getOk(), nullptr);
    follow(w, QStringLiteral("b.html"));
    // The browser itself follows the link, while the window keeps its title and its single history
    // entry.
    EXPECT_EQ(w->getBrowser()->currentHtmlTitle(), QStringLiteral("Page B"));
    EXPECT_EQ(w->history().stack, QStringList({kA}));
    EXPECT_EQ(w->title(), QStringLiteral("About"));
    QPointer<XBrowserWindow> gone(w);
    w->getOk()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(HelpWindow, ContextMenuCopiesAndSearchesTheSelectionEncoded)
{
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    XBrowser* b = w->getBrowser();

    // nothing selected, no link under the pointer: two disabled entries
    std::unique_ptr<XMenu> empty(w->createContextMenu(QPoint(1, 1)));
    // (1, 1) falls within the page margin of at least 8, so it cannot hit a link. Without a
    // selection the two text entries are present but disabled, while entries for links are left
    // out entirely.
    ASSERT_EQ(empty->actions().size(), 2);
    EXPECT_FALSE(actionNamed(empty.get(), QStringLiteral("Copy Selected Text"))->isEnabled());
    EXPECT_FALSE(actionNamed(empty.get(), QStringLiteral("Search Selected Text"))->isEnabled());

    // The text has two letters outside ASCII, blanks and an ampersand, each of which needs
    // encoding in an address.
    QTextCursor c = b->document()->find(QStringLiteral("Grüße & more"));
    ASSERT_FALSE(c.isNull());
    b->setTextCursor(c);
    std::unique_ptr<XMenu> menu(w->createContextMenu(QPoint(1, 1)));
    // Emptied first, so text left by an earlier copy cannot satisfy the wait below.
    QApplication::clipboard()->clear();
    actionNamed(menu.get(), QStringLiteral("Copy Selected Text"))->trigger();
    ASSERT_TRUE(
        orvtest::processUntil([] { return QApplication::clipboard()->text() == QStringLiteral("Grüße & more"); }));

    actionNamed(menu.get(), QStringLiteral("Search Selected Text"))->trigger();
    ASSERT_TRUE(orvtest::processUntil([this] { return !opened.empty(); }));
    EXPECT_EQ(opened.back().scheme(), QStringLiteral("https"));
    // Asked for fully encoded, since the default form of toString() may show characters decoded
    // and hide a mistake.
    const QString query = opened.back().toString(QUrl::FullyEncoded);
    // In UTF-8 ü is C3 BC and ß is C3 9F; a blank becomes %20 and the ampersand %26. A bare
    // ampersand would end the q parameter and cut the search off after the first word.
    EXPECT_TRUE(query.endsWith(QStringLiteral("?q=Gr%C3%BC%C3%9Fe%20%26%20more"))) << query.toStdString();
}

TEST_F(HelpWindow, WebLinksGetOpenAndCopyEntriesOtherSchemesDoNot)
{
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    XBrowser* b = w->getBrowser();
    const QPoint web = linkPos(b, QStringLiteral("https://example.org/x?y=1"));
    const QPoint mail = linkPos(b, QStringLiteral("mailto:someone@example.org"));
    ASSERT_GE(web.x(), 0);
    ASSERT_GE(mail.x(), 0);

    std::unique_ptr<XMenu> menuMail(w->createContextMenu(mail));
    // Just the two text entries: the mail link is found under the pointer, but its scheme gets no
    // entries for opening or copying.
    EXPECT_EQ(menuMail->actions().size(), 2);

    std::unique_ptr<XMenu> menu(w->createContextMenu(web));
    // The two text entries plus Open URL and Copy URL.
    ASSERT_EQ(menu->actions().size(), 4);
    actionNamed(menu.get(), QStringLiteral("Copy URL"))->trigger();
    ASSERT_TRUE(orvtest::processUntil(
        [] { return QApplication::clipboard()->text() == QStringLiteral("https://example.org/x?y=1"); }));
    actionNamed(menu.get(), QStringLiteral("Open URL"))->trigger();
    ASSERT_TRUE(orvtest::processUntil([this] { return !opened.empty(); }));
    EXPECT_EQ(opened.back(), QUrl(QStringLiteral("https://example.org/x?y=1")));
}

// the failure boxes shown beside the window, none of which blocks it
std::vector<QMessageBox*> failureBoxes(QWidget* w)
{
    std::vector<QMessageBox*> shown;
    for (QMessageBox* box : w->findChildren<QMessageBox*>(QStringLiteral("failureMessage"))) {
        // A closed box remains a child of the window until its deletion runs, so hidden ones are
        // passed over. A modal box is passed over too, so one that blocked the window would count
        // as missing.
        if (box->isVisible() && !box->isModal())
            shown.push_back(box);
    }
    return shown;
}

TEST_F(HelpWindow, AnAddressTheDesktopRefusesIsShownBesideTheWindow)
{
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    XBrowser* b = w->getBrowser();
    // The selection stays for the whole loop, so the search entry has text to work on in each
    // case.
    b->setTextCursor(b->document()->find(QStringLiteral("Grüße & more")));
    const QPoint web = linkPos(b, QStringLiteral("https://example.org/x?y=1"));
    ASSERT_GE(web.x(), 0);

    struct Case
    {
        const char* entry;
        bool opens;
        const char* told; // the box's first line, or none
    };
    // Both entries are tried with the desktop taking the address and with it refusing; a null text
    // means that no box may appear.
    const Case cases[] = {
        {"Search Selected Text", true, nullptr},
        {"Search Selected Text", false, "The web search could not be opened."},
        {"Open URL", true, nullptr},
        {"Open URL", false, "The address could not be opened."},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.entry) + (c.opens ? ", taken" : ", refused");
        // Sets the fixture's member, which the installed opener returns on the next call.
        opens = c.opens;
        // Cleared for each case, or the wait below would be met at once by the address of the case
        // before.
        opened.clear();
        std::unique_ptr<XMenu> menu(w->createContextMenu(web));
        QAction* entry = actionNamed(menu.get(), QString::fromLatin1(c.entry));
        ASSERT_NE(entry, nullptr) << what;
        entry->trigger();
        ASSERT_TRUE(orvtest::processUntil([this] { return !opened.empty(); })) << what;
        if (!c.told) {
            // One more round of events gives an unwanted box the chance to appear before its
            // absence is checked.
            QCoreApplication::processEvents();
            EXPECT_TRUE(failureBoxes(w).empty()) << what;
            continue;
        }
        ASSERT_TRUE(orvtest::processUntil([w] { return !failureBoxes(w).empty(); })) << what;
        ASSERT_EQ(failureBoxes(w).size(), 1u) << what;
        QMessageBox* box = failureBoxes(w).front();
        // The box has two lines: what failed, which depends on the entry, and then the reason,
        // which is the same for both.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.told) + QStringLiteral("\nthe desktop did not take the address"))
            << what;
        EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose)) << what;
        // the window stays usable while the box is shown
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << what;
        QPointer<QMessageBox> gone(box);
        box->close();
        // The box has to be gone before the next case, which expects to find either none or
        // exactly one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull()) << what;
    }
}

TEST(HelpSearchTemplate, OnlyWebTemplatesAreTaken)
{
    // The template is static and shared by the windows, so the former value is put back at the
    // end.
    const QString before = XBrowserWindow::webSearchTemplate();
    // Three of these have a scheme other than http or https. The third has a proper scheme but no
    // $, the place where the search text goes.
    for (const char* bad : {"file:///tmp/$", "javascript:$", "https://example.org/", "ftp://example.org/?q=$"})
        EXPECT_FALSE(XBrowserWindow::setWebSearchTemplate(QString::fromLatin1(bad))) << bad;
    // A refused template leaves the former one in force.
    EXPECT_EQ(XBrowserWindow::webSearchTemplate(), before);
    EXPECT_TRUE(XBrowserWindow::setWebSearchTemplate(QStringLiteral("http://search.example/?s=$")));
    EXPECT_EQ(XBrowserWindow::webSearchTemplate(), QStringLiteral("http://search.example/?s=$"));
    XBrowserWindow::setWebSearchTemplate(before);
}

TEST_F(HelpWindow, AboutAreaSwitchesTheCursorOnceWhenSwitchedOn)
{
    // The switch is static, so it is set to a known state first and switched off again at the end
    // for the tests that follow.
    XBrowserWindow::setClickOnAboutArea(false);
    XBrowserWindow* w =
        XBrowserWindow::showHelp(nullptr, kA, QString(), QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    ASSERT_NE(w, nullptr);
    QWidget* vp = w->getBrowser()->viewport();
    QTest::mouseMove(vp, QPoint(20, 10));
    EXPECT_NE(vp->cursor().shape(), Qt::PointingHandCursor);
    // Takes effect on the window that is already open.
    XBrowserWindow::setClickOnAboutArea(true);
    // Two pixels away from the last point, so that the pointer really moves and the viewport gets
    // a new move event.
    QTest::mouseMove(vp, QPoint(20, 12));
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    // Far enough down to be outside the area, so the cursor has to change back to the arrow.
    QTest::mouseMove(vp, QPoint(20, 70));
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
    XBrowserWindow::setClickOnAboutArea(false);
}

TEST_F(HelpWindow, WindowHelpActionOpensTheBrowser)
{
    // The help action goes through a replaceable function, which has to be set before it can be
    // called.
    ASSERT_TRUE(static_cast<bool>(AbstractWindow::helpWindow()));
    AbstractWindow::helpWindow()(nullptr, kC, kA);
    XBrowserWindow* found = nullptr;
    // The call's result is not a window pointer the test could use, so the new window is looked up
    // among the top-level widgets. Earlier windows were closed and deleted in TearDown, so they
    // cannot be found by mistake.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* bw = dynamic_cast<XBrowserWindow*>(w))
            found = bw;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title(), QStringLiteral("Page C"));
    EXPECT_NE(found->getClose(), nullptr);
    // Leaves the static switch off for later tests.
    XBrowserWindow::setClickOnAboutArea(false);
}
