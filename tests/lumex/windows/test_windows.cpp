// Abstract window, main window, dialog, actions and standard actions, colour menu, test window.
#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/AbstractWindowActions.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XColorMenu.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XStandardActions.h>
#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/XTools.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QFrame>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace orv;

namespace {

// The tests declare this root ahead of the window that is given one of its nodes, so the window is
// destroyed first and the node outlives it.
std::unique_ptr<XNode> windowConfig()
{
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Tiska"), QStringLiteral("test")));
    return root;
}

// Gives the text form that a window node uses for its bounds: x, y, width, height. QRect(40, 30,
// 640, 300) becomes "40,30,640,300".
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// keeps the debug switch as it was
struct DebugSwitchGuard
{
    // Read when the guard is constructed and put back by the destructor, so the switch is also
    // restored when a failed ASSERT leaves the test early.
    bool before = XTools::isDebug();
    ~DebugSwitchGuard() { XTools::setDebug(before); }
};

} // namespace

// ---------------------------------------------------------------- bounds and window node

TEST(WindowBounds, RoundTripThroughSavedConfiguration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("config.xml"));
    {
        auto root = windowConfig();
        XMainWindow window;
        XNode* node = root->getCreateNode(QStringLiteral("Window"), QStringLiteral("main"));
        window.setNodeWin(node);
        // a new node takes the requested bounds
        window.setBounds(100, 100, 800, 400);
        EXPECT_EQ(node->getString(QStringLiteral("bounds")), QStringLiteral("100,100,800,400"));
        window.showWindow(false);
        // This differs from the 800 x 400 requested above, so finding 640 x 300 in the file shows
        // that the window's actual size was stored and not the request.
        window.setGeometry(QRect(10, 20, 640, 300));
        // The window system may apply a new geometry only after events have run, so the size is
        // awaited. The position is left out, since a window manager may shift it.
        ASSERT_TRUE(orvtest::processUntil([&] { return window.getBounds().size() == QSize(640, 300); }));
        // Closing writes the window's state to the node, so the tree is saved to the file only
        // after this call.
        window.close();
        EXPECT_TRUE(window.isGoingToBeDeleted());
        EXPECT_EQ(node->getString(QStringLiteral("fullScreen")), QStringLiteral("false"));
        ASSERT_TRUE(root->saveNodeToXml(file, QString()));
    }
    // The first tree and its window ended with the scope above, so everything checked from here on
    // has gone through the XML file.
    std::unique_ptr<XNode> reread(XNode::parseFile(file));
    ASSERT_NE(reread, nullptr);
    // A query names a node as type@name, so this finds the node that was created as "Window" with
    // the name "main".
    XNode* node = reread->query(QStringLiteral("Window@main"));
    ASSERT_NE(node, nullptr);
    // Only the size is known in advance. The position is taken as it was stored, and the whole
    // rectangle then serves as the expected value for the second window.
    const QRect stored = [&] {
        const QStringList p = node->getString(QStringLiteral("bounds")).split(QLatin1Char(','));
        return QRect(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
    }();
    EXPECT_EQ(stored.size(), QSize(640, 300));
    XMainWindow again;
    again.setNodeWin(node);
    again.setBounds(100, 100, 800, 400);
    // stored bounds win over the requested ones
    EXPECT_EQ(again.getBounds(), stored);
}

TEST(WindowBounds, ZeroSizeRefusedJunkReplacedLargeFittedToScreen)
{
    auto root = windowConfig();
    XMainWindow window;
    XNode* node = root->getCreateNode(QStringLiteral("Window"), QStringLiteral("w"));
    window.setNodeWin(node);
    {
        LogCaptureScope log;
        // A width of 0 is enough for a refusal although the height of 300 is usable. The call logs
        // the four numbers and leaves both the node and its missing bounds key as they were.
        window.setBounds(0, 0, 0, 300);
        EXPECT_TRUE(log.has(QStringLiteral("AbstractWindow::setBounds, :0,0,0,300")));
    }
    EXPECT_FALSE(node->hasKey(QStringLiteral("bounds")));

    node->setString(QStringLiteral("bounds"), QStringLiteral("a,b,c"));
    // The stored text has three tokens where four are needed, so the request is used and also
    // written over the junk in the node.
    window.setBounds(50, 60, 300, 200);
    EXPECT_EQ(node->getString(QStringLiteral("bounds")), QStringLiteral("50,60,300,200"));
    EXPECT_EQ(window.getBounds(), QRect(50, 60, 300, 200));

    // four tokens that give no size count as unreadable too
    node->setString(QStringLiteral("bounds"), QStringLiteral("x y 0 0"));
    window.setBounds(70, 80, 300, 200);
    EXPECT_EQ(window.getBounds(), QRect(70, 80, 300, 200));

    // The available area leaves out task bars and the like and need not begin at 0,0, so the
    // rectangle below is built from its own origin.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Three times the area in both directions cannot fit at any position: an area of 1920 x 1040
    // at 0,0 gives "0,0,5760,3120".
    const QString huge = rectText(QRect(area.x(), area.y(), area.width() * 3, area.height() * 3));
    node->setString(QStringLiteral("bounds"), huge);
    window.setBounds(10, 10, 300, 200);
    EXPECT_TRUE(area.contains(window.getBounds())) << rectText(window.getBounds()).toStdString();
    // the node keeps the stored text
    EXPECT_EQ(node->getString(QStringLiteral("bounds")), huge);
}

TEST(WindowBounds, ShowWindowFollowsStoredFullScreenAndClosingFullScreenKeepsBounds)
{
    auto root = windowConfig();
    XNode* node = root->getCreateNode(QStringLiteral("Window"), QStringLiteral("f"));
    // While full screen, the window's geometry is that of the screen. If closing stored that, the
    // normal bounds would be lost, and this fixed text would reveal it.
    node->setString(QStringLiteral("bounds"), QStringLiteral("1,2,300,200"));
    node->setBool(QStringLiteral("fullScreen"), true);
    XMainWindow window;
    window.setNodeWin(node);
    // No bounds are requested and false is passed, so the full screen state can only come from the
    // flag in the node.
    window.showWindow(false);
    EXPECT_TRUE(window.is_full_screen());
    window.close();
    EXPECT_EQ(node->getString(QStringLiteral("fullScreen")), QStringLiteral("true"));
    EXPECT_EQ(node->getString(QStringLiteral("bounds")), QStringLiteral("1,2,300,200"));
}

// Every window's whole frame lies in the available area of the screen: bounds stored on a larger
// screen, bounds as large as the screen, a content wider than the bounds asked for, and a window
// placed while another one shows its frame (placed right at once: the show moves it no more).
TEST(WindowBounds, TheWholeFrameLiesOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char* name;
        QRect stored;    // bounds in the window node; null for none
        QRect requested; // asked of setBounds
        QSize minimum;   // of the content; empty for none
    };
    // The rectangles are derived from the area so that the frame matters. With 1920 x 1040 at 0,0,
    // right() is 1919 and bottom() is 1039, so "at the bottom right" asks for 1619,839,300,200.
    // Its last column is 1918 and its last row 1038: the content just fits, but a border wider
    // than one pixel would stick out.
    const Case cases[] = {
        {"from a larger screen", QRect(40, 30, area.width() * 2, area.height() * 2), QRect(10, 10, 300, 200), {}},
        {"as large as the screen", area, QRect(10, 10, 300, 200), {}},
        {"at the bottom right", QRect(), QRect(area.right() - 300, area.bottom() - 200, 300, 200), {}},
        {"content wider than asked", QRect(), QRect(area.right() - 320, 20, 300, 200), QSize(area.width() / 2, 0)},
        // large fonts on a small screen: the content's minimum does not push the window off the screen
        {"content larger than the screen", QRect(), QRect(10, 10, 300, 200), area.size() * 2},
    };
    auto root = windowConfig();
    // Stays in scope and shown to the end of the test, so each window of the loop is placed while
    // a framed window is on the screen.
    XMainWindow first;
    first.setBounds(0, 0, area.width(), area.height());
    first.showWindow(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    // Without window decorations the two rectangles are equal. The checks below would then say
    // nothing about frames, so the test ends here with a failure.
    ASSERT_NE(first.frameGeometry(), first.geometry()) << "the platform draws no frame: nothing to check";
    // the first window knows its frame only once shown
    EXPECT_TRUE(orvtest::processUntil([&] { return area.contains(first.frameGeometry()); }, 10000))
        << rectText(first.frameGeometry()).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the node name, so each case gets a node of its own and sees no
        // bounds stored by another.
        XNode* node = root->getCreateNode(QStringLiteral("Window"), QString::fromLatin1(c.name));
        if (!c.stored.isNull())
            node->setString(QStringLiteral("bounds"), rectText(c.stored));
        XMainWindow window;
        if (!c.minimum.isNull()) {
            // setCentralWidget() hands the frame over to the window, which deletes it together
            // with itself.
            auto* content = new QFrame;
            content->setMinimumSize(c.minimum);
            window.setCentralWidget(content);
        }
        window.setNodeWin(node);
        window.setBounds(c.requested);
        // Taken before the show, so the comparison further down catches a window that appears in
        // the wrong place and is only then moved onto the screen.
        const QPoint placed = window.pos();
        window.showWindow(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(orvtest::processUntil([&] { return area.contains(window.frameGeometry()); }, 10000))
            << rectText(window.frameGeometry()).toStdString();
        EXPECT_EQ(window.pos(), placed) << "placed without the frame of the window shown";
        if (!c.minimum.isNull()) {
            // as wide as the content asks, as far as the screen allows
            const int frameWidth = window.frameGeometry().width() - window.width();
            // The lower bound is the smaller of the content's minimum and the room inside the
            // frame. With an area 1920 wide and 16 pixels of frame, a minimum of 960 demands 960,
            // while a minimum of 3840 demands only 1904.
            EXPECT_GE(window.width(), std::min(c.minimum.width(), area.width() - frameWidth));
        }
    }
}

// ---------------------------------------------------------------- main window

TEST(MainWindow, NameTextFormAndFirstShow)
{
    XMainWindow window;
    EXPECT_EQ(window.getName(), QStringLiteral("DefaultMain"));
    EXPECT_EQ(window.toString(), QStringLiteral("XMainWindow@DefaultMain"));
    // Going through a reference to the base checks the answers that code holding only an
    // AbstractWindow gets.
    const AbstractWindow& abstract = window;
    EXPECT_TRUE(abstract.isWindow());
    EXPECT_FALSE(abstract.isDialog());
    int shown = 0;
    int first = 0;
    window.listenerShown += [&] { ++shown; };
    // The argument is ignored here. This list runs on the first show only, so show, hide, show
    // ends with first at 1 while shown reaches 2.
    window.listenerFirstShown += [&](unsigned long long) { ++first; };
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(first, 1);
}

TEST(MainWindow, VetoedCloseKeepsWindowAndNode)
{
    auto root = windowConfig();
    XNode* node = root->getCreateNode(QStringLiteral("Window"), QStringLiteral("v"));
    XMainWindow window;
    window.setNodeWin(node);
    int closing = 0;
    window.listenerClosing += [&] { ++closing; };
    // The question is asked before anything else happens. On false, close() returns false, the
    // window stays visible, the closing listeners do not run and nothing is written to the node.
    window.setCloseDialog([](QWidget*) { return false; });
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closing, 0);
    EXPECT_FALSE(node->hasKey(QStringLiteral("fullScreen")));
    // The new function takes the place of the earlier one. The count of 1 after the second close
    // shows that the refused attempt was not counted.
    window.setCloseDialog([](QWidget*) { return true; });
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closing, 1);
    EXPECT_TRUE(node->hasKey(QStringLiteral("bounds")));
}

TEST(MainWindow, ConsumedResizeEventSkipsQtHandlingOthersStillRun)
{
    XMainWindow window;
    int resized = 0;
    int wrapped = 0;
    window.listenerResized += [&] { ++resized; };
    // Consuming the event holds back only Qt's own handling; listenerResized is still served,
    // which the check on resized confirms.
    window.listenerResizeEvent += [&](const XResizeEvent& e) {
        ++wrapped;
        e.setConsumed(true);
    };
    window.resize(300, 200);
    window.show();
    // Qt delivers the resize event of a hidden widget no later than its show, so the event may not
    // have arrived when resize() returns.
    ASSERT_TRUE(orvtest::processUntil([&] { return wrapped > 0; }));
    EXPECT_GT(resized, 0);
}

TEST(MainWindow, UnconsumedEventsReachQMainWindow)
{
    // status tips are handled by QMainWindow::event: they must reach the status bar
    XMainWindow window;
    // This call makes QMainWindow create its status bar. Without a bar the tip would have no place
    // to appear.
    QStatusBar* bar = window.statusBar();
    window.show();
    QStatusTipEvent tip(QStringLiteral("a tip"));
    // sendEvent() delivers the event before it returns, so the message can be read on the next
    // line without waiting.
    QApplication::sendEvent(&window, &tip);
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("a tip"));
}

TEST(MainWindow, EscapeClosesOnlyWhenAsked)
{
    XMainWindow plain;
    XMainWindow escaping;
    // The Esc action exists only after this call. Its id "orv.win.close" is distinct from
    // "orv.win.close2", the Ctrl+W action that every window has from the start.
    escaping.setCloseOnKeyEscape();
    EXPECT_EQ(plain.actionByName(QStringLiteral("orv.win.close")), nullptr);
    XAction* esc = escaping.actionByName(QStringLiteral("orv.win.close"));
    ASSERT_NE(esc, nullptr);
    EXPECT_EQ(esc->toString(true), QStringLiteral("orv.win.close {Esc}"));
    escaping.show();
    // Triggering the action directly needs neither keyboard focus nor an active window.
    esc->trigger();
    EXPECT_FALSE(escaping.isVisible());
}

TEST(MainWindow, RefreshAllWindowsAndAbstractWindowListsSkipHidden)
{
    XMainWindow visible;
    XMainWindow hidden;
    XDialog dialog;
    visible.show();
    dialog.show();
    // The first argument restricts the list to visible windows: the window that was never shown is
    // in the first list and absent from the second.
    const auto all = XTools::getAbstractWindows(false, false);
    const auto shown = XTools::getAbstractWindows(true, false);
    EXPECT_NE(std::find(all.begin(), all.end(), &hidden), all.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), &hidden), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), &visible), shown.end());
    // dialogs are not in the list
    for (AbstractWindow* w : all)
        EXPECT_FALSE(w->isDialog());
    // Dialogs are passed over here as they are in the lists, so the visible main window closes and
    // the dialog stays open.
    XTools::closeAllAbstractWindows(true, false);
    EXPECT_FALSE(visible.isVisible());
    EXPECT_TRUE(dialog.isVisible());
}

// ---------------------------------------------------------------- standard actions and keys

TEST(StandardActions, IdsAndKeysOfEveryWindow)
{
    struct Row
    {
        const char* id;
        const char* key;
    };
    // The order of the rows counts, because the ids are compared as a whole list with
    // listActionNames(). A new standard action needs a row at its place here, and the total of 17
    // below, which is these 16 rows and the quit action, has to grow with it.
    const Row rows[] = {
        {"orv.tools.log.line.debug", "Ctrl+D"},
        {"orv.tools.log.line.info", "Ctrl+I"},
        {"orv.tools.stats", "Ctrl+P"},
        {"orv.win.panel.drawLines", "Ctrl+Alt+P"},
        {"orv.tools.log.console", "Ctrl+K"},
        {"orv.tools.log.window.pause", "Ctrl+Space"},
        {"orv.win.close2", "Ctrl+W"},
        {"orv.hardQuit", "Ctrl+Alt+Q"},
        {"orv.win.fullScreen.toggle", "Ctrl+Shift+F"},
        {"orv.tools.log.window.toggle", "Ctrl+L"},
        {"orv.tools.log.clear", ""},
        {"orv.win.about", "Alt+A"},
        {"orv.win.env", "Ctrl+Alt+E"},
        {"orv.win.help", "F1"},
        {"orv.win.control", "Ctrl+F1"},
        {"orv.win.debug", "Ctrl+Shift+D"},
    };
    XMainWindow window;
    XDialog dialog;
    QStringList expectedIds;
    for (const Row& r : rows)
        expectedIds << QString::fromLatin1(r.id);
    EXPECT_EQ(window.listActionNames(), expectedIds);
    EXPECT_EQ(dialog.listActionNames(), expectedIds);
    for (const Row& r : rows) {
        XAction* a = window.actionByName(QString::fromLatin1(r.id));
        ASSERT_NE(a, nullptr) << r.id;
        // PortableText writes key names the same way on every platform and in every language, so
        // they can be compared with fixed strings.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(r.key)) << r.id;
        EXPECT_EQ(a->getActionWidgetOwner(), &window) << r.id;
    }
    // the quit action has no id; 17 actions in all
    EXPECT_EQ(window.actions().size(), 17);
    // Although the quit action has no id, an empty name must not find it.
    EXPECT_EQ(window.actionByName(QString()), nullptr);
    EXPECT_FALSE(window.replaceActionKey(QStringLiteral("no.such.action"), QStringLiteral("Ctrl+J")));
    // The result tells whether the id was found. The new key replaces the old one, so the text
    // form below shows Ctrl+J and no longer Ctrl+W.
    EXPECT_TRUE(window.replaceActionKey(QStringLiteral("orv.win.close2"), QStringLiteral("Ctrl+J")));
    EXPECT_EQ(window.actionByName(QStringLiteral("orv.win.close2"))->toString(true),
              QStringLiteral("orv.win.close2 {Ctrl+J}"));
}

TEST(StandardActions, CtrlShiftDFlipsTheDebugSwitch)
{
    // Declared before setDebug(), so that it records the value from before this test.
    DebugSwitchGuard guard;
    XTools::setDebug(false);
    XMainWindow window;
    window.show();
    // Qt matches a window's shortcuts only while that window is active, so the key clicks must
    // wait until activation has taken place.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(XTools::isDebug());
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(XTools::isDebug());
}

TEST(StandardActions, RemapFromActionsGlobal)
{
    std::unique_ptr<Orvane> root(LumexTesting::createDefaultConfig());
    // The node is found by the application's name, so the default configuration has to contain one
    // under exactly that name.
    XNode* app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    XNode* global = app->getCreateNode(QStringLiteral("ActionsGlobal"), QString());
    // The name of an Action node is the id of the action to change, and its keySequence is the new
    // key. Here close2 goes from Ctrl+W to Ctrl+G.
    XNode* a = global->getCreateNode(QStringLiteral("Action"), QStringLiteral("orv.win.close2"));
    a->setString(QStringLiteral("keySequence"), QStringLiteral("Ctrl+G"));
    // No action has this id. The remapping must pass over the entry and still apply the other one.
    global->getCreateNode(QStringLiteral("Action"), QStringLiteral("not.an.action"))
        ->setString(QStringLiteral("keySequence"), QStringLiteral("Ctrl+H"));
    KernelGUI& kernel = KernelGUI::kernelGui();
    // The kernel outlives this test, while app belongs to root. The earlier node has to be put
    // back before root is destroyed, or the kernel would keep a dangling pointer.
    XNode* before = kernel.getNodeApp();
    kernel.setNodeApp(app);
    XMainWindow window;
    // The window has been given no node of its own, so the kernel's application node must already
    // be set when the keys are remapped.
    window.remapActionKeys();
    EXPECT_EQ(window.actionByName(QStringLiteral("orv.win.close2"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+G")));
    kernel.setNodeApp(before);
}

TEST(StandardActions, MarkerLinesCountAcrossWindows)
{
    LogCaptureScope log;
    XMainWindow first;
    XMainWindow second;
    // The counter is shared by the actions of all windows and may have been raised by earlier
    // tests, so the expected numbers are relative. Starting from 4, the first window's line
    // carries 5 and the second's 6.
    const int start = ActionLineDebug::counter.load();
    first.actionByName(QStringLiteral("orv.tools.log.line.debug"))->trigger();
    second.actionByName(QStringLiteral("orv.tools.log.line.debug"))->trigger();
    const auto& lines = log.all();
    const QString one =
        QStringLiteral("-------------------------[ command 'debug line' %1 ]---------------------------------")
            .arg(start + 1);
    const QString two =
        QStringLiteral("-------------------------[ command 'debug line' %1 ]---------------------------------")
            .arg(start + 2);
    const auto* l1 = log.find(lines, one);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l1->level, 0x80u);
    EXPECT_NE(log.find(lines, two), nullptr);
}

TEST(StandardActions, FullScreenThroughWindowOrPlainWidget)
{
    XMainWindow window;
    std::vector<bool> states;
    window.listenerFullScreen += [&](bool on) { states.push_back(on); };
    window.show();
    XAction* full = window.actionByName(QStringLiteral("orv.win.fullScreen.toggle"));
    full->trigger();
    full->trigger();
    // Each trigger reports the state it reached exactly once, so comparing the whole vector also
    // rules out repeated reports.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    // The return value is the new state. The two triggers above left the window in its normal
    // state, so the first call gives true.
    EXPECT_TRUE(window.toggle_full_screen());
    EXPECT_FALSE(window.toggle_full_screen());

    QWidget plain;
    plain.show();
    // For a plain QWidget the action switches the widget's own full screen state. Being declared
    // after plain, the action is destroyed before the widget it was given.
    ActionFullScreen action(&plain, QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    action.trigger();
    EXPECT_TRUE(plain.isFullScreen());
    action.trigger();
    EXPECT_FALSE(plain.isFullScreen());
}

TEST(StandardActions, QuitClosesVisibleWindowsAndHardQuitEndsWithoutSaving)
{
    XMainWindow a;
    XMainWindow b;
    a.show();
    b.show();
    for (QAction* act : a.actions()) {
        // The quit action has no id to look up, so it is picked out by its type. Triggering the
        // one that belongs to a must close b as well.
        if (dynamic_cast<ActionQuitApplication*>(act))
            act->trigger();
    }
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());

    // the hard quit ends the process with code 1 after its countdown, without exit handlers
    int code = -1;
    auto& terminator = ActionHardQuitApplication::terminator();
    // A copy, not a reference, so it still holds the real function after the assignment on the
    // next line.
    const auto saved = terminator;
    // Records the exit code in place of ending the process, which would take the whole test run
    // with it.
    terminator = [&code](int c) { code = c; };
    // The code is checked without running events in between, so the countdown has to be finished
    // when trigger() returns.
    a.actionByName(QStringLiteral("orv.hardQuit"))->trigger();
    // The replacement refers to the local variable code and must not stay installed after the test
    // has ended.
    terminator = saved;
    EXPECT_EQ(code, 1);
}

// ---------------------------------------------------------------- XAction

class CountingAction : public XAction
{
public:
    using XAction::XAction;
    int done = 0;

protected:
    // Does not call the base class. The listeners are still served in the test below, so they do
    // not depend on the base version of doAction().
    void doAction() override { ++done; }
};

TEST(Action, FunctionOrDoActionThenListeners)
{
    struct Case
    {
        bool withFunction;
        bool listenersEnabled;
        int expectFn;
        int expectDo;
        int expectListener;
    };
    // A function given to the constructor runs alone: neither doAction() nor the listeners follow,
    // even when enabled. Without a function doAction() runs and the listeners come after it;
    // disabling them does not hold back doAction().
    const Case cases[] = {{true, true, 1, 0, 0}, {false, true, 0, 1, 1}, {false, false, 0, 1, 0}};
    for (const Case& c : cases) {
        int fn = 0;
        int listened = 0;
        // The nullptr becomes an empty std::function, which the action treats as no function
        // given.
        CountingAction action(nullptr, QString(), c.withFunction ? std::function<void()>([&] { ++fn; }) : nullptr);
        action += [&] { ++listened; };
        action.listener.enable(c.listenersEnabled);
        action.trigger();
        EXPECT_EQ(fn, c.expectFn);
        EXPECT_EQ(action.done, c.expectDo);
        EXPECT_EQ(listened, c.expectListener);
    }
}

TEST(Action, DelayedRunsLaterAndIsDroppedWithTheAction)
{
    int listened = 0;
    auto* action = new XAction();
    // Adding a listener returns the id that is needed to remove it again. Removing reports true
    // for a known id and false for an unknown one such as 999.
    const unsigned int id = (*action += [&] { ++listened; });
    action->setWaitAsync_Milliseconds(20);
    action->trigger();
    // With a delay set, trigger() only starts the wait; nothing runs before events are processed.
    EXPECT_EQ(listened, 0);
    ASSERT_TRUE(orvtest::processUntil([&] { return listened == 1; }));
    EXPECT_TRUE(*action -= id);
    EXPECT_FALSE(*action -= 999u);

    // deleted before the delay ran out: nothing runs
    int late = 0;
    auto* gone = new XAction(nullptr, QString(), [&] { ++late; });
    gone->setWaitAsync_Milliseconds(20);
    gone->trigger();
    // No events have been processed since the trigger, so the delayed call is certainly still
    // pending when its action is deleted.
    delete gone;
    delete action;
    XAction probe(nullptr, QString(), [&] { late += 100; });
    // Three times the delay of the deleted action. Had its call survived, it would have added 1
    // before the probe adds 100, and late would end at 101.
    probe.setWaitAsync_Milliseconds(60);
    probe.trigger();
    ASSERT_TRUE(orvtest::processUntil([&] { return late >= 100; }));
    EXPECT_EQ(late, 100);
}

TEST(Action, TextFormsIconAndWorkerText)
{
    XAction action;
    EXPECT_EQ(action.toString(false), QString());
    QWidget owner;
    ActionWindowClose close(&owner);
    EXPECT_EQ(close.toString(true), QStringLiteral("orv.win.close2 {Ctrl+W}"));
    QTemporaryDir dir;
    // Neither a directory nor a missing file is taken as an icon; after both calls the icon is
    // still null.
    action.set_icon_file(dir.path());
    action.set_icon_file(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(action.icon().isNull());
    std::thread worker([&action] { action.setString(QStringLiteral("from worker")); });
    // The worker is finished after join(), yet its text may still be on the way to the action's
    // own thread, so it is awaited while events run.
    worker.join();
    ASSERT_TRUE(orvtest::processUntil([&] { return action.text() == QStringLiteral("from worker"); }));
}

TEST(Action, HotKeyReplacesTheOldActionOfTheKey)
{
    LogCaptureScope log;
    QWidget w;
    int first = 0;
    int second = 0;
    XAction* a = XTools::addHotKey(&w, Qt::CTRL + Qt::Key_J, [&] { ++first; });
    // Qt treats a key shared by two enabled actions of a window as ambiguous and triggers neither,
    // so the second binding has to remove the first.
    XAction* b = XTools::addHotKey(&w, Qt::CTRL + Qt::Key_J, [&] { ++second; });
    // Only the address of a is used from here on, as the action may no longer exist.
    EXPECT_FALSE(w.actions().contains(a));
    EXPECT_TRUE(w.actions().contains(b));
    EXPECT_EQ(b->objectName(), QStringLiteral("orv.hotkey"));
    b->trigger();
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.has(QStringLiteral("XTools::addHotKey, old action 'orv.hotkey' bound to hotkey 'Ctrl+J' removed")));
}

// ---------------------------------------------------------------- dialog

TEST(Dialog, ResultsFromTimers)
{
    struct Case
    {
        const char* how;
        int finished;
        int accepted;
        int rejected;
        bool execOk;
    };
    // accept() finishes with 1 and reject() with 0, the values of QDialog::Accepted and
    // QDialog::Rejected. 5 is neither of them, so only the finished listeners hear of it.
    const Case cases[] = {{"accept", 1, 1, 0, true}, {"reject", 0, 0, 1, false}, {"done5", 5, 0, 0, false}};
    for (const Case& c : cases) {
        auto root = windowConfig();
        XNode* node = root->getCreateNode(QStringLiteral("Dialog"), QStringLiteral("d"));
        XDialog dialog;
        dialog.setNodeWin(node);
        dialog.setBounds(30, 40, 320, 200);
        std::vector<int> finished;
        int accepted = 0;
        int rejected = 0;
        int closing = 0;
        dialog.listenerFinished += [&](int r) { finished.push_back(r); };
        dialog.listenerAccepted += [&] { ++accepted; };
        dialog.listenerRejected += [&] { ++rejected; };
        dialog.listenerClosing += [&] { ++closing; };
        const QString how = QString::fromLatin1(c.how);
        // isExecOK() below blocks in the dialog's own event loop. The timer is therefore queued
        // first and ends the dialog from inside that loop; without it the test would hang.
        QTimer::singleShot(0, &dialog, [&dialog, how] {
            if (how == QLatin1String("accept"))
                dialog.accept();
            else if (how == QLatin1String("reject"))
                dialog.reject();
            else
                dialog.done(5);
        });
        // True only when the dialog's result equals the code passed in: 1 matches, 0 and 5 do not.
        EXPECT_EQ(dialog.isExecOK(QDialog::Accepted), c.execOk) << c.how;
        EXPECT_EQ(finished, std::vector<int>{c.finished}) << c.how;
        EXPECT_EQ(accepted, c.accepted) << c.how;
        EXPECT_EQ(rejected, c.rejected) << c.how;
        // the closing listeners run once, however the dialog finished
        EXPECT_EQ(closing, 1) << c.how;
        EXPECT_TRUE(node->hasKey(QStringLiteral("bounds"))) << c.how;
        // A dialog stores its bounds but no full screen flag, unlike a main window, which writes
        // both on closing.
        EXPECT_FALSE(node->hasKey(QStringLiteral("fullScreen"))) << c.how;
    }
}

TEST(Dialog, NoHelpButtonNoResizeEventListTextForm)
{
    XDialog dialog;
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.isDialog());
    EXPECT_EQ(dialog.toString(), QStringLiteral("XDialog"));
    // A dialog starts without a name, so its text form is the type alone; the @ and the name
    // appear once one is set.
    dialog.setName(QStringLiteral("dia"));
    EXPECT_EQ(dialog.toString(), QStringLiteral("XDialog@dia"));
    int wrapped = 0;
    int resized = 0;
    dialog.listenerResizeEvent += [&](const XResizeEvent&) { ++wrapped; };
    dialog.listenerResized += [&] { ++resized; };
    dialog.resize(200, 100);
    dialog.show();
    // Waiting for listenerResized proves that a resize did happen, so a count of 0 for wrapped
    // means that the other list is not served by dialogs.
    ASSERT_TRUE(orvtest::processUntil([&] { return resized > 0; }));
    EXPECT_EQ(wrapped, 0);
}

// ---------------------------------------------------------------- colour menu

TEST(ColorMenu, SeventeenEntriesReleaseDeliversTheColourOnce)
{
    QMenuBar bar;
    XColorMenu* menu = XColorMenu::createColorMenu(&bar, QStringLiteral("Colours"), Qt::red);
    ASSERT_EQ(menu->actions().size(), 17);
    auto* third = dynamic_cast<ColorAction*>(menu->actions().at(2));
    ASSERT_NE(third, nullptr);
    // Colours without a label of their own are shown as #rrggbb. This holds for dark gray as it
    // does for QColor(1, 2, 3), while dark yellow has a word.
    EXPECT_EQ(XColorMenu::colorLabel(third->getColor()), QColor(Qt::darkGray).name());
    EXPECT_EQ(XColorMenu::colorLabel(QColor(1, 2, 3)), QStringLiteral("#010203"));
    EXPECT_EQ(XColorMenu::colorLabel(QColor(Qt::darkYellow)), QStringLiteral("darkYellow"));
    std::vector<QColor> chosen;
    menu->listener += [&](const QColor& c) { chosen.push_back(c); };
    auto* red = dynamic_cast<ColorAction*>(menu->actions().at(5));
    ASSERT_NE(red, nullptr);
    menu->popup(QPoint(10, 10));
    QWidget* panel = red->getPanel();
    // The panel is the widget shown for the entry inside the open menu, and it must be visible
    // before a mouse event is sent to it.
    ASSERT_TRUE(orvtest::processUntil([&] { return panel->isVisible(); }));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Stops the test before chosen[0] would be read from an empty vector, and also rules out a
    // second delivery of the colour.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], QColor(Qt::red));
    EXPECT_FALSE(menu->isVisible());
}

TEST(ColorMenu, UnderAMenuItIsTransient)
{
    QMenu parent;
    // The QPointer turns null when the menu is deleted, so its end can be checked without touching
    // freed memory.
    QPointer<XColorMenu> menu = XColorMenu::createColorMenu(&parent, QStringLiteral("C"), Qt::red);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(parent.actions().size(), 1);
    // as when control returns to the event loop the menu was made from
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    // The menu's entry goes with it, because Qt takes a destroyed action out of the widgets that
    // showed it.
    EXPECT_TRUE(parent.actions().isEmpty());
}

// ---------------------------------------------------------------- test window

TEST(TestWindow, KernelConstructorTitleEscapeAndNode)
{
    std::unique_ptr<Orvane> root(LumexTesting::createDefaultConfig());
    XNode* app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    KernelGUI& kernel = KernelGUI::kernelGui();
    XNode* before = kernel.getNodeApp();
    kernel.setNodeApp(app);
    kernel.setCommand(QStringLiteral("xyz"));
    {
        // The inner scope destroys this window while the configuration tree holding its nodes
        // still exists.
        XTestWindow window(kernel);
        EXPECT_EQ(window.title(), QStringLiteral("xyz"));
        EXPECT_EQ(window.orvType(), QStringLiteral("XTestWindow"));
        EXPECT_NE(window.actionByName(QStringLiteral("orv.win.close")), nullptr);
        ASSERT_NE(window.getNodeTest(), nullptr);
        ASSERT_NE(window.getNodeWin(), nullptr);
        EXPECT_EQ(window.getNodeWin()->getType(), QStringLiteral("Window"));
        // The window node lies directly beneath the test node, so both belong to the configuration
        // tree owned by root.
        EXPECT_EQ(window.getNodeWin()->parent(), window.getNodeTest());
        // The argument is added after the command with a blank between them and does not replace
        // it.
        window.setTestTitleArgument(QStringLiteral("abc"));
        EXPECT_EQ(window.title(), QStringLiteral("xyz abc"));
        window.show();
        window.hide();
        window.show();
        ASSERT_TRUE(window.getTimeSlot());
        EXPECT_EQ(window.getTimeSlot()->messageEnd(), QStringLiteral("appeared"));
    }
    // The kernel still holds the application node and the command "xyz" at this point, so the
    // empty title and the null test node show that this constructor takes nothing from it.
    XTestWindow plain(nullptr, Qt::WindowFlags());
    EXPECT_TRUE(plain.title().isEmpty());
    EXPECT_EQ(plain.actionByName(QStringLiteral("orv.win.close")), nullptr);
    EXPECT_EQ(plain.getNodeTest(), nullptr);
    kernel.setNodeApp(before);
}
