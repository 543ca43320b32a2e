#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/XPanel.h>
#include <orv/lumex/XScrollArea.h>
#include <orv/lumex/XScrollPanelVertical.h>
#include <orv/lumex/XVScrollPanel.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <memory>

using namespace orv;

namespace {

// a row of a fixed height
QLabel* makeRow(int i)
{
    auto* row = new QLabel(QStringLiteral("row %1").arg(i));
    row->setFixedHeight(50);
    return row;
}

// the events delivered during that time; used only to show that nothing more arrives
void deliverFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// a scroll panel of 200 x 300 pixels with rows of 50 pixels, no spacing
class ScrollPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<XVScrollPanel>(nullptr);
        panel->panelChildren()->setMargins(0, 0, 0, 0);
        panel->panelChildren()->setSpacing(0);
        panel->set_no_frame_scroll_area();
        panel->resize(200, 300);
        // the report of the first resize (at show) arrives before a test counts its own
        int shownReports = 0;
        const unsigned int id = panel->listenerViewChanged.add([&]() { ++shownReports; });
        panel->show();
        ASSERT_TRUE(orvtest::processUntil([&]() { return shownReports != 0; }));
        panel->listenerViewChanged.remove(id);
    }
    void addRows(int n)
    {
        for (int i = 0; i < n; i++)
            panel->panelChildren()->add(makeRow(count++), false);
    }
    QScrollBar* bar() const { return panel->scrollArea()->verticalScrollBar(); }
    // waits for the layout to settle on a range
    bool rangeIs(int max)
    {
        return orvtest::processUntil([&]() { return bar()->maximum() == max; }, 5000);
    }

    std::unique_ptr<XVScrollPanel> panel;
    int count = 0;
};

TEST_F(ScrollPanel, RangeFollowsAddedAndRemovedRows)
{
    EXPECT_EQ(panel->toString(), QStringLiteral("XVScrollPanel"));
    const int viewport = panel->scrollArea()->viewport()->height();
    ASSERT_EQ(viewport, 300);
    struct Step
    {
        int add;  // rows added (negative: removed from the end)
        int rows; // rows then
    };
    for (const Step s : {Step{4, 4}, Step{2, 6}, Step{14, 20}, Step{-5, 15}, Step{-9, 6}, Step{-6, 0}}) {
        if (s.add > 0) {
            addRows(s.add);
        } else {
            for (int i = 0; i < -s.add; i++)
                panel->panelChildren()->removeLast(true);
        }
        EXPECT_EQ(panel->panelChildren()->countChildren(), s.rows);
        EXPECT_TRUE(rangeIs(std::max(0, s.rows * 50 - viewport))) << s.rows << " rows: " << bar()->maximum();
    }
}

TEST_F(ScrollPanel, VisibleComponentsAreTheRowsInTheViewport)
{
    addRows(20);
    ASSERT_TRUE(rangeIs(20 * 50 - 300));
    auto rowsVisible = [&]() {
        std::vector<int> out;
        for (QWidget* w : panel->get_visible_components()) {
            if (auto* l = qobject_cast<QLabel*>(w))
                out.push_back(l->text().mid(4).toInt());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(rowsVisible(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    bar()->setValue(bar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(rowsVisible(), (std::vector<int>{14, 15, 16, 17, 18, 19}));
    bar()->setValue(125);
    QApplication::processEvents();
    EXPECT_EQ(rowsVisible(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ScrollPanel, LastElementRequestScrollsToTheEndOnce)
{
    panel->setLastElementVisible();
    addRows(20);
    ASSERT_TRUE(rangeIs(700));
    EXPECT_EQ(bar()->value(), 700);
    // a later range change does not move the bar
    addRows(4);
    ASSERT_TRUE(rangeIs(900));
    EXPECT_EQ(bar()->value(), 700);
}

TEST_F(ScrollPanel, BothRequestsEndAtTheStart)
{
    addRows(10);
    ASSERT_TRUE(rangeIs(200));
    bar()->setValue(150);
    panel->setLastElementVisible();
    panel->setFirstElementVisible();
    addRows(2);
    ASSERT_TRUE(rangeIs(300));
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(ScrollPanel, ViewChangesAfterScrollsAndResizes)
{
    addRows(20);
    ASSERT_TRUE(rangeIs(700));
    int changed = 0;
    panel->listenerViewChanged += [&]() { ++changed; };
    // without an interval every scroll step reports
    for (int v : {10, 20, 30})
        bar()->setValue(v);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(panel->betweenEvents(), 0u);

    // a resize reports later, once
    changed = 0;
    panel->resize(220, 320);
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(orvtest::processUntil([&]() { return changed != 0; }));
    EXPECT_EQ(changed, 1);
}

TEST_F(ScrollPanel, PendingResizeReportDiesWithThePanel)
{
    int changed = 0;
    panel->listenerViewChanged += [&]() { ++changed; };
    // told at once, with no event loop before the delete: the report is still pending then, however
    // long a busy machine holds this thread (a loop could run the 50 ms timer already)
    QResizeEvent resized(QSize(250, 250), panel->size());
    QCoreApplication::sendEvent(panel.get(), &resized);
    panel.reset();
    deliverFor(150);
    EXPECT_EQ(changed, 0);
}

TEST(ScrollArea, IntervalGathersABurstIntoOneReport)
{
    XScrollArea area(nullptr);
    auto* content = new QWidget();
    content->setFixedSize(100, 2000);
    area.setWidget(content);
    area.resize(120, 200);
    area.show();
    QApplication::processEvents();
    int reports = 0;
    area.listenerScroll += [&]() { ++reports; };
    area.setBetweenEvents(100);
    EXPECT_EQ(area.betweenEvents(), 100u);

    // nothing scrolled: no report
    deliverFor(250);
    EXPECT_EQ(reports, 0);
    // twenty steps at once: one report at the next tick
    for (int i = 1; i <= 20; i++)
        area.verticalScrollBar()->setValue(i * 10);
    EXPECT_EQ(reports, 0);
    ASSERT_TRUE(orvtest::processUntil([&]() { return reports == 1; }, 5000));
    deliverFor(250);
    EXPECT_EQ(reports, 1);

    // back to no interval: each step reports at once
    area.setBetweenEvents(0);
    for (int i = 1; i <= 5; i++)
        area.verticalScrollBar()->setValue(500 + i * 10);
    EXPECT_EQ(reports, 6);
}

TEST(ScrollPanelVertical, PanelKeepsTheSizeOfItsContents)
{
    XScrollPanelVertical area(nullptr);
    area.resize(200, 150);
    area.show();
    XPanel* panel = area.getPanel();
    EXPECT_EQ(area.widget(), panel);
    EXPECT_EQ(area.toString(), QStringLiteral("XScrollPanelVertical"));
    // nothing to show: nothing moves
    area.ensureLastWidgetIsVisible();
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);

    for (int n = 1; n <= 8; n++) {
        panel->add(makeRow(n), false);
        EXPECT_EQ(panel->size(), panel->sizeOfVerticalContents()) << n;
        EXPECT_EQ(panel->minimumSize(), panel->maximumSize()) << n;
    }
    const QSize eight = panel->size();
    panel->removeLast(true);
    EXPECT_EQ(panel->size(), panel->sizeOfVerticalContents());
    EXPECT_LT(panel->height(), eight.height());

    QApplication::processEvents();
    area.ensureLastWidgetIsVisible();
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
}

} // namespace
