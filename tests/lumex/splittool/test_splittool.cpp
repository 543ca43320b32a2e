// Splitting a widget in place beside a new one, in a panel and in a splitter, and undoing it.
#include "common/LogCapture.h"

#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitTool.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using orv::XPanel;
using orv::XSplitter;
using orv::XSplitTool;

namespace {

// Runs the event loop until all the listed widgets are visible in the same check, and returns
// false after 5000 ms. isVisible() is also false while an ancestor is hidden, so a true result
// covers the splitters around a widget as well.
bool waitVisible(std::initializer_list<QWidget*> widgets)
{
    return QTest::qWaitFor(
        [&] {
            for (QWidget* w : widgets) {
                if (!w->isVisible())
                    return false;
            }
            return true;
        },
        5000);
}

// A shown vertical panel holding the labels "top", "middle" and "bottom"; the tool makes labels "new N".
struct SplitPanel : public ::testing::Test
{
    // The labels go in without parents and the panel takes them over, at indexes 0, 1 and 2. The
    // tests split or remove the middle one most often, so a wrong index shows up against a
    // neighbour on either side.
    SplitPanel() : panel(true)
    {
        top = panel.add(new QLabel(QStringLiteral("top")), false);
        middle = panel.add(new QLabel(QStringLiteral("middle")), false);
        bottom = panel.add(new QLabel(QStringLiteral("bottom")), false);
        // The counter numbers the labels, so the first split gives "new 1", and it lets a test
        // tell how often the creator ran. The address check proves that the tool hands over itself
        // and not a copy.
        tool.setWidgetCreator([this](XSplitTool& t) -> QWidget* {
            EXPECT_EQ(&t, &tool);
            ++created;
            return new QLabel(QStringLiteral("new %1").arg(created));
        });
        panel.resize(300, 300);
        panel.show();
    }

    // Null when the widget at that index is not a splitter, so the tests assert the result before
    // they use it.
    XSplitter* splitterAt(int index) const { return dynamic_cast<XSplitter*>(panel.widgetAt(index)); }

    XPanel panel;
    // Plain pointers that dangle once removeWidget has deleted the label. A test that removes one
    // must watch it through a QPointer taken before the call.
    QLabel* top = nullptr;
    QLabel* middle = nullptr;
    QLabel* bottom = nullptr;
    XSplitTool tool;
    int created = 0;
};

TEST_F(SplitPanel, SplitLeavesASplitterInTheWidgetsPlace)
{
    struct Case
    {
        bool flagVertical;
        Qt::Orientation orientation;
    };
    // The flag describes the dividing line, not the splitter's orientation: true means a vertical
    // line, hence Qt::Horizontal with the panes side by side. Both cases run on the same panel, so
    // the second also proves that the undo of the first left the widget ready to be split again.
    for (const Case& c : {Case{true, Qt::Horizontal}, Case{false, Qt::Vertical}}) {
        SCOPED_TRACE(c.flagVertical);
        QWidget* widgetNew = tool.splitWidget(middle, c.flagVertical);
        ASSERT_NE(widgetNew, nullptr);
        XSplitter* splitter = splitterAt(1);
        ASSERT_NE(splitter, nullptr);
        EXPECT_EQ(splitter->parentWidget(), &panel);
        EXPECT_EQ(splitter->orientation(), c.orientation);
        ASSERT_EQ(splitter->count(), 2);
        // The old widget keeps the first pane and the new one follows it, for both orientations.
        EXPECT_EQ(splitter->widget(0), middle);
        EXPECT_EQ(splitter->widget(1), widgetNew);
        EXPECT_EQ(panel.countChildren(), 3);
        EXPECT_EQ(panel.widgetAt(0), top);
        EXPECT_EQ(panel.widgetAt(2), bottom);
        EXPECT_TRUE(waitVisible({splitter, middle, widgetNew}));

        // undo: the old widget is back at its place and shown
        QPointer<XSplitter> gone(splitter);
        // A QPointer turns null when its object is destroyed. No events run between the removal
        // and the checks, so they also prove that the deletion is immediate and not deferred to
        // the event loop.
        QPointer<QWidget> newGone(widgetNew);
        // Taking one pane out of a pair dissolves the splitter: the remaining pane moves back to
        // the splitter's index in the panel, and the splitter is deleted with the removed widget.
        tool.removeWidget(widgetNew);
        EXPECT_TRUE(gone.isNull());
        EXPECT_TRUE(newGone.isNull());
        EXPECT_EQ(panel.countChildren(), 3);
        EXPECT_EQ(panel.widgetAt(1), middle);
        EXPECT_EQ(middle->parentWidget(), &panel);
        EXPECT_TRUE(waitVisible({middle}));
    }
    // One creator call for each split and none for an undo: two cases make 2.
    EXPECT_EQ(created, 2);
}

TEST_F(SplitPanel, RemovingTheOldWidgetLeavesTheNewOneInItsPlace)
{
    QWidget* widgetNew = tool.splitWidget(middle, true);
    ASSERT_NE(widgetNew, nullptr);
    QPointer<QLabel> old(middle);
    // Removal works on either pane of the pair. Here the original goes, and the widget made by the
    // split inherits index 1.
    tool.removeWidget(middle);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(panel.countChildren(), 3);
    EXPECT_EQ(panel.widgetAt(1), widgetNew);
    EXPECT_TRUE(waitVisible({widgetNew}));
}

TEST_F(SplitPanel, SplittingAgainNestsAtTheSameIndexAndUndoesStepByStep)
{
    QWidget* new1 = tool.splitWidget(middle, true);
    // The parent of "middle" is now a splitter, no longer the panel. The result is panel[1] =
    // outer(inner(middle, new2), new1), with the inner splitter at the index "middle" had in the
    // outer one.
    QWidget* new2 = tool.splitWidget(middle, false);
    ASSERT_NE(new1, nullptr);
    ASSERT_NE(new2, nullptr);
    XSplitter* outer = splitterAt(1);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->count(), 2);
    auto* inner = dynamic_cast<XSplitter*>(outer->widget(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->widget(1), new1);
    EXPECT_EQ(inner->orientation(), Qt::Vertical);
    EXPECT_EQ(inner->widget(0), middle);
    EXPECT_EQ(inner->widget(1), new2);
    EXPECT_TRUE(waitVisible({middle, new1, new2}));

    QPointer<XSplitter> innerGone(inner);
    // Only the innermost pair dissolves: "middle" moves up to index 0 of the outer splitter, which
    // stays the same object, so the pointer to it can still be used below.
    tool.removeWidget(new2);
    EXPECT_TRUE(innerGone.isNull());
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->widget(0), middle);
    EXPECT_EQ(outer->widget(1), new1);
    EXPECT_TRUE(waitVisible({middle, new1}));

    tool.removeWidget(new1);
    EXPECT_EQ(panel.widgetAt(1), middle);
    EXPECT_EQ(panel.countChildren(), 3);
}

TEST_F(SplitPanel, QuickSplitsAndUndosBeforeTheEventLoopRunsKeepEverythingShown)
{
    // the panel's new splitter is shown only later, from the event loop
    QWidget* new1 = tool.splitWidget(middle, true);
    QWidget* new2 = tool.splitWidget(new1, false);
    // No events run during the three splits, which build outer(middle, a(new1, b(new2, new3))).
    // Removing new2 dissolves b and lifts new3 beside new1; removing new3 then dissolves a and
    // leaves outer(middle, new1).
    QWidget* new3 = tool.splitWidget(new2, true);
    ASSERT_NE(new3, nullptr);
    tool.removeWidget(new2);
    EXPECT_TRUE(waitVisible({middle, new1, new3}));
    tool.removeWidget(new3);
    EXPECT_TRUE(waitVisible({middle, new1}));
    XSplitter* splitter = splitterAt(1);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), middle);
    EXPECT_EQ(splitter->widget(1), new1);
}

TEST_F(SplitPanel, AHiddenWidgetStaysHidden)
{
    QWidget* new1 = tool.splitWidget(middle, true);
    // The first split has to be on screen before the hide. Otherwise the false results below could
    // come from a splitter that is still waiting to be shown.
    ASSERT_TRUE(waitVisible({middle, new1}));
    middle->hide();
    QWidget* new2 = tool.splitWidget(middle, false);
    ASSERT_TRUE(waitVisible({new1}));
    // The new widget shares the fate of the hidden one it was split from, while new1 in the outer
    // splitter stays visible.
    EXPECT_FALSE(new2->isVisible());
    EXPECT_FALSE(middle->isVisible());
}

TEST_F(SplitPanel, RemovingAWidgetOfThePanelDeletesIt)
{
    QPointer<QLabel> gone(bottom);
    // The parent here is the panel itself, so there is no pair to dissolve: the label is deleted
    // and the count drops from 3 to 2.
    tool.removeWidget(bottom);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(panel.countChildren(), 2);
    EXPECT_EQ(panel.widgetAt(1), middle);
}

TEST_F(SplitPanel, DebugFlagLogsTheCalls)
{
    LogCapture log;
    // The debug switch is static and so shared by the whole program. It is turned off again before
    // the checks, so that later tests run without the extra lines.
    orv::XTools::setDebug(true);
    QWidget* widgetNew = tool.splitWidget(middle, true);
    tool.removeWidget(widgetNew);
    orv::XTools::setDebug(false);
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("XSplitTool::splitWidget, widget:")));
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral(", flagVertical:true")));
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("XSplitTool::removeWidget:")));
}

// A user's splitter (top level) holding "left" and "right".
struct SplitSplitter : public ::testing::Test
{
    // The splitter has no parent, which makes it the outermost level: its panes can be split, but
    // a pair in it has nowhere to move up to.
    SplitSplitter() : splitter(true)
    {
        splitter.add_widget(left = new QLabel(QStringLiteral("left")));
        splitter.add_widget(right = new QLabel(QStringLiteral("right")));
        tool.setWidgetCreator([this](XSplitTool&) -> QWidget* {
            ++created;
            return new QLabel(QStringLiteral("new"));
        });
        splitter.resize(400, 200);
        splitter.show();
    }

    XSplitter splitter;
    QLabel* left = nullptr;
    QLabel* right = nullptr;
    XSplitTool tool;
    int created = 0;
};

TEST_F(SplitSplitter, SplitNestsASplitterAtTheIndexAndUndoRestoresIt)
{
    // Taken before the split, because the inner splitter must get exactly the room "right" had.
    // The comparison comes before the wait, so the split itself has to restore the sizes.
    const QList<int> sizes = splitter.sizes();
    QWidget* widgetNew = tool.splitWidget(right, false);
    ASSERT_NE(widgetNew, nullptr);
    ASSERT_EQ(splitter.count(), 2);
    EXPECT_EQ(splitter.widget(0), left);
    auto* inner = dynamic_cast<XSplitter*>(splitter.widget(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->orientation(), Qt::Vertical);
    EXPECT_EQ(inner->widget(0), right);
    EXPECT_EQ(inner->widget(1), widgetNew);
    EXPECT_EQ(splitter.sizes(), sizes);
    EXPECT_TRUE(waitVisible({inner, right, widgetNew}));

    QPointer<XSplitter> innerGone(inner);
    QPointer<QWidget> newGone(widgetNew);
    tool.removeWidget(widgetNew);
    EXPECT_TRUE(innerGone.isNull());
    EXPECT_TRUE(newGone.isNull());
    ASSERT_EQ(splitter.count(), 2);
    EXPECT_EQ(splitter.widget(0), left);
    EXPECT_EQ(splitter.widget(1), right);
    EXPECT_TRUE(waitVisible({right}));
}

TEST_F(SplitSplitter, RemovingFromTheTopSplitterChangesNothing)
{
    // the splitter that holds the pair has no panel or splitter around it
    QPointer<QLabel> stays(left);
    // The remaining pane would need an outer container to move into. Without one the tool deletes
    // nothing, and both panes stay.
    tool.removeWidget(left);
    EXPECT_FALSE(stays.isNull());
    EXPECT_EQ(splitter.count(), 2);
}

TEST_F(SplitSplitter, AStrangeSplitterIsLoggedAndLeftAlone)
{
    auto* third = new QLabel(QStringLiteral("third"));
    splitter.add_widget(third);
    LogCapture log;
    // Dissolving needs exactly one remaining pane to take the splitter's place. With three panes
    // there is no such single heir, so the tool logs the count, 3, and keeps the widget.
    tool.removeWidget(third);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XSplitTool::removeWidget, strange, size_range widgets in splitter:3")),
              nullptr);
    EXPECT_EQ(splitter.count(), 3);
    EXPECT_EQ(splitter.widget(2), third);
}

TEST_F(SplitSplitter, AWidgetNotInTheSplitterIsLoggedAndLeftAlone)
{
    // a window child of the splitter is no pane of it
    auto* window = new QLabel(QStringLiteral("window"), &splitter, Qt::Window);
    LogCapture log;
    EXPECT_EQ(tool.splitWidget(window, true), nullptr);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XSplitTool::splitWidget, index < 0")), nullptr);
    // The creator runs before the index is looked up, so it is called once even though the split
    // fails.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(splitter.count(), 2);
    EXPECT_EQ(window->parentWidget(), &splitter);
}

TEST(SplitTool, ParentlessAndForeignParentsGiveNull)
{
    int created = 0;
    // The tool may delete the widget before splitWidget returns, so only a guarded pointer can be
    // asked about it afterwards.
    QPointer<QWidget> made;
    XSplitTool tool;
    tool.setWidgetCreator([&](XSplitTool&) -> QWidget* {
        ++created;
        made = new QLabel(QStringLiteral("new"));
        return made;
    });
    {
        LogCapture log;
        QLabel alone(QStringLiteral("alone"));
        EXPECT_EQ(tool.splitWidget(&alone, true), nullptr);
        const auto lines = log.lines();
        EXPECT_NE(log.find(lines, QStringLiteral("parent == nullptr")), nullptr);
        // The check for a parent comes before the creator, so nothing is made here, unlike in the
        // case below.
        EXPECT_EQ(created, 0);
    }
    // a plain widget is neither panel nor splitter: the new widget is made, not placed, not kept
    QWidget plain;
    auto* child = new QLabel(QStringLiteral("child"), &plain);
    EXPECT_EQ(tool.splitWidget(child, true), nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(child->parentWidget(), &plain);
    // Removal ignores such a parent too: the child is neither deleted nor moved.
    tool.removeWidget(child);
    EXPECT_EQ(child->parentWidget(), &plain);
}

TEST(SplitTool, CreateWidgetAndCopiesUseTheCreator)
{
    XSplitTool tool;
    const XSplitTool* seen = nullptr;
    tool.setWidgetCreator([&](XSplitTool& t) -> QWidget* {
        seen = &t;
        return new QLabel(QStringLiteral("made"));
    });
    // A copy takes over the creator, but must pass itself to it. All three tools share the one
    // lambda and its reference to "seen", so the recorded address tells which tool made the call.
    XSplitTool copy(tool);
    XSplitTool assigned;
    assigned = tool;
    for (XSplitTool* t : {&tool, &copy, &assigned}) {
        // The made widget has no parent, so the test owns it and must delete it.
        std::unique_ptr<QWidget> w(t->createWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(seen, t);
    }
}

TEST(SplitTool, SplitWithoutCreatorThrows)
{
    XPanel panel(true);
    QLabel* label = panel.add(new QLabel(QStringLiteral("x")), false);
    XSplitTool tool;
    // The creator is an empty std::function, and calling it throws. This happens before the panel
    // is touched, so the label is still at index 0.
    EXPECT_THROW(tool.splitWidget(label, true), std::bad_function_call);
    EXPECT_EQ(panel.widgetAt(0), label);
}

TEST(SplitToolDeath, NullChecksEndTheProgram)
{
    // Each statement runs in a child process that must end with exit code 1. Calling createWidget
    // directly without a creator exits, whereas splitWidget without one throws.
    EXPECT_EXIT(XSplitTool().createWidget(), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(XSplitTool().removeWidget(nullptr), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            XPanel panel(true);
            QLabel* label = panel.add(new QLabel(QStringLiteral("x")), false);
            XSplitTool tool;
            tool.setWidgetCreator([](XSplitTool&) -> QWidget* { return nullptr; });
            tool.splitWidget(label, true);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
