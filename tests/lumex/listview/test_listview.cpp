/*
 * Checks the list widgets end to end: a view is filled from a model, gets synthetic keys, wheel
 * steps or drops, and is then read back through its selection, scroll bar, delegate and listeners.
 * ListFixture shows a 200-row view before a test body runs; RulerFixture builds on it and attaches
 * a ruler to that same view, so view and ruler work from one model. Range errors and refused calls
 * are observed through captured log lines. The drop test needs no fixture and runs the same event
 * sequence over four kinds of list view.
 */
#include <orv/StringTools.h>
#include <orv/lumex/MaxLineLenDelegate.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XRuler.h>
#include <orv/lumex/XStringListView.h>
#include <orv/lumex/viewText/XTextView.h>

#include "common/LogCaptureScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QFontMetrics>
#include <QMimeData>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

using orv::XListView;
using orv::XRuler;

namespace {

// Counts from zero, so numbers(3) gives "row 0", "row 1", "row 2"; with n of 0 the loop does not
// run and the list is empty.
QStringList numbers(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows;
}

// Supplies just the row count and the longest line; data() is left to the base class, so the texts
// read in the test are those of XStringListModel.
class CountingModel : public orv::XStringListModel
{
public:
    explicit CountingModel(int n) : m_n(n) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_n; }
    unsigned int longestLine() const override { return 10; }

private:
    int m_n;
};

// QApplication delivers a drop only inside a drag its drag manager runs: the test calls the
// view's drop handler itself, as Qt's drag manager would.
class DropCaller : public XListView
{
public:
    // dropEvent is protected in Qt's widgets, and naming it through the derived class is what
    // makes it reachable here. The call through the member pointer is still virtual, so an
    // XTextView or XRuler passed as XListView runs its own override if it has one.
    static void drop(XListView* view, QDropEvent* e) { (view->*(&DropCaller::dropEvent))(e); }
};

class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setStringList(numbers(200));
        view.set_args(&model);
        // 200 rows cannot fit into 150 pixels, which gives the vertical bar a range; the scroll
        // tests depend on that.
        view.resize(200, 150);
        view.show();
        // A fatal failure here makes googletest skip the test body, so no test runs against a view
        // that never appeared on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Declared before the view, so it is destroyed after it: the view holds the address of this
    // model.
    QStringListModel model;
    XListView view;
};

TEST_F(ListFixture, SelectedRow)
{
    // Showing the view may already have given it a current row, so it is cleared first to reach
    // the "no row" answer of -1.
    view.selectionModel()->clearCurrentIndex();
    EXPECT_EQ(view.get_selected_row(), -1);
    view.select_row(199);
    EXPECT_EQ(view.get_selected_row(), 199);
    view.select_row(500); // out of range: nothing happens
    EXPECT_EQ(view.get_selected_row(), 199);
}

TEST_F(ListFixture, ScrollToRowOutOfRangeIsLogged)
{
    // Must exist before the calls below, or their messages would not be captured.
    LogCaptureScope log;
    view.scrollToRow(-1);
    // Rows run from 0 to 199, so 200 is the first one past the end. Like -1 it is logged and
    // leaves the bar at 0; 150 then shows that a valid row does scroll.
    view.scrollToRow(200);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    view.scrollToRow(150);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(log.has(QStringLiteral("XListView::scrollToRow, row:-1, model size:200")));
    EXPECT_TRUE(log.has(QStringLiteral("XListView::scrollToRow, row:200, model size:200")));
}

TEST_F(ListFixture, ConsumedKeyPressKeepsTheRow)
{
    view.select_row(5);
    view.setFocus();
    // Consumes the press but not the release, as isKeyDown() is false for the latter. A consumed
    // press never reaches the view's own key handling, so the row stays at 5. The returned id is
    // needed to remove the listener again.
    const unsigned int id = view.listenerKeyPress += [](const orv::XOrvKeyEvent& e) { e.setConsumed(e.isKeyDown()); };
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.get_selected_row(), 5);
    view.listenerKeyPress.remove(id);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.get_selected_row(), 6);

    int releases = 0;
    view.listenerKeyRelease += [&](const orv::XOrvKeyEvent&) { ++releases; };
    QTest::keyRelease(&view, Qt::Key_A);
    EXPECT_EQ(releases, 2);
}

TEST_F(ListFixture, ControlWheelFiresButDoesNotScroll)
{
    std::vector<bool> wheels;
    view.listenerWheel += [&](bool forward) { wheels.push_back(forward); };
    int scrolled = 0;
    view.listenerScrolled += [&] { ++scrolled; };
    // Sends one wheel step to the viewport, where a scroll area receives its wheel events. The
    // pixel delta stays null and the angle delta carries the step; a negative value scrolls down.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(10, 10), view.viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    };
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    wheel(-120, Qt::NoModifier);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    // Both steps had a delta of -120 and were reported as false, so Control suppresses the
    // scrolling but not the listener.
    EXPECT_EQ(wheels, (std::vector<bool>{false, false}));
    EXPECT_GE(scrolled, 1);
}

TEST_F(ListFixture, MaxLineLengthDelegate)
{
    view.setMaxLineLength(300);
    auto* first = dynamic_cast<orv::MaxLineLenDelegate*>(view.itemDelegate());
    ASSERT_NE(first, nullptr);
    // The second call must change the delegate already installed rather than replace it, hence the
    // comparison of pointers.
    view.setMaxLineLength(400);
    EXPECT_EQ(view.itemDelegate(), first);
    EXPECT_EQ(first->maxLineLen(), 400);
    EXPECT_EQ(first->sizeHint(QStyleOptionViewItem(), model.index(0, 0)).width(), 400);
    // With word wrap on, the fixed width of 400 no longer applies to the size hint.
    view.setWordWrap(true);
    EXPECT_NE(first->sizeHint(QStyleOptionViewItem(), model.index(0, 0)).width(), 400);
}

TEST(StringListView, ModelsAndWrap)
{
    orv::XStringListView view;
    QStringListModel other;
    // Installs a plain Qt model through the base class. It is not an XStringListModel, so
    // modelStringList() has to answer nullptr although a model is set.
    static_cast<QAbstractItemView&>(view).setModel(&other);
    EXPECT_EQ(view.modelStringList(), nullptr);
    auto* counting = new CountingModel(3);
    // The flag decides whether the previous model is deleted. It must be false here, because that
    // model is a local variable of this test.
    view.setModelStringList(counting, false);
    EXPECT_EQ(view.modelStringList(), counting);
    EXPECT_EQ(counting->data(counting->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("some string:1"));
    EXPECT_FALSE(counting->data(counting->index(1, 0), Qt::EditRole).isValid());
    view.setModelStringList(new CountingModel(4), true); // deletes the counting model
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_FALSE(view.isItemsWrap());
    // Wrapping and uniform item sizes exclude each other: wrapped rows can differ in height, so
    // switching one on switches the other off.
    EXPECT_TRUE(view.uniformItemSizes());
    view.setItemsWrap(true);
    EXPECT_TRUE(view.isItemsWrap());
    EXPECT_FALSE(view.uniformItemSizes());
    // Removes the four-row model and deletes it; the test kept no pointer to it.
    view.setModelStringList(nullptr, true);
}

class RulerFixture : public ListFixture
{
protected:
    void SetUp() override
    {
        // googletest calls just the most derived SetUp, so the view has to be prepared explicitly
        // before the ruler can follow it.
        ListFixture::SetUp();
        ruler.setListView(&view);
    }
    // Replaces the rows of the model that view and ruler share, then has the ruler recompute its
    // width, which is read back as the maximum width. Some tests call it merely to set the number
    // of rows.
    int widthFor(int rows)
    {
        model.setStringList(numbers(rows));
        ruler.checkWidth();
        return ruler.maximumWidth();
    }
    XRuler ruler;
};

TEST_F(RulerFixture, WidthFitsTheLargestNumber)
{
    const QFontMetrics fm(ruler.font());
    // The width is measured for the row count plus one, with 10 pixels added: 999 rows need room
    // for "1.000", and 9 rows for "10". Going from 999 to 9 also shows that the ruler shrinks
    // again.
    EXPECT_EQ(widthFor(999), fm.horizontalAdvance(QStringLiteral("1.000")) + 10);
    EXPECT_EQ(widthFor(9), fm.horizontalAdvance(QStringLiteral("10")) + 10);
    EXPECT_EQ(ruler.rowCount(), 9);
}

TEST_F(RulerFixture, RowTextsAndRoles)
{
    widthFor(1300);
    auto* m = ruler.model();
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    // Row indexes start at 0 and the shown numbers at 1, with a dot between thousands: index 1233
    // reads "1.234".
    EXPECT_EQ(m->data(m->index(1233, 0), Qt::DisplayRole).toString(), QStringLiteral("1.234"));
    EXPECT_EQ(m->data(m->index(5, 0), Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight));
    EXPECT_EQ(m->data(m->index(5, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    // The creator gets the zero-based index, so row 7 becomes "<7>" and not "<8>". It replaces the
    // text alone; the alignment stays, and row 5000 of 1300 still yields no value.
    ruler.set_row_count_creator([](int row) { return QVariant(QStringLiteral("<%1>").arg(row)); });
    EXPECT_EQ(m->data(m->index(7, 0), Qt::DisplayRole).toString(), QStringLiteral("<7>"));
    EXPECT_EQ(m->data(m->index(5, 0), Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight));
    EXPECT_FALSE(m->data(m->index(5000, 0), Qt::DisplayRole).isValid());
}

TEST_F(RulerFixture, FollowsTheScrollOfTheView)
{
    widthFor(200);
    // Same height as the view, so that equal bar values can stand for the same rows in both.
    ruler.resize(60, 150);
    ruler.show();
    view.verticalScrollBar()->setValue(40);
    EXPECT_EQ(ruler.verticalScrollBar()->value(), 40);
    view.scrollToRow(190);
    EXPECT_EQ(ruler.verticalScrollBar()->value(), view.verticalScrollBar()->value());
    // the wheel over the ruler does nothing
    QWheelEvent e(QPointF(10, 10), ruler.viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The bar is well below the top by now, so an upward step would have room to move it if the
    // ruler reacted.
    const int before = ruler.verticalScrollBar()->value();
    QApplication::sendEvent(ruler.viewport(), &e);
    EXPECT_EQ(ruler.verticalScrollBar()->value(), before);
}

TEST_F(RulerFixture, SecondFollowedViewIsRefused)
{
    XListView other;
    LogCaptureScope log;
    ruler.setListView(&other);
    EXPECT_EQ(ruler.listView(), &view);
    EXPECT_TRUE(log.has(QStringLiteral("XRuler::setListView, listView != nullptr, ALREADY SET !")));
}

// Qt hands drags to a list view's viewport; every list view takes dropped files through its four lists.
TEST(ListViewDrop, FilesDroppedOnEveryListViewFireTheFourListsInOrder)
{
    // Neither file is created in the directory: the drop works on the paths in the URLs, not on
    // what exists on disk.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XListView>()> make;
    };
    const Case cases[] = {
        {"XListView", []() -> std::unique_ptr<XListView> { return std::make_unique<XListView>(); }},
        {"XStringListView", []() -> std::unique_ptr<XListView> { return std::make_unique<orv::XStringListView>(); }},
        {"XRuler", []() -> std::unique_ptr<XListView> { return std::make_unique<XRuler>(); }},
        {"XTextView",
         []() -> std::unique_ptr<XListView> {
             auto text = std::make_unique<orv::viewText::XTextView>();
             text->setText(QStringLiteral("kept"), true);
             return text;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<XListView> view = c.make();
        QWidget* port = view->viewport();
        EXPECT_TRUE(port->acceptDrops());

        QStringList order;
        QString first;
        std::vector<QString> all;
        QFileInfo firstInfo;
        std::vector<QFileInfo> infos;
        // The four listeners note their names in one list, so a single comparison later proves
        // which of them fired, how often and in what order.
        view->listenerFile += [&](const QString& f) {
            order << "file";
            first = f;
        };
        view->listenerFiles += [&](const std::vector<QString>& f) {
            order << "files";
            all = f;
        };
        view->listenerFileInfo += [&](const QFileInfo& f) {
            order << "info";
            firstInfo = f;
        };
        view->listenerFileInfos += [&](const std::vector<QFileInfo>& f) {
            order << "infos";
            infos = f;
        };

        QMimeData mime;
        // The web address comes first on purpose: it is no local file, so the first file reported
        // must still be a, and the full list must hold just a and b.
        mime.setUrls({QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        EXPECT_TRUE(move.isAccepted());
        QDragLeaveEvent leave;
        // Qt events start out accepted; ignoring this one first means that the check below proves
        // the view accepted it.
        leave.ignore();
        QApplication::sendEvent(port, &leave);
        EXPECT_TRUE(leave.isAccepted());
        // Entering, moving and leaving must stay silent; the listeners wait for the drop itself.
        EXPECT_TRUE(order.isEmpty());

        QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        DropCaller::drop(view.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(order, (QStringList{"file", "files", "info", "infos"}));
        EXPECT_EQ(first, a);
        EXPECT_EQ(all, (std::vector<QString>{a, b}));
        EXPECT_EQ(firstInfo.absoluteFilePath(), a);
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos[1].absoluteFilePath(), b);

        // plain text is not a file: refused, and no list fires
        order.clear();
        QMimeData text;
        text.setText(QStringLiteral("pasted"));
        QDropEvent textDrop(QPointF(6, 6), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        DropCaller::drop(view.get(), &textDrop);
        EXPECT_FALSE(textDrop.isAccepted());
        EXPECT_TRUE(order.isEmpty());
        // The text view was given "kept" when it was made, so an unchanged string shows that the
        // refused text was not inserted either.
        if (auto* textView = dynamic_cast<orv::viewText::XTextView*>(view.get())) {
            EXPECT_EQ(textView->get_string(), QStringLiteral("kept"));
        }
    }
}

} // namespace
