// Rows placed by arithmetic: positions, hit tests and scrolling of a view with uniform rows,
// also over more rows than a pixel offset can count.
#include <orv/lumex/XUniformRowView.h>
#include <orv/lumex/XStringListModel.h>

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

// n rows "row <i>", made up on demand
class CountedModel : public orv::XStringListModel
{
public:
    explicit CountedModel(int n) : count(n) {}
    // The list is flat: a valid parent means a row is being asked for children, and it has none.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count; }
    QString stringAtRow(int row) const override { return QStringLiteral("row %1").arg(row); }
    unsigned int longestLine() const override { return 20; }
    void setCount(int n)
    {
        // The count changes between begin and end, so a view attached to the model learns that its
        // old indexes and row count no longer hold.
        beginResetModel();
        count = n;
        endResetModel();
    }
    int count;
};

class RowViewFixture : public ::testing::Test
{
protected:
    // Returns void because the ASSERT macros leave by a plain return. Showing the window and
    // running the event loop lets the layout settle before a test reads the row height or the
    // scroll range.
    void show(int rows)
    {
        model.reset(new CountedModel(rows));
        view.setModelStringList(model.get(), false);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        ASSERT_GT(view.rowHeight(), 1);
    }
    QModelIndex at(int row) { return model->index(row, 0); }

    // Declared before the view and so destroyed after it: the view never outlives the model it
    // points to.
    std::unique_ptr<CountedModel> model;
    orv::XUniformRowView view;
};

TEST_F(RowViewFixture, RowsAndPointsMapBothWays)
{
    show(1000);
    const int h = view.rowHeight();
    view.scrollTo(at(500), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(view.topRow(), 500);
    struct Case
    {
        int row;
        // Counted from the top row 500, so row 503 starts at 3 * h, and row 499, just out of
        // sight, still gets a rectangle at -h.
        int y; // top of the row in the viewport
    } cases[] = {{500, 0}, {501, h}, {503, 3 * h}, {499, -h}};
    for (const Case& c : cases) {
        const QRect r = view.visualRect(at(c.row));
        EXPECT_EQ(r.top(), c.y) << c.row;
        EXPECT_EQ(r.height(), h) << c.row;
        if (c.y >= 0) {
            EXPECT_EQ(view.indexAt(QPoint(5, c.y)).row(), c.row) << c.row;
            // The last pixel line of a row still belongs to it; one further down would be the next
            // row.
            EXPECT_EQ(view.indexAt(QPoint(5, c.y + h - 1)).row(), c.row) << c.row;
        }
    }
    EXPECT_FALSE(view.indexAt(QPoint(5, -1)).isValid());
}

TEST_F(RowViewFixture, ScrollHintsPlaceTheRow)
{
    show(1000);
    // Worked with 10 visible rows: row 700 at the bottom needs top row 691, since 691 to 700 are
    // ten rows; centred it needs 695; and row 999 at the top stops at 990.
    const int visible = view.visibleRows();
    ASSERT_GT(visible, 2);
    struct Case
    {
        int startTop;
        int row;
        QAbstractItemView::ScrollHint hint;
        int top;
    } cases[] = {
        {0, 5, QAbstractItemView::EnsureVisible, 0},                   // already in sight
        {0, visible, QAbstractItemView::EnsureVisible, 1},             // one below: one step
        {500, 100, QAbstractItemView::EnsureVisible, 100},             // above: at the top
        {0, 700, QAbstractItemView::EnsureVisible, 700 - visible + 1}, // below: at the bottom
        {0, 700, QAbstractItemView::PositionAtTop, 700},
        {0, 700, QAbstractItemView::PositionAtBottom, 700 - visible + 1},
        {0, 700, QAbstractItemView::PositionAtCenter, 700 - visible / 2},
        {0, 999, QAbstractItemView::PositionAtTop, 1000 - visible}, // the last page stays full
        {500, 0, QAbstractItemView::PositionAtBottom, 0},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, because EnsureVisible depends on where the view stands.
        view.verticalScrollBar()->setValue(c.startTop);
        view.scrollTo(at(c.row), c.hint);
        EXPECT_EQ(view.topRow(), c.top) << "row " << c.row << " hint " << c.hint;
        const QRect r = view.visualRect(at(c.row));
        EXPECT_GE(r.top(), 0) << c.row;
        EXPECT_LE(r.bottom(), view.viewport()->height()) << c.row;
    }
}

TEST_F(RowViewFixture, RowsPastTheEndAndEmptyModels)
{
    show(3);
    EXPECT_EQ(view.indexAt(QPoint(5, 2 * view.rowHeight())).row(), 2);
    // Rows 0 to 2 end at 3 * h - 1, so this is the first point below the last row.
    EXPECT_FALSE(view.indexAt(QPoint(5, 3 * view.rowHeight())).isValid());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    model->setCount(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.indexAt(QPoint(5, 5)).isValid());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// A reset to more rows is scrolled to at once, before the view had a turn of the event loop.
TEST_F(RowViewFixture, ScrollRightAfterAResetReachesTheNewRows)
{
    show(10);
    model->setCount(5000);
    // No events are processed after the reset, so a range still sized for ten rows would clamp
    // this scroll near the start.
    view.scrollTo(at(4000), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(view.topRow(), 4000);
    EXPECT_EQ(view.indexAt(QPoint(5, 1)).row(), 4000);
}

// More rows than int pixel offsets can hold at this row height.
TEST_F(RowViewFixture, HugeRowCountsStayInRange)
{
    show(INT_MAX - 1);
    // Row numbers start at 0, so INT_MAX - 1 rows end at INT_MAX - 2.
    const int last = INT_MAX - 2;
    view.scrollTo(at(last), QAbstractItemView::EnsureVisible);
    const QRect r = view.visualRect(at(last));
    EXPECT_GE(r.top(), 0);
    EXPECT_LE(r.bottom(), view.viewport()->height());
    EXPECT_EQ(view.indexAt(r.center()).row(), last);
    // The true offset does not fit an int, so only a far negative top is required; a wrapped
    // product could land in sight or below.
    EXPECT_LT(view.visualRect(at(0)).top(), -1000000);
    // the keys move by rows and pages from the current row
    view.setCurrentIndex(at(last));
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // Home goes to row 0 and PageDown adds one page, so the current row equals the page size.
    EXPECT_EQ(view.currentIndex().row(), view.visibleRows());
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.currentIndex().row(), last);
}

// Records the rows it is asked to paint.
class RecordingDelegate : public QStyledItemDelegate
{
public:
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        painted.push_back(i.row());
        QStyledItemDelegate::paint(p, o, i);
    }
    // Mutable because paint() is const.
    mutable std::vector<int> painted;
};

TEST_F(RowViewFixture, PaintsOnlyTheRowsInSight)
{
    show(100000);
    auto& delegate = *new RecordingDelegate;
    // setItemDelegate() takes no ownership; as a child of the view the delegate is deleted with
    // it.
    delegate.setParent(&view);
    view.setItemDelegate(&delegate);
    view.scrollTo(at(50000), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    // Drops rows recorded by earlier paints, so that only those of the grab below count.
    delegate.painted.clear();
    EXPECT_FALSE(view.viewport()->grab().isNull());
    ASSERT_FALSE(delegate.painted.empty());
    const auto range = std::minmax_element(delegate.painted.begin(), delegate.painted.end());
    EXPECT_EQ(*range.first, 50000);
    EXPECT_LE(*range.second, 50000 + view.visibleRows());
    // With 10 visible rows the last one painted is 50009, or 50010 when a partly visible row
    // follows.
    EXPECT_GE(*range.second, 50000 + view.visibleRows() - 1);
    EXPECT_EQ(view.indexAt(QPoint(5, 1)).data(Qt::DisplayRole).toString(), QStringLiteral("row 50000"));
}

} // namespace
