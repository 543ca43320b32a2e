/*
 * Checks XPanelStacked in its two modes, the walks through a tree of panels, and what a main
 * window sets up for its panels. In overlay mode all children lie over each other and are placed
 * by alignment and offset, which a table checks with exact rectangles; in normal mode one child is
 * current and listeners hear of changes by index. The tree tests share a fixture that builds the
 * same small hierarchy for each test, and they compare the order and the depth in which a walk
 * visits it.
 */
#include "HintWidget.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XStandardActions.h>

#include <QApplication>
#include <QLabel>

#include <string>
#include <utility>
#include <vector>

using namespace orv;

// ---- stacked panels ----

struct OverlayCase
{
    // Alignment and offset are applied to a child with a size hint of 50 by 20 in an area of 200
    // by 100. The flag expanding is passed on when the child is added, and expected is its
    // geometry afterwards.
    const char* name;
    Qt::Alignment alignment;
    QPoint offset;
    bool expanding;
    QRect expected;
};

class OverlayPlacement : public ::testing::TestWithParam<OverlayCase>
{};

TEST_P(OverlayPlacement, PlacesChildByAlignmentAndOffset)
{
    const OverlayCase& c = GetParam();
    // The argument true selects overlay mode; the tests of the normal mode use the default
    // constructor.
    XPanelStacked panel(true);
    auto* child = panel.add(new HintWidget(QSize(50, 20)), c.expanding);
    panel.resize(200, 100);
    // The panel is never shown, so the layout is given its area directly and does not wait for
    // events.
    panel.layout()->setGeometry(QRect(0, 0, 200, 100));

    // Both are set after the layout pass, and the geometry is read right away, so each setter has
    // to place the child again itself.
    panel.set_alignment(child, c.alignment);
    panel.set_offset(child, c.offset);

    EXPECT_EQ(child->geometry(), c.expected) << c.name;
    EXPECT_TRUE(child->isVisibleTo(&panel) || !child->isHidden()) << c.name;
}

// RightBottom gives 200 - 50 = 150 and 100 - 20 = 80, Centred gives (200 - 50) / 2 = 75 and (100 -
// 20) / 2 = 40. An expanding child fills what the offset leaves: 200 - 10 = 190 by 100 - 5 = 95.
const OverlayCase overlayCases[] = {
    {"RightBottom", Qt::AlignRight | Qt::AlignBottom, QPoint(0, 0), false, QRect(150, 80, 50, 20)},
    {"LeftTopOffset", Qt::AlignLeft | Qt::AlignTop, QPoint(10, 5), false, QRect(10, 5, 50, 20)},
    {"ExpandingOffset", Qt::AlignLeft | Qt::AlignTop, QPoint(10, 5), true, QRect(10, 5, 190, 95)},
    {"Centred", Qt::AlignCenter, QPoint(0, 0), false, QRect(75, 40, 50, 20)},
};

INSTANTIATE_TEST_SUITE_P(Table, OverlayPlacement, ::testing::ValuesIn(overlayCases),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Stacked, OverlayKeepsEveryChildPlacedAfterAResize)
{
    XPanelStacked panel(true);
    auto* a = panel.add(new HintWidget(QSize(50, 20)), false);
    auto* b = panel.add(new HintWidget(QSize(30, 30)), false);
    panel.set_alignment(b, Qt::AlignRight | Qt::AlignBottom);
    panel.layout()->setGeometry(QRect(0, 0, 300, 200));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(270, 170, 30, 30));
    panel.layout()->setGeometry(QRect(0, 0, 100, 100));
    // The alignment is kept for later passes: the child moves from 300 - 30 = 270 to 100 - 30 = 70
    // without being aligned again.
    EXPECT_EQ(b->geometry(), QRect(70, 70, 30, 30));
    EXPECT_EQ(panel.toString(), QStringLiteral("XPanelStacked"));
}

TEST(Stacked, NormalModeReportsCurrentChangesAndRemovals)
{
    XPanelStacked panel;
    std::vector<int> changed;
    std::vector<int> removed;
    panel.listenerCurrentChanged += [&changed](int i) { changed.push_back(i); };
    panel.listenerWidgetRemoved += [&removed](int i) { removed.push_back(i); };

    auto* first = panel.add(new QLabel(QStringLiteral("1")), false);
    auto* second = panel.add(new QLabel(QStringLiteral("2")), false);
    EXPECT_EQ(panel.currentWidget(), first);
    // Additions may have reported a change of their own, so the list is emptied to hold only what
    // setCurrentIndex reports.
    changed.clear();

    panel.setCurrentIndex(1);
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_TRUE(panel.isCurrentWidget(second));
    EXPECT_FALSE(panel.isCurrentWidget(first));
    panel.setCurrentWidget(first);
    EXPECT_EQ(panel.currentIndex(), 0);

    panel.remove(second, true);
    // The listener gets the index the widget had before it was removed.
    EXPECT_EQ(removed, std::vector<int>{1});
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST(Stacked, EmptyPanelAnswersWithoutWidgetAndAnError)
{
    LogCapture log;
    XPanelStacked panel;
    EXPECT_EQ(panel.currentWidget(), nullptr);
    // The current widget of an empty panel is null too, so a plain comparison would answer true
    // here; null is refused first, with a message of its own.
    EXPECT_FALSE(panel.isCurrentWidget(nullptr));
    const auto lines = log.lines();
    const auto* l = log.find(lines, QStringLiteral("XPanelStacked::currentWidget, no widget ???"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->level, LOG_ERROR);
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelStacked::isCurrentWidget, widget == nullptr")), nullptr);
}

// Deleting the panel takes its children away as well, but neither listener may be called for that,
// since the lists of listeners are being destroyed with the panel.
TEST(Stacked, DestroyingAFilledPanelFiresNothingIntoDeadLists)
{
    auto* panel = new XPanelStacked();
    int calls = 0;
    panel->listenerWidgetRemoved += [&calls](int) { ++calls; };
    panel->listenerCurrentChanged += [&calls](int) { ++calls; };
    panel->add(new QLabel(), false);
    panel->add(new QLabel(), false);
    // Additions may have called the listeners, so the count restarts just before the deletion.
    calls = 0;
    delete panel;
    EXPECT_EQ(calls, 0);
}

// ---- main panel and walks ----

// main -> A (label, A1, A2), B (B1)
class PanelTree : public ::testing::Test
{
protected:
    // The order of creation matters: the walks follow the layout order, and the expected lists
    // below are written for it. The panels belong to their parents, so the fixture keeps plain
    // pointers and deletes nothing.
    void SetUp() override
    {
        a = main.createPanelVertical(false);
        a->setName(QStringLiteral("A"));
        label = a->add(new QLabel(QStringLiteral("label")), false);
        a1 = named(a->createPanelHorizontal(false), "A1");
        a2 = named(a->createPanelHorizontal(false), "A2");
        b = named(main.createPanelVertical(false), "B");
        b1 = named(b->createPanelVertical(false), "B1");
    }

    static XPanel* named(XPanel* p, const char* n)
    {
        p->setName(QString::fromLatin1(n));
        return p;
    }

    // Walks from main and records the name and depth of each panel visited. The callback returns
    // true at the panel called stopAt, which asks the walk to stop there; the entry is stored
    // first, so that panel is still in the list.
    std::vector<std::pair<QString, unsigned int>> walkPanels(unsigned int maxDepth, const QString& stopAt = {})
    {
        std::vector<std::pair<QString, unsigned int>> seen;
        main.walkPanelHierarchy(
            0,
            [&seen, stopAt](XPanel* p, unsigned int d) {
                seen.emplace_back(p->name(), d);
                return p->name() == stopAt;
            },
            maxDepth);
        return seen;
    }

    XMainPanel main{true};
    XPanel* a = nullptr;
    XPanel* a1 = nullptr;
    XPanel* a2 = nullptr;
    XPanel* b = nullptr;
    XPanel* b1 = nullptr;
    QLabel* label = nullptr;
};

using Seen = std::vector<std::pair<QString, unsigned int>>;

// The limit is exclusive: with 1 only depth 0 is visited. The value ~0u is the largest unsigned
// number and so works as no limit.
TEST_F(PanelTree, PanelWalkIsDepthFirstInLayoutOrder)
{
    EXPECT_EQ(walkPanels(~0u), (Seen{{"A", 0}, {"A1", 1}, {"A2", 1}, {"B", 0}, {"B1", 1}}));
    EXPECT_EQ(walkPanels(1), (Seen{{"A", 0}, {"B", 0}}));
}

TEST_F(PanelTree, TrueStopsOnlyTheLevelWhereItWasReturned)
{
    // A1 ends the visit of A's later children; the walk goes on with B
    EXPECT_EQ(walkPanels(~0u, QStringLiteral("A1")), (Seen{{"A", 0}, {"A1", 1}, {"B", 0}, {"B1", 1}}));
    // A at the top level ends the whole walk
    EXPECT_EQ(walkPanels(~0u, QStringLiteral("A")), (Seen{{"A", 0}}));
}

// The start depth 0 already equals the limit, so the callback is never called, and a log line
// tells why the result is empty.
TEST_F(PanelTree, DepthZeroLimitVisitsNothingAndSaysSo)
{
    LogCapture log;
    EXPECT_TRUE(walkPanels(0).empty());
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XPanel::walkPanelHierarchy, depth == maxDepth, 0 == 0")), nullptr);
}

// Unlike the panel walk, this one also reports the plain label, at the same depth as the panels
// beside it.
TEST_F(PanelTree, WidgetWalkSeesEveryWidget)
{
    std::vector<std::pair<QWidget*, unsigned int>> seen;
    main.walkWidgetHierarchy(
        0,
        [&seen](QWidget* w, unsigned int d) {
            seen.emplace_back(w, d);
            return false;
        },
        ~0u);
    const std::vector<std::pair<QWidget*, unsigned int>> expected{{a, 0},  {label, 1}, {a1, 1},
                                                                  {a2, 1}, {b, 0},     {b1, 1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(PanelTree, ContentPanelTextFormsAndDumps)
{
    // The search climbs from B1 through B to the main panel, which gives itself as the answer.
    EXPECT_EQ(b1->getContentPanel(), &main);
    EXPECT_EQ(main.getContentPanel(), &main);
    EXPECT_EQ(main.toString(), QStringLiteral("XMainPanel"));
    EXPECT_EQ(main.objectName(), QStringLiteral("XMainPanel"));
    EXPECT_EQ(a->toString(), QStringLiteral("XPanel@A,{@A}, children:3"));

    LogCapture log;
    // The argument is the indentation of the output: the second dump is made with 2, and its first
    // line is expected with that space.
    main.dump_component_tree(0);
    main.dump_component_tree(2);
    b1->showContentPanel(0, true);
    const auto lines = log.lines();
    const auto* first = log.find(lines, QStringLiteral("#Dump-no:1"));
    const auto* second = log.find(lines, QStringLiteral("#Dump-no:2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->space, 2u);
    int ends = 0;
    for (const auto& l : lines)
        ends += l.text == QLatin1String("#~Dump") ? 1 : 0;
    EXPECT_EQ(ends, 2);
    EXPECT_NE(log.find(lines, QStringLiteral("XPanel@B1,{@B1}, children:0")), nullptr);
}

TEST_F(PanelTree, PanelByZOrderIsTheInnermostContainingPanel)
{
    // Positions on the screen are needed here, so the window is shown and events are processed a
    // few times until the layouts have placed the children.
    main.setFixedSize(300, 300);
    main.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    const QPoint inA2 = a2->rectGlobal().center();
    EXPECT_EQ(main.getPanelByZOrder(inA2), a2);
    const QPoint inB1 = b1->rectGlobal().center();
    EXPECT_EQ(main.getPanelByZOrder(inB1), b1);
    const QPoint inLabel = label->mapToGlobal(label->rect().center());
    // The label is not a panel, so the panel that holds it is the answer.
    EXPECT_EQ(main.getPanelByZOrder(inLabel), a);
    EXPECT_EQ(main.getPanelByZOrder(main.rectGlobal().topLeft()), &main);
    main.hide();
}

// ---- windows get their content panels and debug frames from the panels ----

TEST(PanelHooks, MainWindowContentPanelAndDebugFrameToggle)
{
    auto* window = new XMainWindow();
    // The test deletes the window itself, so closing it must not do so as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    XMainPanel* panel = window->create_main_panel(Qt::Horizontal);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->centralWidget(), panel);
    EXPECT_TRUE(panel->isHorizontal());
    EXPECT_EQ(panel->getContentPanel(), panel);
    XPanel* inner = panel->createPanelVertical(true);
    EXPECT_EQ(inner->getContentPanel(), panel);

    const auto& toggle = ActionShowPanelDebugLines::panelDebugToggle();
    ASSERT_TRUE(static_cast<bool>(toggle));
    // The flag is static and shared by all panels, so its value is remembered and the second
    // toggle brings it back for the tests that follow.
    const bool before = XPanel::atomicFlagDrawDebugRect;
    // The hook returns the new state, not the old one.
    EXPECT_EQ(toggle(), !before);
    EXPECT_EQ(static_cast<bool>(XPanel::atomicFlagDrawDebugRect), !before);
    EXPECT_EQ(XPanel::colFrameDebug, QColor(Qt::black));
    toggle();
    EXPECT_EQ(static_cast<bool>(XPanel::atomicFlagDrawDebugRect), before);
    delete window;
}
