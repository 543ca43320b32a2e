/*
 * Drives the GUI kernel, its configuration tree and its event filter directly and compares the
 * stored values, log lines and files that result. One KernelGUI serves the whole process, so tests
 * that change its command, style or listeners undo that at their end. Tests on KernelNodes use a
 * tree set as the kernel's node, while the configuration file tests read and write their own file
 * in a temporary directory. The filter tests pass events to the filter by hand and mostly judge it
 * by the log lines it leaves.
 */
#include <gtest/gtest.h>

#include "common/ConfigDirTest.h"
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/KernelTerminal.h>
#include <orv/XNode.h>
#include <orv/lumex/EventFilter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/TestGuiContext.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

using namespace orv;

namespace {

// A configuration tree with the application's element, set as the kernel's node for one test.
class KernelNodes : public orvtest::KernelConfigTest
{};

} // namespace

TEST(OrvaneRoot, FontScaleLanguageAndFlags)
{
    Orvane root;
    EXPECT_EQ(root.font_scale(), 100);
    // The setter does not move a bad value to the nearest limit: 301 is stored as 100, not as 300.
    // Both limits, 100 and 300, are themselves accepted.
    const struct
    {
        int in;
        int stored;
    } scales[] = {{99, 100}, {100, 100}, {150, 150}, {300, 300}, {301, 100}, {-5, 100}};
    for (const auto& s : scales) {
        root.set_font_scale(s.in);
        EXPECT_EQ(root.font_scale(), s.stored) << s.in;
    }
    EXPECT_EQ(root.get_lang(), QStringLiteral("en"));
    EXPECT_TRUE(root.isReadConfigInfo());
    EXPECT_FALSE(root.is_initial_state());
    EXPECT_DOUBLE_EQ(root.getVersionNumber(), 0.0);
}

TEST(OrvaneRoot, StoredFontScaleOutOfRangeIsClampedOnRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c.xml"));
    std::unique_ptr<Orvane> written(LumexTesting::getCreateNodeConfig(path, QString()));
    ASSERT_TRUE(written);
    // Reading treats a bad value differently from the setter: it goes to the nearest limit, so
    // 3000 becomes 300 here, while set_font_scale turns 301 into 100. Text that is no number reads
    // as 100.
    const struct
    {
        const char* stored;
        int read;
    } cases[] = {{"0", 100}, {"3000", 300}, {"100000", 300}, {"-7", 100}, {"250", 250}, {"junk", 100}};
    for (const auto& c : cases) {
        // The attribute is written as raw text, past the check in set_font_scale, so that the bad
        // value really reaches the file and the reader has to deal with it.
        written->setString(QStringLiteral("fontScale"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(written->saveNodeToXml(path, QString()));
        std::unique_ptr<Orvane> read(LumexTesting::getCreateNodeConfig(path, QString()));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->font_scale(), c.read) << c.stored;
        // the checked value is the one that is written back
        EXPECT_EQ(read->getString(QStringLiteral("fontScale")), QString::number(c.read)) << c.stored;
    }
}

TEST_F(KernelNodes, ScaleFactorIsCheckedAndCutTowardsZero)
{
    // The factor is stored as whole percent and the fraction is dropped, so 1.255 becomes 125. The
    // upper limit 3.0 is still valid.
    Orvane::setFontScaleFactor(1.255);
    EXPECT_EQ(Orvane::getFontScale(), 125);
    Orvane::setFontScaleFactor(3.0);
    EXPECT_EQ(Orvane::getFontScale(), 300);
    LogCapture log;
    // A factor out of range is refused, not clamped: the 300 from the step before stays, and the
    // log names the allowed range.
    Orvane::setFontScaleFactor(0.5);
    EXPECT_EQ(Orvane::getFontScale(), 300);
    EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("must be between 1.0 and 3.0")));
}

TEST_F(KernelNodes, DefaultTreeHasTheThirteenHotKeysInOrder)
{
    const XNode* actions = app->query(QStringLiteral("ActionsGlobal"));
    ASSERT_NE(actions, nullptr);
    // The ids are in alphabetical order and are compared by position, so a new default hot key has
    // to be put in its sorted place here and the count raised.
    const QStringList ids{"orv.tools.log.clear",
                          "orv.tools.log.console",
                          "orv.tools.log.line.debug",
                          "orv.tools.log.line.info",
                          "orv.tools.log.window.pause",
                          "orv.tools.log.window.toggle",
                          "orv.tools.stats",
                          "orv.win.about",
                          "orv.win.close",
                          "orv.win.debug",
                          "orv.win.fullScreen.toggle",
                          "orv.win.help",
                          "orv.win.panel.drawLines"};
    ASSERT_EQ(actions->size(), 13u);
    for (unsigned int i = 0; i < 13; ++i) {
        EXPECT_EQ(actions->nodeAt(i)->getType(), QStringLiteral("Action"));
        EXPECT_EQ(actions->nodeAt(i)->getName(), ids[static_cast<int>(i)]);
    }
    EXPECT_EQ(app->query(QStringLiteral("ActionsGlobal/Action@orv.win.help"))->getString("keySequence"),
              QStringLiteral("F1"));
    EXPECT_EQ(app->query(QStringLiteral("Logger"))->getUInt("BitMask"), 8190u);
    EXPECT_EQ(root->getName(), QStringLiteral("Tiska"));
}

TEST_F(KernelNodes, TestNodesUseTheCommandWithDashes)
{
    KernelGUI& k = KernelGUI::kernelGui();
    // The command belongs to the kernel that all tests share, so it is kept here and set back at
    // the end.
    const QString saved = k.getCommand();
    k.setCommand(QStringLiteral("view.text.big"));
    XNode* created = k.getCreateNodeTest(QStringLiteral("two"));
    ASSERT_NE(created, nullptr);
    // The node type is the command with its dots turned into dashes, then a dash and the given
    // suffix: view.text.big with two gives view-text-big-two.
    EXPECT_EQ(created->getType(), QStringLiteral("view-text-big-two"));
    EXPECT_EQ(k.getNodeTest(QStringLiteral("two")), created);
    // The XTools node for a suffix hangs below the test node of the same suffix, so both calls
    // lead to the same parent.
    EXPECT_EQ(k.getCreateNodeXTools(QStringLiteral("two"))->parent(), created);
    {
        LogCapture log;
        // The plain getter does not create: for an unknown suffix it returns null and logs the
        // node type it looked for.
        EXPECT_EQ(k.getNodeTest(QStringLiteral("other")), nullptr);
        EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("<Testing> <view-text-big-other> not found")));
    }
    k.setCommand(saved);
}

TEST_F(KernelNodes, RemovesDisabledToolNodesAndTheEmptyToolsNode)
{
    KernelGUI& k = KernelGUI::kernelGui();
    XNode* tools = k.getCreateNodeXTools(QString());
    // A tool counts as off in either of two ways, through setEnabled(false) or through a false
    // visible attribute. A and B cover one each, and C must survive both checks.
    tools->createNode(QStringLiteral("A"), QString())->setEnabled(false);
    tools->createNode(QStringLiteral("B"), QString())->setBool(QStringLiteral("visible"), false);
    XNode* keep = tools->createNode(QStringLiteral("C"), QString());
    keep->setBool(QStringLiteral("visible"), true);
    k.checkRemoveEmptyToolsNode();
    ASSERT_EQ(tools->size(), 1u);
    EXPECT_EQ(tools->nodeAt(0)->getType(), QStringLiteral("C"));
    keep->setBool(QStringLiteral("visible"), false);
    // The parent is fetched before the second call, because that call takes the emptied XTools
    // node out of the tree and tools must not be used after it.
    XNode* test = tools->parent();
    k.checkRemoveEmptyToolsNode();
    EXPECT_EQ(test->query(QStringLiteral("XTools")), nullptr);
}

TEST_F(KernelNodes, StylePrecedenceCommandLineNodeEnvironment)
{
    KernelGUI& k = KernelGUI::kernelGui();
    struct Case
    {
        const char* env;
        const char* cmd;  // null: no key
        const char* node; // null: no attribute
        const char* expected;
    };
    // The command line beats the node, and the node beats the environment. An unknown name on the
    // command line gives way to the node's value, as in the fifth row, but not to the environment:
    // the fourth row ends with no style although ORVSTYLE says dark.
    const Case cases[] = {
        {"dark", nullptr, "standard", "standard"}, {"dark", nullptr, nullptr, "dark"},
        {"", "dark", "standard", "dark"},          {"dark", "junk", nullptr, ""},
        {"dark", "junk", "standard", "standard"},  {"", nullptr, "junk", ""},
    };
    for (const Case& c : cases) {
        qputenv("ORVSTYLE", c.env);
        // The kernel is itself a CommandLine, so each row parses a complete new command line into
        // it, with or without the option.
        CommandLine& cmd = k;
        cmd.fromString(c.cmd ? QStringLiteral("prog --ORVSTYLE %1").arg(QString::fromLatin1(c.cmd))
                             : QStringLiteral("prog"));
        // The rows share one application node. Without the removal the second row would still find
        // the standard set by the first and never reach the environment's dark.
        app->removeAttrib(QStringLiteral("ORVSTYLE"));
        if (c.node)
            app->setString(QStringLiteral("ORVSTYLE"), QString::fromLatin1(c.node));
        // The sheet is emptied before each setup, so that the dark sheet of the third row cannot
        // be taken for a result of the fourth, which expects none.
        k.setStyleSheet(QString());
        k.setupOrvStyle();
        EXPECT_EQ(KernelGUI::orvStyle(), QString::fromLatin1(c.expected))
            << c.env << " " << (c.cmd ? c.cmd : "-") << " " << (c.node ? c.node : "-");
        // the dark style is the application's style sheet, the others leave it empty
        EXPECT_EQ(k.styleSheet().contains(QStringLiteral("QMainWindow")), KernelGUI::isOrvStyleDark())
            << c.env << " " << (c.cmd ? c.cmd : "-") << " " << (c.node ? c.node : "-");
        EXPECT_EQ(KernelGUI::orvStyleNew(), KernelGUI::orvStyle());
    }
    // The variable, the style sheet and the command line outlive this test in the process, so all
    // three are reset for the tests that follow.
    qunsetenv("ORVSTYLE");
    k.setStyleSheet(QString());
    k.fromString(QStringLiteral("prog"));
}

TEST(KernelGui, KeyPressesAreCoalescedAndFiredInTheGuiThread)
{
    KernelGUI& k = KernelGUI::kernelGui();
    QLineEdit edit;
    edit.show();
    int fired = 0;
    bool allInGui = true;
    unsigned int modifiersSeen = 0;
    // The listener writes to local variables by reference and therefore has to be removed before
    // this function returns.
    const unsigned int id = k.listenerKeyPressed.add([&]() {
        ++fired;
        allInGui = allInGui && QThread::currentThread() == QCoreApplication::instance()->thread();
        modifiersSeen = KernelGUI::modifier();
    });
    const int presses = 20;
    // The presses follow each other with no wait between them, so the notices they cause can merge
    // before the loop delivers them.
    for (int i = 0; i < presses; ++i)
        QTest::keyPress(&edit, Qt::Key_A, Qt::ShiftModifier);
    // The modifier is already known right after the presses, before the test has waited for the
    // listener.
    EXPECT_EQ(KernelGUI::modifier(), static_cast<unsigned int>(Qt::ShiftModifier));
    ASSERT_TRUE(orvtest::processUntil([&] { return fired > 0; }));
    QTest::qWait(100); // let a second, late firing arrive if there is one
    // The exact number of firings is left open: at least one must come, but fewer than the 20
    // presses.
    EXPECT_LT(fired, presses);
    EXPECT_TRUE(allInGui);
    EXPECT_EQ(modifiersSeen, static_cast<unsigned int>(Qt::ShiftModifier));
    // a later press fires again
    const int before = fired;
    QTest::keyPress(&edit, Qt::Key_C);
    EXPECT_TRUE(orvtest::processUntil([&] { return fired > before; }));
    k.listenerKeyPressed.remove(id);
}

// The quit that saves first: its savers and the configuration writer run while the event loop still
// runs, a box they show stays until it is closed, the loop then ends with the code, and a second quit
// asked for meanwhile starts nothing.
TEST(KernelGui, QuitAfterSavingRunsTheSaversBeforeTheLoopEnds)
{
    KernelGUI& kernel = KernelGUI::kernelGui();
    struct Row
    {
        const char* what;
        int code;
        bool writerCalled;
    };
    // the failed end first: the quit after it writes the configuration, once
    const Row rows[] = {{"an end with a failure", 3, false}, {"a quit", 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<QString> steps;
        bool loopEnded = false;
        // aboutToQuit marks the end of the loop in the list of steps, so its place shows whether
        // savers and writer were done before it.
        const QMetaObject::Connection ended = QObject::connect(&kernel, &QCoreApplication::aboutToQuit, [&]() {
            loopEnded = true;
            steps.push_back(QStringLiteral("loop ended"));
        });
        int boxSeenOpen = 0;
        const unsigned int saver = kernel.listenerBeforeQuit.add([&]() {
            steps.push_back(QStringLiteral("saver"));
            // a second quit while the box waits: the tray's check, a signal
            QTimer::singleShot(0, [&kernel]() { kernel.quitAfterSaving(9); });
            // The delay lets the second quit, posted with no delay, run first while the box is
            // open. The box is counted only if the main loop has not ended by then, and closing it
            // lets the saver go on.
            QTimer::singleShot(300, [&]() {
                QWidget* box = QApplication::activeModalWidget();
                if (box && box->isVisible() && !loopEnded) {
                    ++boxSeenOpen;
                    box->close();
                }
            });
            // The static call runs its own event loop until the box is closed. Both timers above
            // fire inside it, and the next step is recorded only afterwards.
            QMessageBox::warning(nullptr, QStringLiteral("Saver"), QStringLiteral("could not be saved"));
            steps.push_back(QStringLiteral("box closed"));
        });
        // The writer only records its call and reports success, so no file is touched. A quit with
        // code 3 must skip it, a quit with code 0 must call it.
        kernel.configWriter = [&](QString&, QString&) {
            steps.push_back(QStringLiteral("configuration"));
            return true;
        };
        // Posted before exec, so the quit starts from inside the running loop, as it would in the
        // application.
        QTimer::singleShot(0, [&kernel, &row]() { kernel.quitAfterSaving(row.code); });
        QTimer guard;
        guard.setSingleShot(true);
        // If the quit never ends the loop, this stops it after 30 seconds with 77, a code that
        // neither row expects, so the test fails instead of hanging.
        QObject::connect(&guard, &QTimer::timeout, []() { QCoreApplication::exit(77); });
        guard.start(30000);
        const int code = QApplication::exec();
        // Saver, writer and connection all refer to variables of this pass. They must be gone
        // before the next pass, which installs its own.
        kernel.listenerBeforeQuit.remove(saver);
        kernel.configWriter = nullptr;
        QObject::disconnect(ended);

        EXPECT_EQ(code, row.code);
        EXPECT_EQ(boxSeenOpen, 1) << "the box waited for its closing, the loop still running";
        // For code 3 the order is saver, box closed, loop ended; for code 0 the configuration
        // comes between the last two. Any call made twice would also break the comparison.
        std::vector<QString> expected = {QStringLiteral("saver"), QStringLiteral("box closed")};
        if (row.writerCalled)
            expected.push_back(QStringLiteral("configuration"));
        expected.push_back(QStringLiteral("loop ended"));
        EXPECT_EQ(steps, expected);
        EXPECT_FALSE(kernel.isQuitting()) << "a later run of the loop may quit again";
    }
    // written before the loop ended: the runner does not write it again
    EXPECT_FALSE(kernel.isConfigWritePending());
}

TEST(KernelGui, AppStateText)
{
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationActive), QStringLiteral("ACTIVE"));
    // A state without a name of its own here, such as suspended, gives an empty text.
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationSuspended), QString());
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationInactive), QStringLiteral("INACTIVE"));
}

TEST(GuiContexts, RunWithTheGuiKernelAndRefuseOthers)
{
    KernelGUI* gui = &KernelGUI::kernelGui();
    KernelGUI* seen = nullptr;
    TestGuiContext context(
        [&](KernelGUI& k) {
            seen = &k;
            return 7;
        },
        QStringLiteral("c"), QStringLiteral("t"));
    // The result of exec is what the function returned, here 7, and the function gets the very
    // kernel that was passed in.
    EXPECT_EQ(context.exec(KernelGUI::kernelGui()), 7);
    EXPECT_EQ(seen, &KernelGUI::kernelGui());

    // a kernel that is not the GUI kernel gets 3 without running the function
    struct PlainKernel : Kernel
    {
        PlainKernel(int& c, char** v) : Kernel(c, v, nullptr, false) {}
        QString toString() const override { return QStringLiteral("plain"); }
    };
    int argc = 1;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    // Cleared so that the check at the end proves the function was not run again for the other
    // kernel.
    seen = nullptr;
    {
        PlainKernel plain(argc, argv);
        EXPECT_EQ(context.exec(plain), 3);
        // The function would return 0, so a result of 3 can only come from the refusal.
        LumexTest full([](KernelGUI&) { return 0; });
        EXPECT_EQ(full.exec(plain), 3);
    }
    // The slot is given back after the block, when the plain kernel is already destroyed; later
    // tests need the GUI kernel in it.
    Kernel::_kernel = gui; // the plain kernel took the process slot
    EXPECT_EQ(seen, nullptr);
}

// ---- event filter ----

namespace {

struct FilterFixture : ::testing::Test
{
    FilterFixture() : filter(nullptr)
    {
        filter.setObjectName(QStringLiteral("F"));
        top.setObjectName(QStringLiteral("top"));
        middle.setParent(&top);
        middle.setObjectName(QStringLiteral("mid"));
        leaf.setParent(&middle);
        leaf.setObjectName(QStringLiteral("leaf"));
    }
    std::vector<LogCapture::Line> eventLines(LogCapture& log)
    {
        std::vector<LogCapture::Line> out;
        // The filter's event lines are picked out by level 0x400, so other messages caught by the
        // same capture do not disturb the counts.
        for (const LogCapture::Line& l : log.lines())
            if (l.level == 0x400)
                out.push_back(l);
        return out;
    }
    EventFilter filter;
    // The order of these three matters: members are destroyed from the last to the first, so leaf
    // goes before middle and middle before top. In the other order a QObject parent would delete a
    // child that is a member and not on the heap.
    QObject top;
    QObject middle;
    QObject leaf;
};

} // namespace

TEST_F(FilterFixture, DebugOutputFollowsTheLists)
{
    QEvent move(QEvent::MouseMove);
    QEvent paint(QEvent::Paint);
    QEvent timer(QEvent::Timer);
    struct Case
    {
        const char* name;
        std::unordered_set<int> white;
        std::unordered_set<int> black;
        int expectedLines; // for move, paint, timer
    };
    // A type on both lists is printed, because a filled white list decides alone. With only paint
    // on the black list, move and timer remain, which makes two lines; two empty lists print
    // nothing.
    const Case cases[] = {
        {"both empty: nothing", {}, {}, 0},
        {"white wins over black", {QEvent::MouseMove}, {QEvent::MouseMove}, 1},
        {"black list: all but paint", {}, {QEvent::Paint}, 2},
    };
    // one capture for all cases; an INFO line marks the start of each
    LogCapture log;
    for (const Case& c : cases) {
        filter.set_whiteList(c.white);
        filter.set_blackList(c.black);
        filter.setDebug(2);
        logInfo(QString::fromLatin1(c.name));
        // Printing must not swallow an event: the result is false whether or not a line was
        // written.
        for (QEvent* e : {&move, &paint, &timer})
            EXPECT_FALSE(filter.eventFilter(&leaf, e));
    }
    std::map<QString, int> counts;
    QString current;
    // The log is read in order: an INFO line (0x10) names the case that the event lines after it
    // belong to. A case without event lines has no entry and counts as 0 below.
    for (const LogCapture::Line& l : log.lines()) {
        if (l.level == 0x10)
            current = l.text;
        else if (l.level == 0x400)
            ++counts[current];
    }
    for (const Case& c : cases)
        EXPECT_EQ(counts[QString::fromLatin1(c.name)], c.expectedLines) << c.name;
}

TEST_F(FilterFixture, TreeOutputWalksFromTheTopDown)
{
    filter.set_whiteList({QEvent::Timer});
    // With 6 the filter also prints the parents of the receiver; the 2 used in the test above
    // gives one line per event.
    filter.setDebug(6);
    QEvent timer(QEvent::Timer);
    LogCapture log;
    filter.eventFilter(&leaf, &timer);
    const auto lines = eventLines(log);
    // One line for the filter, then one for each object from top to leaf, each indented by four
    // more. The last also names the event.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QStringLiteral("EventFilter@F[0]"));
    EXPECT_EQ(lines[1].space, 4u);
    EXPECT_EQ(lines[1].text, QStringLiteral("QObject@top"));
    EXPECT_EQ(lines[2].space, 8u);
    EXPECT_EQ(lines[3].space, 12u);
    EXPECT_EQ(lines[3].text, QStringLiteral("From:QObject@leaf => Timer"));
}

TEST_F(FilterFixture, FirstSwallowingFilterStopsTheWalk)
{
    int second = 0;
    // This filter is added first and returns true for key presses, so the second filter is not
    // asked about them.
    ASSERT_TRUE(filter.add_general_filter(QStringLiteral("keys"),
                                          [](QObject*, QEvent* e) { return e->type() == QEvent::KeyPress; }));
    ASSERT_TRUE(filter.add_general_filter(QStringLiteral("count"), [&](QObject*, QEvent*) {
        ++second;
        return false;
    }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QEvent timer(QEvent::Timer);
    EXPECT_TRUE(filter.eventFilter(&leaf, &press));
    EXPECT_FALSE(filter.eventFilter(&leaf, &timer));
    // Two events were sent, but only the timer got past the first filter, hence one call.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(filter.size(), 2u);
    LogCapture log;
    // A name that is taken or empty is refused, and the filters already there stay as they are.
    EXPECT_FALSE(filter.add_general_filter(QStringLiteral("keys"), [](QObject*, QEvent*) { return false; }));
    EXPECT_FALSE(filter.add_general_filter(QString(), [](QObject*, QEvent*) { return false; }));
    EXPECT_TRUE(filter.remove_general_filter(QStringLiteral("keys")));
    EXPECT_FALSE(filter.remove_general_filter(QStringLiteral("none")));
    EXPECT_EQ(filter.size(), 2u);
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("'keys' already present")));
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("not implemented")));
    EXPECT_FALSE(filter.eventFilter(&leaf, &timer));
}

TEST_F(FilterFixture, SettingsRoundTripThroughTheNode)
{
    XFilterQEvents settings;
    settings.debugOutput.store(6);
    settings.flagWhiteList.store(false);
    // Types, output level and list flag differ from a fresh object's values, so a field lost on
    // the way through the node would show.
    settings.TypeQEvents = {QEvent::Paint, QEvent::MouseMove};
    XNode node;
    settings.toNode(&node);
    ASSERT_TRUE(node.hasAttribute(QStringLiteral("base64")));
    XFilterQEvents back;
    back.fromNode(&node);
    EXPECT_EQ(back.debugOutput.load(), 6);
    EXPECT_FALSE(back.flagWhiteList.load());
    EXPECT_EQ(back.TypeQEvents, settings.TypeQEvents);

    filter.set_what_you_see(back);
    // One set of types serves both lists: with flagWhiteList false it becomes the black list and
    // the white list is emptied.
    EXPECT_TRUE(filter.get_whiteList().empty());
    EXPECT_EQ(filter.get_blackList(), settings.TypeQEvents);
    EXPECT_TRUE(filter.isDebugHierarchy());
    const XFilterQEvents seen = filter.get_what_you_see();
    EXPECT_FALSE(seen.flagWhiteList.load());
    EXPECT_EQ(seen.debugOutput.load(), 6);

    // output off keeps the lists
    XFilterQEvents off;
    filter.set_what_you_see(off);
    EXPECT_EQ(filter.get_blackList(), settings.TypeQEvents);
    EXPECT_FALSE(filter.isDebug());

    // an empty type array keeps the previous set but takes the flags
    XFilterQEvents emptyTypes;
    emptyTypes.debugOutput.store(2);
    XNode n2;
    emptyTypes.toNode(&n2);
    // back still holds paint and mouse move from the first round. The node brings the new level 2
    // but no types, so the old ones must remain.
    back.fromNode(&n2);
    EXPECT_EQ(back.debugOutput.load(), 2);
    EXPECT_EQ(back.TypeQEvents, settings.TypeQEvents);

    // junk in the attribute changes nothing
    XNode junk;
    junk.setString(QStringLiteral("base64"), QStringLiteral("!!not base64!!"));
    XFilterQEvents untouched;
    untouched.fromNode(&junk);
    // The object was fresh, so output 0 and a true white list flag are its starting values, and
    // unreadable text must leave them alone.
    EXPECT_EQ(untouched.debugOutput.load(), 0);
    EXPECT_TRUE(untouched.flagWhiteList.load());
}

TEST(ConfigFile, ReadRebuildAndStrictRefusal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c.xml"));
    // No file exists at this path yet, so a default tree is built. The returned raw pointer
    // belongs to the caller, hence the unique_ptr here and below.
    std::unique_ptr<Orvane> first(LumexTesting::getCreateNodeConfig(path, QStringLiteral("mainFunction")));
    ASSERT_TRUE(first);
    EXPECT_EQ(QFileInfo(first->getFile()).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    // The language serves as the marker in this test: a value other than en that comes back means
    // the file was read, en means the tree was built anew.
    first->set_lang(QStringLiteral("de"));
    ASSERT_TRUE(first->saveNodeToXml(path, QString()));
    std::unique_ptr<Orvane> again(LumexTesting::getCreateNodeConfig(path, QString()));
    EXPECT_EQ(again->get_lang(), QStringLiteral("de"));
    EXPECT_EQ(again->getDir().absolutePath(), QDir(dir.path()).absolutePath());

    // the initial state asks for a silent rebuild
    again->setBool(QStringLiteral("initialState"), true);
    ASSERT_TRUE(again->saveNodeToXml(path, QString()));
    std::unique_ptr<Orvane> rebuilt(LumexTesting::getCreateNodeConfig(path, QString()));
    EXPECT_EQ(rebuilt->get_lang(), QStringLiteral("en"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));

    // ORV_NEW_CONFIG rebuilds on every read
    rebuilt->set_lang(QStringLiteral("ru"));
    ASSERT_TRUE(rebuilt->saveNodeToXml(path, QString()));
    // The variable is set for this one read and removed at once, since any later read in the
    // process would rebuild too.
    qputenv("ORV_NEW_CONFIG", "1");
    std::unique_ptr<Orvane> regenerated(LumexTesting::getCreateNodeConfig(path, QString()));
    qunsetenv("ORV_NEW_CONFIG");
    EXPECT_EQ(regenerated->get_lang(), QStringLiteral("en"));

    // a file the user named that is no configuration stays as it is
    const QString notes = dir.filePath(QStringLiteral("notes.xml"));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<notes/>");
    f.close();
    QString why;
    // The strict reader returns null instead of building a default tree, and its reason names the
    // root element it found.
    EXPECT_EQ(LumexTesting::getCreateNodeConfigStrict(notes, &why), nullptr);
    EXPECT_TRUE(why.contains(QStringLiteral("<notes>")));
    QFile back(notes);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("<notes/>"));
}

TEST(ConfigFile, WithoutTheProgramsElementIsKeptAsNumberedBakAndDefaultsAreUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c.xml"));
    // The file is closed when the lambda ends, so the bytes are on disk before the next read. A
    // failed ASSERT leaves only the lambda, not the test.
    auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // A missing file reads as empty bytes, so a comparison with the expected content fails when a
    // copy was not made.
    auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Two kinds of unusable file: the first is well-formed and has the right root but only another
    // program's element, the second breaks off inside its first tag.
    const QByteArray foreignProgram("<Orvane name=\"Tiska\" fontScale=\"150\"><otherProgram/></Orvane>");
    const QByteArray broken("<Orvane name=\"Tiska\"");
    // Taking the warning also clears it, so one left by an earlier test cannot be mistaken for a
    // warning of this one.
    LumexTesting::takePendingConfigWarning();
    write(foreignProgram);
    std::unique_ptr<Orvane> first(LumexTesting::getCreateNodeConfig(path, QString()));
    ASSERT_TRUE(first);
    // The tree in use has the program's element although the file had none, so it comes from the
    // defaults.
    EXPECT_NE(first->query(application_name()), nullptr);
    EXPECT_EQ(read(path + QStringLiteral(".bak")), foreignProgram);
    const QString warning = LumexTesting::takePendingConfigWarning();
    EXPECT_TRUE(warning.contains(QStringLiteral("has no element <%1>").arg(application_name())))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(path + QStringLiteral(".bak"))) << warning.toStdString();

    // a second unusable file does not replace the first copy
    write(broken);
    std::unique_ptr<Orvane> second(LumexTesting::getCreateNodeConfig(path, QString()));
    ASSERT_TRUE(second);
    // The first copy must keep its content; the next free name, .bak.2, takes the second file, and
    // the new warning names that copy.
    EXPECT_EQ(read(path + QStringLiteral(".bak")), foreignProgram);
    EXPECT_EQ(read(path + QStringLiteral(".bak.2")), broken);
    EXPECT_TRUE(LumexTesting::takePendingConfigWarning().contains(path + QStringLiteral(".bak.2")));

    // the strict reader refuses it and leaves it alone
    write(foreignProgram);
    QString why;
    EXPECT_EQ(LumexTesting::getCreateNodeConfigStrict(path, &why), nullptr);
    // A refusal by the strict reader has no side effect on the file: its bytes are the same as
    // those written above.
    EXPECT_EQ(read(path), foreignProgram);
}
