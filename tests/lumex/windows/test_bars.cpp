/*
 * Checks how an XMainWindow supplies its menu bar and status bar. The getters create a bar of the
 * framework's class on first use, install it in the QMainWindow and hand back the same object on
 * later calls. A plain Qt bar found in place is swapped for a framework bar, while a framework bar
 * set by the caller is kept. The tests compare the getters' results with menuBar() and statusBar()
 * of the window.
 */
#include <gtest/gtest.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XStatusBar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

using namespace orv;

namespace {

void flushDeferredDeletes()
{
    // The null receiver covers all objects of this thread, so what was passed to deleteLater() is
    // destroyed before the next check, without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(MainWindowBars, MenuBarCreatedOnceAndSetOnTheWindow)
{
    XMainWindow window;
    XMenuBar* bar = window.getCreateMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(window.getCreateMenuBar(), bar);
    EXPECT_EQ(window.menuBar(), bar);
    EXPECT_EQ(bar->parentWidget(), &window);
}

TEST(MainWindowBars, StatusBarCreatedOnceAndSetOnTheWindow)
{
    XMainWindow window;
    XStatusBar* bar = window.get_status_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(window.get_status_bar(), bar);
    EXPECT_EQ(window.statusBar(), bar);
    EXPECT_EQ(static_cast<QStatusBar*>(bar)->parentWidget(), &window);
}

TEST(MainWindowBars, PlainQtBarsAreReplacedAndFrameworkBarsKept)
{
    XMainWindow window;
    // QMainWindow creates a plain bar on these calls when none is set; the QPointers turn null
    // once those bars are deleted.
    QPointer<QMenuBar> plainMenu = window.menuBar();
    QPointer<QStatusBar> plainStatus = window.statusBar();
    ASSERT_EQ(dynamic_cast<XMenuBar*>(plainMenu.data()), nullptr);

    XMenuBar* menu = window.getCreateMenuBar();
    XStatusBar* status = window.get_status_bar();
    EXPECT_NE(static_cast<QMenuBar*>(menu), plainMenu.data());
    EXPECT_NE(static_cast<QStatusBar*>(status), plainStatus.data());
    flushDeferredDeletes();
    EXPECT_TRUE(plainMenu.isNull());
    EXPECT_TRUE(plainStatus.isNull());

    // bars of the framework's classes that the owner set stay in place
    auto* ownMenu = new XMenuBar();
    auto* ownStatus = new XStatusBar();
    // The window takes ownership of the new bars and disposes of the previous ones, so menu and
    // status should not be used from here on.
    window.setMenuBar(ownMenu);
    window.setStatusBar(ownStatus);
    EXPECT_EQ(window.getCreateMenuBar(), ownMenu);
    EXPECT_EQ(window.get_status_bar(), ownStatus);
}

TEST(MainWindowBars, MenusAddedThroughTheBarAreShownInTheWindow)
{
    XMainWindow window;
    XMenu* menu = window.getCreateMenuBar()->createMenu(QStringLiteral("File"));
    ASSERT_NE(menu, nullptr);
    XStatusBar* status = window.get_status_bar();
    window.show();
    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(window.menuBar()->actions().first()->text(), QStringLiteral("File"));
    EXPECT_TRUE(static_cast<QStatusBar*>(status)->isVisible());
}
