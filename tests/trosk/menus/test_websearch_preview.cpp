// "Web Search" in the text preview's own menu: the menu is deleted as it closes, the search still runs.
#include "MenuWindow.h"

#include "dir/XContainerPreviews.h"

#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QContextMenuEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <vector>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// Drives the Web Search entry from the menu to its outcome: a page handed to the URL opener, or a
// box that tells why not. The first test swaps the opener for a recorder whose result it controls;
// the second takes the swap out and lets real scripts run from a PATH of its own. Both look the
// box up among the window's children and close it before the next case, because a box left visible
// would pass for the next result. Opener and environment belong to the process, not to a test, so
// their state has to be set and put back here.
QMessageBox* shownWebSearchFailure(QWidget* w)
{
    // A closed box can still be a child of the window, so being found is not enough; it must also
    // be visible.
    for (QMessageBox* box : w->findChildren<QMessageBox*>(QStringLiteral("failureMessage"))) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// the text preview's context menu as a right click opens it: a popup deleted on close
QMenu* openTextPreviewMenu(orv::PreviewAscii& text)
{
    // a right click reaches the view through its viewport
    QWidget* view = text.get_XTextView().viewport();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    // sendEvent delivers at once, so the event may live on the stack; a posted one would have to
    // be on the heap.
    QApplication::sendEvent(view, &event);
    QMenu* menu = nullptr;
    // The result of the wait is dropped on purpose: after a timeout the menu stays null and the
    // caller's assertion reports it.
    processUntil(
        [&menu] {
            // The cast gives null for no popup as well as for a popup that is not a menu; in both
            // cases the wait goes on.
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        5000);
    return menu;
}

} // namespace

TEST_F(MenuWindow, WebSearchFromTheTextPreviewOpensTheBrowserOrShowsWhyNot)
{
    std::vector<QUrl> opened;
    bool works = true;
    // The recorder reads the flag at the time of the call, so the loop can switch the outcome
    // without installing another opener.
    orv::XTools::setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return works;
    });
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    ASSERT_TRUE(selectAndWait(w, file));
    ASSERT_TRUE(waitForPreviewOf(file));
    auto* text = dynamic_cast<orv::PreviewAscii*>(w->containerPreview->previewByExtension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);

    struct Case
    {
        const char* what;
        bool opens;
    };
    for (const Case& c : {Case{"the browser opens", true}, Case{"the browser fails", false}}) {
        // Outcome and record are set before the menu opens, so an address from the previous round
        // cannot satisfy this one.
        works = c.opens;
        opened.clear();
        // The pointer turns null when the menu is destroyed, which is what the wait below looks
        // for; a plain pointer would dangle.
        QPointer<QMenu> menu = openTextPreviewMenu(*text);
        ASSERT_NE(menu, nullptr) << c.what;
        EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose)) << c.what;
        QMenu* web = findSubMenu(*menu, QStringLiteral("Web Search"));
        ASSERT_NE(web, nullptr) << c.what;
        QAction* entry = findEntry(*web, QStringLiteral("DuckDuckGo"));
        ASSERT_NE(entry, nullptr) << c.what;
        // as a click does: the entry runs, the popup closes and goes
        entry->trigger();
        menu->close();
        EXPECT_TRUE(processUntil(
            [&menu] {
                // Deletion on close is a posted DeferredDelete event. Sending it here keeps the
                // wait independent of the loop level at which the deletion was requested.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return menu.isNull();
            },
            5000))
            << c.what;

        // By now the menu is gone, so the search must not depend on it. The assertion also
        // protects the access to the first element below.
        ASSERT_TRUE(processUntil([&opened] { return !opened.empty(); }, 5000)) << c.what;
        EXPECT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].host(), QStringLiteral("duckduckgo.com")) << c.what;
        if (c.opens) {
            // The condition is never true, so this runs events for 300 ms. Without the pause an
            // unwanted box that comes late would go unnoticed.
            processUntil([] { return false; }, 300);
            EXPECT_EQ(shownWebSearchFailure(w), nullptr) << c.what;
            continue;
        }
        // the failure is told beside the window, which stays usable
        ASSERT_TRUE(processUntil([w] { return shownWebSearchFailure(w) != nullptr; }, 5000)) << c.what;
        QPointer<QMessageBox> box = shownWebSearchFailure(w);
        EXPECT_TRUE(box->text().contains(QStringLiteral("DuckDuckGo"))) << box->text().toStdString();
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        // The box is the timer's context object: if it is deleted first, the call is dropped. The
        // wait after it accepts a deleted box and a hidden one.
        QTimer::singleShot(0, box, &QWidget::close);
        EXPECT_TRUE(processUntil([&box] { return box.isNull() || !box->isVisible(); }, 5000));
    }
    // An empty function takes out the recorder, which refers to locals of this test.
    orv::XTools::setUrlOpener({});
}

// Without a program that opens the address the box says so; a program that fails is named with its
// error. PATH holds only what a case puts there, BROWSER is unset.
TEST_F(MenuWindow, WebSearchFailureNamesTheCause)
{
    orv::XTools::setUrlOpener({});
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // Restores the environment in its destructor, so a failing assertion that leaves the test
    // early restores it too.
    struct Pinned
    {
        Pinned(const QString& path)
            : oldPath(qgetenv("PATH")), hadBrowser(qEnvironmentVariableIsSet("BROWSER")), oldBrowser(qgetenv("BROWSER"))
        {
            qputenv("PATH", path.toLocal8Bit());
            qunsetenv("BROWSER");
        }
        ~Pinned()
        {
            qputenv("PATH", oldPath);
            // qgetenv gives an empty array for an unset variable and for an empty one; the flag
            // keeps the two apart, so an unset BROWSER stays unset.
            if (hadBrowser)
                qputenv("BROWSER", oldBrowser);
        }
        QByteArray oldPath;
        bool hadBrowser;
        QByteArray oldBrowser;
    } pinned(bin.path());
    // A fatal assertion leaves just this lambda, which is why the call is wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    const auto writeOpener = [&bin](const QByteArray& script) {
        QFile f(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script);
        // Closing writes the script out; Linux also refuses to run a file that is still open for
        // writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };

    WinTroskar* w = openWindow();
    struct Case
    {
        const char* what;
        QByteArray opener; // the script of xdg-open; none when empty
        std::vector<const char*> told;
    };
    const QString xdgOpen = bin.filePath(QStringLiteral("xdg-open"));
    // The failing script names its shell by absolute path and uses just echo and exit, so the
    // reduced PATH does not disturb it. Its exit code 3 and its error output both have to reappear
    // in the box. In the last case the file is executable, but its interpreter does not exist, so
    // the start itself fails.
    const Case cases[] = {
        {"no program", QByteArray(), {"no program found to open the address", "xdg-open"}},
        {"the program fails",
         "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         {"the command", "xdg-open ended with exit code 3: xdg-open: no method available for opening "
                         "'https://duckduckgo.com/"}},
        {"the program cannot start", "#!/nonexistent/interpreter\n", {"the command", "xdg-open could not be started"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script of the previous case goes first; a case without an opener must find an empty
        // folder.
        QFile::remove(xdgOpen);
        if (!c.opener.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(writeOpener(c.opener));
        }
        QMenu menu(w);
        troskar::add_web_search_menu(menu, QStringLiteral("Web Search"), QStringLiteral("a phrase"));
        QMenu* web = findSubMenu(menu, QStringLiteral("Web Search"));
        ASSERT_NE(web, nullptr);
        QAction* entry = findEntry(*web, QStringLiteral("DuckDuckGo"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        // A real process may have to start and end before the box appears, hence the longer limit.
        ASSERT_TRUE(processUntil([w] { return shownWebSearchFailure(w) != nullptr; }, 30000));
        QPointer<QMessageBox> box = shownWebSearchFailure(w);
        const QString text = box->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The web search 'DuckDuckGo' could not be opened.\n")))
            << text.toStdString();
        for (const char* part : c.told)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " not in: " << text.toStdString();
        QTimer::singleShot(0, box, &QWidget::close);
        EXPECT_TRUE(processUntil([&box] { return box.isNull() || !box->isVisible(); }, 5000));
    }
}
