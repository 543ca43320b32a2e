/*
 * Checks the split panel from its arithmetic up to nested use. SplitLayout::compute turns an area,
 * a percent and a bar thickness into three rectangles; XPanelOldSplit applies them to two
 * components with a bar between, and mouse events sent to the bar move the divider or turn the
 * arrangement. Other tests swap, replace and remove components, and split a widget in place inside
 * its parent's layout and undo that. Ownership matters throughout: some calls delete a widget,
 * others hand it back without a parent for the test to delete.
 */
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <orv/lumex/SplitLayout.h>
#include <orv/lumex/Splitter.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelOldSplit.h>
#include <orv/lumex/XTools.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace orv;

namespace {

struct ComputeCase
{
    QSize area;
    // The share of the first component, measured on the area without the bar.
    float percent;
    // True puts the components side by side with an upright bar, false puts one above the other.
    bool vertical;
    QRect first;
    QRect bar;
    QRect second;
};

class SplitArithmetic : public ::testing::TestWithParam<ComputeCase>
{};

TEST_P(SplitArithmetic, PlacesComponentsAndBar)
{
    const ComputeCase& c = GetParam();
    const SplitLayout::Rects r = SplitLayout::compute(c.area, c.percent, 8, c.vertical);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.bar, c.bar);
    EXPECT_EQ(r.second, c.second);
}

// The first share is (extent - 8) * percent / 100, truncated, and the second takes what is left.
// Width 401 at 50 percent: 393 / 2 = 196.5 becomes 196, the bar starts there, and the second gets
// 401 - 204 = 197. With width 5 the difference would be negative, so both shares are 0, yet the
// bar keeps its 8 pixels and reaches past the area.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitArithmetic,
    ::testing::Values(
        // side by side
        ComputeCase{{400, 300}, 50.f, true, {0, 0, 196, 300}, {196, 0, 8, 300}, {204, 0, 196, 300}},
        // an odd width: the first share is truncated, the second takes the rest
        ComputeCase{{401, 300}, 50.f, true, {0, 0, 196, 300}, {196, 0, 8, 300}, {204, 0, 197, 300}},
        ComputeCase{{400, 300}, 25.f, true, {0, 0, 98, 300}, {98, 0, 8, 300}, {106, 0, 294, 300}},
        ComputeCase{{1000, 10}, 33.3f, true, {0, 0, 330, 10}, {330, 0, 8, 10}, {338, 0, 662, 10}},
        // one above the other
        ComputeCase{{400, 301}, 50.f, false, {0, 0, 400, 146}, {0, 146, 400, 8}, {0, 154, 400, 147}},
        ComputeCase{{400, 300}, 95.f, false, {0, 0, 400, 277}, {0, 277, 400, 8}, {0, 285, 400, 15}},
        // narrower than the bar: nothing negative
        ComputeCase{{5, 40}, 50.f, true, {0, 0, 0, 40}, {0, 0, 8, 40}, {8, 0, 0, 40}},
        ComputeCase{{40, 0}, 50.f, false, {0, 0, 40, 0}, {0, 0, 40, 8}, {0, 8, 40, 0}}));

// a widget of fixed size hints
class Box : public QWidget
{
public:
    explicit Box(QSize min = QSize(0, 0)) { setMinimumSize(min); }
};

// a split panel of two boxes, 400 x 300, shown
class SplitPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<XPanelOldSplit>(true);
        a = new Box();
        b = new Box();
        panel->setWidgets(a, b, 50.f);
        panel->resize(400, 300);
        panel->show();
        QApplication::processEvents();
        // Added after the panel is shown and laid out, so the list starts with what the test
        // itself causes.
        panel->listenerSplitEvent += [this](XSplitPanelEvent e) { events.push_back(e); };
    }

    // Asked for afresh on each use, because the panel can delete its bar and later make another.
    QWidget* bar() const { return panel->getSplitter(); }

    void send(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The bar moves during a drag, so the local point is worked out anew for each event from a
        // global point that does not depend on the bar. sendEvent delivers at once, so the effect
        // is in place when send returns.
        const QPoint local = bar()->mapFromGlobal(global);
        QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar(), &e);
    }
    // a left drag on the bar by dx, dy pixels, in steps
    void drag(int dx, int dy)
    {
        const QPoint start = bar()->mapToGlobal(QPoint(4, 4));
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(dx / 2, dy / 2), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(dx, dy), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);
    }
    void doubleClick()
    {
        const QPoint at = bar()->mapToGlobal(QPoint(4, 4));
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<XPanelOldSplit> panel;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    std::vector<XSplitPanelEvent> events;
};

TEST_F(SplitPanel, ShownPanelLaysOutTheArithmetic)
{
    EXPECT_EQ(a->geometry(), QRect(0, 0, 196, 300));
    EXPECT_EQ(bar()->geometry(), QRect(196, 0, 8, 300));
    EXPECT_EQ(b->geometry(), QRect(204, 0, 196, 300));
    EXPECT_EQ(panel->countComponents(), 3);
    EXPECT_TRUE(panel->isWidget1(a));
    EXPECT_TRUE(panel->isWidget2(b));
    EXPECT_FALSE(panel->isWidget1(nullptr));
    EXPECT_EQ(panel->getWidgetOpposite(a), b);
    EXPECT_EQ(panel->getWidgetOpposite(b), a);
    EXPECT_EQ(panel->toString(), QStringLiteral("XPanelSplit"));
    EXPECT_EQ(panel->getSplitter()->toString(), QStringLiteral("Splitter"));

    panel->resize(401, 200);
    QApplication::processEvents();
    EXPECT_EQ(b->geometry(), QRect(204, 0, 197, 200));
}

struct DragCase
{
    int dx;
    float eventPercent;
    XSplitPanelEvent::LIMITS limits;
    int firstWidth; // after the drag
};

class SplitDrag : public SplitPanel, public ::testing::WithParamInterface<DragCase>
{};

TEST_P(SplitDrag, MovesTheDividerWithinItsLimits)
{
    const DragCase& c = GetParam();
    drag(c.dx, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events.back().percent, c.eventPercent);
    EXPECT_EQ(events.back().limits, c.limits);
    EXPECT_EQ(a->width(), c.firstWidth);
    EXPECT_EQ(bar()->x(), c.firstWidth);
    EXPECT_EQ(b->x() + b->width(), 400);
}

// A shift counts as percent of the extent: 98 is 25, so 50 becomes 75 and the first width 392 *
// 0.75 = 294. With 196 the half step of 98 is accepted, but the full step would mean 100 percent,
// so the event says 95 while the divider stays at 294. With 600 the half step of 300 is already
// too far, and the width remains 196.
INSTANTIATE_TEST_SUITE_P(Table, SplitDrag,
                         ::testing::Values(
                             // the extent is 400 - 8 = 392 pixels
                             DragCase{98, 75.f, XSplitPanelEvent::AREA_NEUTRAL, 294},
                             DragCase{-98, 25.f, XSplitPanelEvent::AREA_NEUTRAL, 98},
                             DragCase{0, 50.f, XSplitPanelEvent::AREA_NEUTRAL, 196},
                             // beyond a limit: the limit is reported and the divider stays at the last step (half way)
                             DragCase{196, 95.f, XSplitPanelEvent::MAX_REACHED, 294},
                             DragCase{-196, 5.f, XSplitPanelEvent::MIN_REACHED, 98},
                             // a first step beyond the limit leaves the divider where it was
                             DragCase{600, 95.f, XSplitPanelEvent::MAX_REACHED, 196}));

TEST_F(SplitPanel, DragsFollowTheStartOfEachPress)
{
    drag(98, 0);
    drag(49, 0);
    // The second press starts from the 75 percent left by the first drag: 49 / 392 is 12.5, which
    // gives 87.5 and a width of 343. Counted from the original 50 it would be 62.5.
    EXPECT_FLOAT_EQ(panel->getPercentDevider(), 87.5f);
    EXPECT_EQ(a->width(), 343);
    EXPECT_EQ(events.back().toString(), QStringLiteral("[87.5 %, type:AREA_ NEUTRAL]"));
}

TEST_F(SplitPanel, ChangedLimitsHoldTheDivider)
{
    panel->setPercentMin(30.f);
    panel->setPercentMax(60.f);
    // The half step of 49 pixels already asks for 62.5 percent and the full one for 75, both above
    // the new maximum. The event carries the limit, not the percent asked for.
    drag(98, 0);
    EXPECT_EQ(events.back().limits, XSplitPanelEvent::MAX_REACHED);
    EXPECT_FLOAT_EQ(events.back().percent, 60.f);
    EXPECT_EQ(events.back().toString(), QStringLiteral("[60 %, type:MAX_REACHED]"));

    // the setter keeps the percent within the limits and lays out again
    struct Row
    {
        float set;
        float got;
    };
    // Unlike a drag, the setter moves the divider onto the limit: 99 becomes 60, and 235.2 pixels
    // are truncated to 235.
    for (const Row& r : {Row{10.f, 30.f}, Row{45.f, 45.f}, Row{99.f, 60.f}}) {
        panel->setPercentDevider(r.set);
        EXPECT_FLOAT_EQ(panel->getPercentDevider(), r.got) << r.set;
        EXPECT_EQ(a->width(), static_cast<int>(r.got * 0.01f * 392.f)) << r.set;
    }
}

TEST_F(SplitPanel, DoubleClickTurnsAndTwoRestore)
{
    doubleClick();
    EXPECT_FALSE(panel->isFlagVert());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 146));
    EXPECT_EQ(bar()->geometry(), QRect(0, 146, 400, 8));
    EXPECT_EQ(b->geometry(), QRect(0, 154, 400, 146));
    // in this arrangement a drag moves the divider vertically
    drag(0, 73);
    // The extent is now the height, 300 - 8 = 292, so 73 pixels are 25 percent and the first
    // height is 219.
    EXPECT_FLOAT_EQ(events.back().percent, 75.f);
    EXPECT_EQ(a->height(), 219);
    doubleClick();
    EXPECT_TRUE(panel->isFlagVert());
    // The 75 percent survives the turn and now applies to the width: 392 * 0.75 = 294.
    EXPECT_EQ(a->geometry(), QRect(0, 0, 294, 300));
}

TEST_F(SplitPanel, ContextMenuSwapsAndTurns)
{
    std::unique_ptr<XMenu> menu(panel->createContextMenu());
    // The actions are looked up by object name, so these names must stay even if the shown texts
    // change.
    auto* swap = menu->findChild<QAction*>(QStringLiteral("orv.swap"));
    auto* turn = menu->findChild<QAction*>(QStringLiteral("orv.split.orientation"));
    ASSERT_NE(swap, nullptr);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(swap->text(), QStringLiteral("swap views"));
    EXPECT_EQ(turn->text(), QStringLiteral("swap vert/horz"));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());

    swap->trigger();
    EXPECT_EQ(panel->getWidget1(), b);
    EXPECT_EQ(panel->getWidget2(), a);
    EXPECT_EQ(b->geometry(), QRect(0, 0, 196, 300));
    turn->trigger();
    EXPECT_FALSE(panel->isFlagVert());
    EXPECT_EQ(b->geometry(), QRect(0, 0, 400, 146));
}

TEST_F(SplitPanel, ReplaceAndWidgetReplaceGoOppositeWays)
{
    auto* c = new Box();
    // replaceWidget(new, old)
    EXPECT_TRUE(panel->replaceWidget(c, a));
    EXPECT_EQ(panel->getWidget1(), c);
    // A replaced component is handed back without a parent and is not deleted. That is why a can
    // be put in again for b, and why the test deletes b at the end.
    EXPECT_EQ(a->parentWidget(), nullptr);
    // widgetReplace(old, new)
    EXPECT_TRUE(panel->widgetReplace(b, a));
    EXPECT_EQ(panel->getWidget2(), a);
    EXPECT_EQ(a->parentWidget(), panel.get());
    EXPECT_EQ(b->parentWidget(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(a->geometry(), QRect(204, 0, 196, 300));
    EXPECT_EQ(c->geometry(), QRect(0, 0, 196, 300));
    std::vector<QWidget*> all;
    EXPECT_EQ(panel->widgetsFromLayout(all), 3);
    EXPECT_EQ(all, (std::vector<QWidget*>{c, bar(), a}));
    delete b;
}

TEST_F(SplitPanel, RemovedComponentLeavesTheOtherAlone)
{
    QPointer<QWidget> bar0 = bar();
    delete b;
    // What remains is a and the bar. The bar goes with the checkSplitterLogic call, after which a
    // fills the whole panel.
    EXPECT_EQ(panel->countComponents(), 2);
    panel->checkSplitterLogic();
    EXPECT_EQ(panel->countComponents(), 1);
    EXPECT_TRUE(bar0.isNull());
    EXPECT_EQ(panel->getSplitter(), nullptr);
    EXPECT_EQ(panel->getWidget1(), a);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 300));

    // a second component may follow, with a new bar
    auto* c = new Box();
    panel->setWidget2(c);
    QApplication::processEvents();
    EXPECT_EQ(panel->countComponents(), 3);
    ASSERT_NE(panel->getSplitter(), nullptr);
    panel->setPercentDevider(50.f);
    EXPECT_EQ(c->geometry(), QRect(204, 0, 196, 300));

    // removeAll deletes the components, unlike replaceWidget and widgetReplace; the guarded
    // pointers turn null to show it.
    QPointer<QWidget> ga(a), gc(c);
    panel->removeAll();
    EXPECT_EQ(panel->countComponents(), 0);
    EXPECT_TRUE(ga.isNull());
    EXPECT_TRUE(gc.isNull());
    EXPECT_EQ(panel->getSplitter(), nullptr);
}

TEST(SplitLayoutItems, OnlyOneOrThreeItemsAreLaidOut)
{
    QWidget host;
    auto* layout = new SplitLayout(true);
    host.setLayout(layout);
    auto* a = new Box(QSize(50, 20));
    auto* b = new Box(QSize(30, 60));
    layout->addWidget(a);
    host.resize(400, 300);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 300));

    layout->addWidget(b);
    QApplication::processEvents();
    // These geometries are set by hand and match no split, so a layout that touched the two items
    // would be noticed.
    a->setGeometry(1, 2, 60, 70);
    b->setGeometry(5, 6, 70, 80);
    layout->setGeometry(host.rect());
    EXPECT_EQ(a->geometry(), QRect(1, 2, 60, 70));
    EXPECT_EQ(b->geometry(), QRect(5, 6, 70, 80));

    // the minimum is the largest minimum of all items
    EXPECT_EQ(layout->minimumSize(), QSize(50, 60));
    EXPECT_EQ(layout->sizeHint(), QSize(50, 60));
    EXPECT_EQ(layout->itemAt(2), nullptr);
    EXPECT_EQ(layout->itemAt(-1), nullptr);
    EXPECT_EQ(layout->takeAt(5), nullptr);
    EXPECT_EQ(layout->widget1(), a);
    // b is in the layout as its second item, but with two items there is no second component yet.
    EXPECT_EQ(layout->widget2(), nullptr);
    layout->swap(); // two items: nothing to swap
    EXPECT_EQ(layout->widget1(), a);
}

TEST(SplitPanelSetup, SettersRefuseWhatDoesNotFit)
{
    LogCapture log;
    XPanelOldSplit panel(false);
    auto* a = new Box();
    // The call is refused and a stays without a parent, so it can still be given to setWidget1
    // further down.
    panel.setWidget2(a); // no first component yet
    EXPECT_EQ(panel.countComponents(), 0);
    // A panel cannot be its own component. The whole call is refused, so a is not taken either.
    panel.setWidgets(&panel, a, 50.f);
    EXPECT_EQ(panel.countComponents(), 0);
    panel.setWidget1(a);
    Box refused; // not taken: stays the caller's
    panel.setWidget1(&refused);
    EXPECT_EQ(panel.countComponents(), 1);
    EXPECT_EQ(refused.parentWidget(), nullptr);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelSplit::setWidget2 - 0 widgets!")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelSplit::setWidgets, qw1 == this")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelSplit::setWidget1 - more than 0 widgets")), nullptr);
}

// a parent with a vertical layout: a label above the widget that is split
class SplitInPlace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = std::make_unique<XPanel>(true);
        top = parent->add(new QLabel(QStringLiteral("top")), false);
        current = parent->add(new Box(), true);
        parent->resize(400, 300);
        parent->show();
    }
    std::unique_ptr<XPanel> parent;
    QLabel* top = nullptr;
    QWidget* current = nullptr;
};

TEST_F(SplitInPlace, SplitTakesThePlaceAndRemoveGivesItBack)
{
    auto* added = new Box();
    QPointer<QWidget> gAdded(added);
    XPanelOldSplit* split = XPanelOldSplit::split(current, added, true);
    ASSERT_NE(split, nullptr);
    QPointer<XPanelOldSplit> gSplit(split);
    EXPECT_TRUE(XPanelOldSplit::isPanelSplit(split));
    EXPECT_EQ(parent->panelLayout()->indexOf(split), 1);
    EXPECT_EQ(parent->panelLayout()->indexOf(current), -1);
    EXPECT_EQ(split->getWidget1(), current);
    EXPECT_EQ(split->getWidget2(), added);
    EXPECT_FLOAT_EQ(split->getPercentDevider(), 50.f);
    // in the parent's layout the split panel takes the room below the label
    QApplication::processEvents();
    // The 40 pixels leave room for the margins and spacing of the parent's layout.
    EXPECT_GT(split->height(), 300 - top->height() - 40);
    EXPECT_EQ(current->height(), split->height());
    EXPECT_EQ(current->width() + 8 + added->width(), split->width());

    // the kept component returns to the split panel's place; the removed one is deleted
    EXPECT_EQ(XPanelOldSplit::removeComponent(added, true), current);
    // With one component left there is nothing to split, so the split panel itself is deleted too.
    EXPECT_TRUE(gSplit.isNull());
    EXPECT_TRUE(gAdded.isNull());
    EXPECT_EQ(parent->panelLayout()->indexOf(current), 1);
    EXPECT_EQ(current->parentWidget(), parent.get());
}

TEST_F(SplitInPlace, NestedSplitsUnwindWithoutDeleting)
{
    auto* second = new Box();
    auto* third = new Box();
    XPanelOldSplit* outer = XPanelOldSplit::split(current, second, true);
    ASSERT_NE(outer, nullptr);
    // splitting a component of a split panel puts the new one inside it
    XPanelOldSplit* inner = XPanelOldSplit::split(second, third, false);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->getWidget2(), inner);
    EXPECT_EQ(inner->parentWidget(), outer);

    // inner would be left with third alone, so third takes its place in outer. The false keeps
    // second alive without a parent, and the test deletes it.
    EXPECT_EQ(XPanelOldSplit::removeComponent(second, false), third);
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_EQ(outer->getWidget2(), third);
    delete second;
}

// A null result from removeComponent does not mean that nothing changed: a component of a plain
// panel is taken out and null is returned all the same, while a split panel without a parent stays
// as it was.
TEST(SplitFailures, SplitAndRemoveRefuseWhatTheyCannotDo)
{
    QWidget orphan;
    QLabel label;
    EXPECT_EQ(XPanelOldSplit::split(nullptr, &label, true), nullptr);
    EXPECT_EQ(XPanelOldSplit::split(&label, nullptr, true), nullptr);
    EXPECT_EQ(XPanelOldSplit::split(&orphan, &label, true), nullptr);
    EXPECT_EQ(XPanelOldSplit::removeComponent(&orphan, false), nullptr);

    // a component of a plain panel is only taken out
    XPanel panel(true);
    auto* a = panel.add(new QLabel(), false);
    EXPECT_EQ(XPanelOldSplit::removeComponent(a, false), nullptr);
    EXPECT_EQ(panel.countChildren(), 0);
    EXPECT_EQ(a->parentWidget(), nullptr);
    delete a;

    // a split panel without parent keeps its components
    XPanelOldSplit split(true);
    auto* b = new QLabel();
    split.setWidgets(new QLabel(), b, 50.f);
    // There is no parent to hand the remaining component to, so the call is refused and b is kept
    // despite the true. The count of 3 includes the bar.
    EXPECT_EQ(XPanelOldSplit::removeComponent(b, true), nullptr);
    EXPECT_EQ(split.countComponents(), 3);

    EXPECT_FALSE(XPanelOldSplit::isPanelSplit(&panel));
    EXPECT_FALSE(XPanelOldSplit::isPanelSplit(nullptr));
}

} // namespace
