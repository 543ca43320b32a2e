/*
 * Exercises the menu, status bar and text edit wrappers with real Qt events and, for the status
 * bar, with worker threads. Menu actions are built from a table of flag combinations; further
 * tests look at who owns them, when their tool tips appear and what a blocking exec returns. Texts
 * set on the status bar from another thread arrive through the event loop, so that test has to
 * process events before it can see them. The text edit gets its key events directly and loads HTML
 * from a temporary file.
 */
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTextEdit.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>
#include <string>

using namespace orv;

using orvtest::processUntil;

// ---- menus ----

struct ActionCase
{
    const char* name;
    bool checkable;
    bool checked;
    bool enabled;
    unsigned long long waitMs;
};

class MenuActions : public ::testing::TestWithParam<ActionCase>
{};

TEST_P(MenuActions, FactoryAppliesTheFlags)
{
    const ActionCase& c = GetParam();
    QWidget owner;
    XMenu menu(&owner);
    XAction* a = menu.createAction(QStringLiteral("entry"), c.checkable, c.checked, c.enabled, c.waitMs);

    ASSERT_NE(a, nullptr);
    // The action becomes a child of the menu's parent, not of the menu, so it can outlive the menu
    // and goes with the owner.
    EXPECT_EQ(a->parent(), &owner) << c.name;
    EXPECT_TRUE(menu.actions().contains(a)) << c.name;
    EXPECT_EQ(a->text(), QStringLiteral("entry")) << c.name;
    EXPECT_EQ(a->isCheckable(), c.checkable) << c.name;
    EXPECT_EQ(a->isChecked(), c.checkable && c.checked) << c.name;
    EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    EXPECT_EQ(a->getWaitAsync_Milliseconds(), c.waitMs) << c.name;
}

const ActionCase actionCases[] = {
    {"Plain", false, false, true, 0},
    // checked without checkable is neither checkable nor checked
    {"CheckedNotCheckable", false, true, true, 0},
    {"Checkable", true, false, true, 200},
    {"CheckableChecked", true, true, false, 200},
};

INSTANTIATE_TEST_SUITE_P(Table, MenuActions, ::testing::ValuesIn(actionCases),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST(Menu, FactoriesOnAnyMenuAndSubMenus)
{
    QWidget owner;
    QMenu plain(&owner);
    QIcon icon(QPixmap(8, 8));
    // The static factories accept a plain QMenu as well, and the action again goes to that menu's
    // parent.
    XAction* a = XMenu::createAction(&plain, icon, QStringLiteral("a"), false, false, true, 0);
    XAction* b = XMenu::createAction(&plain, QStringLiteral("b"), true, true, true, 0);
    EXPECT_EQ(a->parent(), &owner);
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(plain.actions().size(), 2);

    XMenu menu(&owner);
    XAction* tt = menu.createActionTT(QStringLiteral("t"), false, false, true, QStringLiteral("tip"), 0);
    EXPECT_EQ(tt->toolTip(), QStringLiteral("tip"));
    XMenu* sub = menu.createSubMenu(QStringLiteral("sub"));
    XMenu* subIcon = menu.createSubMenu(icon, QStringLiteral("subIcon"));
    XMenu* onPlain = XMenu::createSubMenu(&plain, QStringLiteral("p"));
    // Unlike an action, a submenu is a child of the menu itself and not of the owner.
    EXPECT_EQ(sub->parent(), &menu);
    EXPECT_EQ(sub->title(), QStringLiteral("sub"));
    EXPECT_TRUE(sub->is_enabled_tool_tips());
    EXPECT_FALSE(subIcon->icon().isNull());
    EXPECT_TRUE(menu.actions().contains(sub->menuAction()));
    EXPECT_TRUE(plain.actions().contains(onPlain->menuAction()));

    XMenuBar bar;
    XMenu* file = bar.createMenu(QStringLiteral("File"));
    EXPECT_EQ(file->parent(), &bar);
    EXPECT_TRUE(bar.actions().contains(file->menuAction()));
}

// With no parent to pass the action on to, the menu owns it. QPointer turns null when its object
// is deleted, which shows that the action goes together with the menu.
TEST(Menu, ActionsOfAMenuWithoutParentBelongToTheMenu)
{
    auto menu = std::make_unique<XMenu>();
    QPointer<XAction> a = menu->createAction(QStringLiteral("a"), false, false, true, 0);
    EXPECT_EQ(a->parent(), menu.get());
    menu.reset();
    EXPECT_TRUE(a.isNull());
}

TEST(Menu, ToolTipShowsOnlyWhenItDiffersFromTheText)
{
    XMenu menu;
    XAction* same = menu.createActionTT(QStringLiteral("same"), false, false, true, QStringLiteral("same"), 0);
    XAction* other = menu.createActionTT(QStringLiteral("other"), false, false, true, QStringLiteral("explained"), 0);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    // The help events carry the same position, so it is the active action that decides which tip
    // applies. It has to be set before the event is sent.
    menu.setActiveAction(same);
    QHelpEvent sameEvent(QEvent::ToolTip, QPoint(5, 5), QPoint(15, 15));
    QApplication::sendEvent(&menu, &sameEvent);
    EXPECT_FALSE(QToolTip::isVisible());

    menu.setActiveAction(other);
    QHelpEvent otherEvent(QEvent::ToolTip, QPoint(5, 5), QPoint(15, 15));
    QApplication::sendEvent(&menu, &otherEvent);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("explained"));
    QToolTip::hideText();
    // Hiding a tip may finish only while events are processed. Without this wait the last check,
    // made with tips switched off, could still see the earlier tip.
    ASSERT_TRUE(processUntil([] { return !QToolTip::isVisible(); }));

    menu.enable_tool_tips(false);
    QHelpEvent offEvent(QEvent::ToolTip, QPoint(5, 5), QPoint(15, 15));
    QApplication::sendEvent(&menu, &offEvent);
    EXPECT_FALSE(QToolTip::isVisible());
    menu.close();
}

TEST(Menu, ExecAtMousePosGivesNullWhenClosedWithEscape)
{
    XMenu menu;
    menu.createAction(QStringLiteral("a"), false, false, true, 0);
    // exec_at_mouse_Pos blocks until the menu closes, so the key press must come from a timer
    // started beforehand. Binding the timer to the menu cancels it if the menu is destroyed first.
    QTimer::singleShot(100, &menu, [&menu] { QTest::keyClick(&menu, Qt::Key_Escape); });
    // a second close in case the first key came before the menu was shown
    QTimer::singleShot(1000, &menu, [&menu] { menu.close(); });
    EXPECT_EQ(menu.exec_at_mouse_Pos(), nullptr);
}

TEST(Menu, ExecAtMousePosGivesTheChosenAction)
{
    XMenu menu;
    XAction* a = menu.createAction(QStringLiteral("a"), false, false, true, 0);
    // Return chooses the active action, so the action is made active before the key is sent.
    QTimer::singleShot(100, &menu, [&menu, a] {
        menu.setActiveAction(a);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    // If the key press is missed, this closes the menu, so the test fails instead of hanging.
    QTimer::singleShot(1000, &menu, [&menu] { menu.close(); });
    EXPECT_EQ(menu.exec_at_mouse_Pos(), a);
}

// ---- status bar ----

TEST(StatusBar, LineStyleAndMessages)
{
    XStatusBar bar;
    // The colour with zero alpha gives the gray line of 1px; the width 5 passed with it does not
    // show up in the style.
    bar.set_line(QColor(0, 0, 0, 0), 5);
    EXPECT_EQ(bar.styleSheet(), QStringLiteral(".QStatusBar{ border-top: 1px solid gray;}"));
    bar.set_line(QColor(Qt::red), 3);
    EXPECT_EQ(bar.styleSheet(), QStringLiteral(".QStatusBar{ border-top: 3px solid #ff0000;}"));

    bar.setString(QStringLiteral("hello"));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("hello"));
    EXPECT_EQ(bar.getString(), QStringLiteral("hello"));
    // One minute is long enough that the message cannot expire before it is compared.
    bar.setDurationString(60000, QStringLiteral("for a minute"));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("for a minute"));

    auto* label = new QLabel(QStringLiteral("x"));
    EXPECT_EQ(bar.add_widget(label), label);
    // The bar is now the label's parent and deletes it, so the test must not.
    EXPECT_EQ(label->parentWidget(), &bar);
}

TEST(StatusBar, TextsFromAWorkerArriveAndAreDroppedWithTheBar)
{
    auto bar = std::make_unique<XStatusBar>();
    std::unique_ptr<QThread> worker(QThread::create([&bar] {
        bar->setDurationString(60000, QStringLiteral("from worker"));
        bar->setString(QStringLiteral("last"));
    }));
    worker->start();
    // The lambda uses bar by reference, so the thread has to be finished before the bar is reset
    // further down.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(processUntil([&bar] { return bar->currentMessage() == QLatin1String("last"); }));

    // posted while the bar lives, delivered after it is gone: nothing happens
    XStatusBar* raw = bar.get();
    std::unique_ptr<QThread> late(QThread::create([raw] { raw->setDurationString(10, QStringLiteral("late")); }));
    late->start();
    // The thread must end before the bar is deleted; what may be left over then is a posted call,
    // not a running one.
    ASSERT_TRUE(late->wait(10000));
    bar.reset();
    QApplication::processEvents();
    SUCCEED();
}

// ---- text edit ----

TEST(TextEdit, ReturnReportsTheLinesJoinedWithLineFeeds)
{
    XTextEdit edit(QStringLiteral("a"), QStringLiteral("tip"));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("tip"));
    edit.appendString(QStringLiteral("\nb"));
    EXPECT_EQ(edit.getLines(), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(edit.text(), QStringLiteral("a\nb"));

    QString reported;
    edit.listenerReturn += [&reported](const QString& s) { reported = s; };
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&edit, &other);
    EXPECT_TRUE(reported.isEmpty());
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&edit, &ret);
    // The reported text is the two lines alone: the pressed Return adds no empty third line to it.
    EXPECT_EQ(reported, QStringLiteral("a\nb"));

    edit.appendChar(QLatin1Char('!'));
    EXPECT_TRUE(edit.getLineFeedLines().endsWith(QLatin1Char('!')));
}

TEST(TextEdit, HtmlFromFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><b>bold</b> text</body></html>");
    // Closing writes out the buffered content before the widget reads the file.
    f.close();

    XTextEdit edit{QString(), QString()};
    EXPECT_TRUE(edit.set_HTML_FromFile(path));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("bold text"));
    // A failed load returns false and leaves the text of the earlier load in place.
    EXPECT_FALSE(edit.set_HTML_FromFile(dir.filePath(QStringLiteral("missing.html"))));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("bold text"));
}
