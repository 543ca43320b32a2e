/*
 * Drives the table views with real mouse and key events and checks which listeners fire and what
 * the header remembers. The fixture shows an XTableViewClassic over a small model and records each
 * reported header click together with the sorting active at that moment. Events need a shown
 * window and fixed section widths, which SetUp() provides before a test works out click positions.
 * The XTableWidget tests build their own tables and cover header texts, sort arrows and cell
 * clicks.
 */
#include <gtest/gtest.h>

#include <orv/lumex/table/XHeaderView.h>
#include <orv/lumex/table/XTableViewClassic.h>
#include <orv/lumex/table/XTableWidget.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <vector>

using namespace orv;
using Sorting = XHeaderView::SORT::Sorting;

namespace {

// A shown table of three columns: "Name" and "Size" sortable, "Path" not.
class HeaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cell texts give row and column, such as "2/1".
        model.setColumnCount(3);
        model.setRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QString("%1/%2").arg(r).arg(c)));
        table.setModel(&model);
        table.set_args(true, GROWABLE);
        table.setHeaderLabelsExt({{"Name", true}, {"Size", true}, {"Path", false}});
        // Registered before any listener a test adds, so it records the sorting before such a
        // listener can change it.
        table.listenerHeaderClicked += [this](int c) {
            clicked.push_back(c);
            sortings.push_back(table.header()->activeColumn().sorting);
        };
        // Sections exist only once the model is set. With a width of 120 each, section 1 covers x
        // = 120 to 239, and the tests count on that.
        for (int c = 0; c < 3; ++c)
            table.horizontalHeader()->resizeSection(c, 120);
        table.resize(500, 300);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        // repaint() draws at once, so the tests do not depend on when the first paint event
        // arrives.
        table.header()->viewport()->repaint();
    }

    // Middle of the part of a section that reacts to clicks, clear of the border zones on both
    // sides.
    QPoint textCentre(int section) { return table.header()->textRect(section).center(); }
    void click(QPoint pos) { QTest::mouseClick(table.header()->viewport(), Qt::LeftButton, Qt::NoModifier, pos); }

    // Declared before the table so that it is destroyed after it; the view never outlives its
    // model.
    QStandardItemModel model;
    XTableViewClassic table;
    std::vector<int> clicked;
    // the active sorting as the listeners see it
    std::vector<Sorting> sortings;
};

} // namespace

TEST_F(HeaderFixture, SortableSectionClickFires)
{
    ASSERT_FALSE(table.header()->textRect(1).isEmpty());
    // A border zone of 10 pixels is left out on each side: section 1 starts at 120, so the text
    // area starts at 130 and is 120 - 20 = 100 wide.
    EXPECT_EQ(table.header()->textRect(1), QRect(120 + 10, 0, 100, table.header()->height()));
    click(textCentre(1));
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(table.header()->activeColumn().column, 1);
}

TEST_F(HeaderFixture, NonSortableSectionOrBorderOrMovedPressFiresNothing)
{
    // Start from a state other than the default, so that a click wrongly accepted would show as a
    // changed column or sorting.
    table.setSortColum(0, XHeaderView::SORT::DOWN);
    click(textCentre(2));                                 // not sortable
    // x = 124 is inside section 1 but left of its text area, which starts at 130.
    click(QPoint(120 + 4, table.header()->height() / 2)); // border zone of section 1
    QWidget* vp = table.header()->viewport();
    // Both sections are sortable, so only the move between press and release can be what stops the
    // click.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, textCentre(0));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, textCentre(1)); // press and release differ
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(table.header()->activeColumn().column, 0);
    EXPECT_EQ(table.header()->activeColumn().sorting, XHeaderView::SORT::DOWN);
}

TEST_F(HeaderFixture, SectionsRememberTheirOwnSorting)
{
    // the owner's usual reaction: toggle on each click of the active column
    table.listenerHeaderClicked += [this](int c) {
        // The next sorting is worked out before setSortColum() is called, because a refers to the
        // header's own state, which that call changes.
        XHeaderView::Column& a = table.header()->activeColumn();
        const Sorting next = a.sorting == XHeaderView::SORT::UP ? XHeaderView::SORT::DOWN : XHeaderView::SORT::UP;
        table.setSortColum(c, next);
    };
    // Column 0 starts with UP, which the fixture records; the listener above then turns it to
    // DOWN.
    click(textCentre(0));
    EXPECT_EQ(table.header()->sectionSorting(0), XHeaderView::SORT::DOWN);
    click(textCentre(1));
    EXPECT_EQ(table.header()->activeColumn().column, 1);
    // back to column 0: its last sorting (down) is active when the listeners run
    click(textCentre(0));
    EXPECT_EQ(sortings, (std::vector<Sorting>{XHeaderView::SORT::UP, XHeaderView::SORT::UP, XHeaderView::SORT::DOWN}));
    EXPECT_EQ(table.header()->activeColumn().sorting, XHeaderView::SORT::UP); // toggled by the owner
}

TEST_F(HeaderFixture, RowSelectionFiresForExactlyOneRow)
{
    std::vector<int> rows;
    table.listenerSelectedRow += [&](int r) { rows.push_back(r); };
    table.selectRow(2);
    EXPECT_EQ(rows, std::vector<int>{2});
    // In this mode row 3 is added to row 2. With two rows selected there is no single row to
    // report, so the listener stays silent.
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    table.selectRow(3);
    EXPECT_EQ(rows, std::vector<int>{2});

    // a second model keeps reporting
    QStandardItemModel other(5, 3);
    // Setting a model gives a Qt view a new selection model, so the table has to follow the new
    // one for the listener to fire again.
    table.setModel(&other);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.selectRow(4);
    EXPECT_EQ(rows, (std::vector<int>{2, 4}));
    // other is a local and dies before the table, so the fixture's model is put back first.
    table.setModel(&model);
}

TEST_F(HeaderFixture, DoubleClickNeverEdits)
{
    // Double click is switched on as an edit trigger on purpose: the table must hold it back even
    // then.
    table.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    int doubles = 0;
    table.listenerDoubleClicked += [&](const QModelIndex&) { ++doubles; };
    const QRect cell = table.visualRect(model.index(1, 1));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(doubles, 1);
    // An open editor is a visible line edit inside the viewport.
    auto editorShown = [this] {
        for (QLineEdit* e : table.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return true;
        return false;
    };
    EXPECT_FALSE(editorShown());
    // other triggers still edit
    table.setCurrentIndex(model.index(1, 1));
    // F2 is the edit key. That it opens an editor proves the cell can be edited, so the missing
    // editor above was due to the double click alone.
    QTest::keyClick(table.viewport(), Qt::Key_F2);
    EXPECT_TRUE(editorShown());
}

TEST(TableWidget, HeadersAndSortArrows)
{
    XTableWidget t;
    t.set_rows_columns(2, 3);
    // A column without a header item gives an empty text.
    EXPECT_EQ(t.getHeader(0), "");
    t.setHeader(0, "A");
    t.setHeader(1, "B");
    t.setHeader(2, "C");
    EXPECT_EQ(t.getHeader(1), "B");
    t.set_sort_column(1, true);
    EXPECT_TRUE(t.horizontalHeaderItem(0)->icon().isNull());
    EXPECT_FALSE(t.horizontalHeaderItem(1)->icon().isNull());
    // Column 7 does not exist in a table of three, so no column gets an arrow and the earlier one
    // is removed.
    t.set_sort_column(7, false);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(t.horizontalHeaderItem(c)->icon().isNull()) << c;
}

TEST(TableWidget, CellClicksOnlyOnItems)
{
    XTableWidget t;
    t.set_rows_columns(2, 2);
    // Only this cell gets an item; the other three stay empty.
    t.setItem(0, 0, new QTableWidgetItem("x"));
    t.resize(300, 200);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    std::vector<std::pair<int, int>> cells;
    int presses = 0;
    t.listenerCellClicked += [&](const XTableWidget::RowCol& rc) { cells.emplace_back(rc.row, rc.column); };
    t.listenerMousePressed += [&](const XMouseEvent&) { ++presses; };
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.visualItemRect(t.item(0, 0)).center());
    // The empty cell has no item to ask for its rectangle, so it is found through the model index.
    // Its click counts as a press but not as a cell click.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.visualRect(t.model()->index(1, 1)).center());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(presses, 2);
}
