/*
 * Checks XPanelGrid, a panel over a QGridLayout, in its two modes. Built by default it holds a
 * single widget that can be replaced or removed; built with false it takes several widgets in
 * chosen cells. Results are read back from the layout and from the widgets' parents, and a second
 * widget in single mode has to end the process.
 */
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <orv/lumex/XPanelGrid.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <memory>

using namespace orv;

namespace {

class HintBox : public QWidget
{
public:
    // A fixed hint gives the centred case a known size to compare with.
    explicit HintBox(QSize h = QSize(40, 20)) : hint(h) {}
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};

struct Cell
{
    int row;
    int column;
};

TEST(GridPanel, PlacesWidgetsInTheirCells)
{
    XPanelGrid grid(false);
    // Rows and columns count from 0, so the highest row 3 and the highest column 2 give 4 rows and
    // 3 columns.
    const Cell cells[] = {{0, 0}, {0, 2}, {1, 1}, {3, 0}, {2, 2}};
    std::vector<QWidget*> added;
    for (const Cell& c : cells)
        added.push_back(grid.addWidget(new QLabel(), c.row, c.column, true));
    auto* layout = qobject_cast<QGridLayout*>(grid.panelLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rowCount(), 4);
    EXPECT_EQ(layout->columnCount(), 3);
    for (size_t i = 0; i < added.size(); i++) {
        QLayoutItem* item = layout->itemAtPosition(cells[i].row, cells[i].column);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->widget(), added[i]) << i;
        EXPECT_EQ(added[i]->parentWidget(), &grid);
        EXPECT_TRUE(XPanel::isGrowable(added[i]));
    }
    EXPECT_EQ(layout->itemAtPosition(1, 0), nullptr);
    EXPECT_EQ(grid.widgetOne(), added[0]);
    EXPECT_EQ(grid.toString(), QStringLiteral("XPanelGrid"));
}

TEST(GridPanel, GrowableFillsTheCellOtherwiseCentredWithItsHint)
{
    struct Row
    {
        bool growable;
    };
    for (const Row r : {Row{true}, Row{false}}) {
        XPanelGrid grid;
        auto* w = new HintBox(QSize(40, 20));
        grid.addWidget(w, 0, 0, r.growable);
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
        // With a single cell, the contents rectangle of the layout is that cell.
        const QRect cell = grid.panelLayout()->contentsRect();
        if (r.growable) {
            EXPECT_EQ(w->geometry(), cell);
        } else {
            EXPECT_EQ(w->size(), QSize(40, 20));
            // Centres are whole pixels, so rounding can shift each axis a little; 2 pixels in sum
            // are allowed.
            EXPECT_LE((w->geometry().center() - cell.center()).manhattanLength(), 2);
            EXPECT_FALSE(XPanel::isGrowable(w));
        }
    }
}

TEST(GridPanel, SingleWidgetIsSwappedAndTaken)
{
    XPanelGrid grid;
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_FALSE(grid.hasOneWidget());
    auto* first = grid.addWidget(new QLabel(QStringLiteral("1")), 0, 0, false);
    EXPECT_TRUE(grid.hasOneWidget());
    EXPECT_FALSE(grid.isEmpty());

    auto* second = new QLabel(QStringLiteral("2"));
    auto* third = new QLabel(QStringLiteral("3"));
    EXPECT_EQ(grid.replaceWidgetOne(second), first);
    EXPECT_EQ(grid.replaceWidgetOne(third), second);
    EXPECT_EQ(grid.widgetOne(), third);
    EXPECT_TRUE(grid.hasOneWidget());
    EXPECT_TRUE(XPanel::isGrowable(third));
    // the replaced widgets stay children of the panel
    EXPECT_EQ(first->parentWidget(), &grid);
    EXPECT_EQ(second->parentWidget(), &grid);

    EXPECT_EQ(grid.removeWidgetOne(), third);
    // All three labels are still child widgets at this point, so being a child alone does not
    // count as content.
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(third->parentWidget(), &grid);
    // an empty frame takes a widget again
    grid.addWidget(new QLabel(), 0, 0, true);
    EXPECT_TRUE(grid.hasOneWidget());
}

TEST(GridPanel, TwoWidgetsAreNeitherOneNorEmptyAndSaySo)
{
    LogCapture log;
    XPanelGrid grid(false);
    grid.addWidget(new QLabel(), 0, 0, false);
    grid.addWidget(new QLabel(), 0, 1, false);
    EXPECT_FALSE(grid.isEmpty());
    EXPECT_FALSE(grid.hasOneWidget());
    const auto lines = log.lines();
    int errors = 0;
    for (const auto& l : lines)
        errors += l.text == QStringLiteral("XPanelGrid::hasOneWidget, countChildren:2") ? 1 : 0;
    // The test calls isEmpty once and hasOneWidget once, and exactly two such lines are expected.
    EXPECT_EQ(errors, 2);
}

// The two widgets go to different cells, so it is their number and not a clash of cells that ends
// the program. EXPECT_EXIT runs the block in a child process and expects exit code 1 from it.
TEST(GridPanelDeath, SecondWidgetInSingleModeEndsTheProgram)
{
    EXPECT_EXIT(
        {
            XPanelGrid grid;
            grid.addWidget(new QLabel(), 0, 0, true);
            grid.addWidget(new QLabel(), 1, 0, true);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
