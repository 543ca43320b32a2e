/*
 * Tests the history list model directly and the history dialog through its blocking edit_history
 * call. A dialog test first queues steps on a ModalDriver and then makes the call; the steps run
 * while the dialog is open, find widgets by object name and end with OK or Cancel. The call hands
 * back a pair: the entries, and a flag that tells OK from Cancel. Expectations inside the steps
 * cover the selection, those after the call cover the result.
 */
#include "gui/dia/DiaHistory.h"
#include "gui/dia/ListModelHistory.h"
#include "gui/dia/ListViewTools.h"

#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace troskar;

namespace {

// A failed ASSERT leaves only this helper, so the calling step still runs its remaining clicks
// after the failure is recorded.
void click(QWidget* dialog, const char* name)
{
    auto* b = ModalDriver::child<QPushButton>(dialog, name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

QListView* listOf(QWidget* dialog)
{
    return ModalDriver::child<QListView>(dialog, "listHistory");
}

} // namespace

TEST(ListModelHistory, RowsAndRanges)
{
    ListModelHistory model({"a", "b", "c"});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("b"));
    EXPECT_TRUE(model.data(model.index(0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(0), Qt::ToolTipRole).isValid());
    // Row 3 is one past the end of the three entries and reads as an empty string.
    EXPECT_EQ(model.hist_at(3), QString());
    // Writing to row -1, swapping with row 3 and swapping a row with itself must all leave the
    // entries as they were.
    model.set_hist_at(-1, QStringLiteral("x"));
    model.swap(0, 3);
    model.swap(1, 1);
    EXPECT_EQ(model.entries(), (QStringList{"a", "b", "c"}));
    // Swapping the ends turns a, b, c into c, b, a; the write then replaces only the middle entry.
    model.swap(0, 2);
    model.set_hist_at(1, QStringLiteral("B"));
    EXPECT_EQ(model.entries(), (QStringList{"c", "B", "a"}));
}

TEST(DiaHistory, MovesDeletesAndAccepts)
{
    ModalDriver driver;
    driver.then([](QWidget* w) {
        QListView* list = listOf(w);
        ASSERT_NE(list, nullptr);
        // nothing selected: moving does nothing
        click(w, "btUp");
        ListViewTools::selectRow(list, 0);
        click(w, "btUp"); // first row up: nothing
        EXPECT_EQ(ListViewTools::selectedRow(list), 0);
        // The entries are now two, one, three, four, and the selection follows the moved entry to
        // row 1.
        click(w, "btDown");
        EXPECT_EQ(ListViewTools::selectedRow(list), 1);
        ListViewTools::selectRow(list, 3);
        click(w, "btDown");   // last row down: nothing
        click(w, "btDelete"); // the last row: the one above is selected
        EXPECT_EQ(ListViewTools::selectedRow(list), 2);
        ListViewTools::selectRow(list, 0);
        // Before this click the list is two, one, three; deleting row 0 leaves one, three, which
        // is the result expected below.
        click(w, "btDelete"); // another row: the selection stays on the row that moved up
        EXPECT_EQ(ListViewTools::selectedRow(list), 0);
        click(w, "btOK");
    });
    const auto result = DiaHistory::edit_history(nullptr, {"one", "two", "three", "four"});
    EXPECT_TRUE(result.second);
    EXPECT_EQ(result.first, (QStringList{"one", "three"}));
    // Without this count a dialog that never opened would skip the expectations inside the step
    // unnoticed.
    EXPECT_EQ(driver.handled(), 1);
}

TEST(DiaHistory, CancelGivesNothing)
{
    ModalDriver driver;
    driver.then([](QWidget* w) {
        ListViewTools::selectRow(listOf(w), 0);
        click(w, "btDelete");
        click(w, "btCancel");
    });
    const auto result = DiaHistory::edit_history(nullptr, {"one", "two"});
    EXPECT_FALSE(result.second);
    // A cancelled call gives an empty list, not the entries passed in, so a caller has to look at
    // the flag before using the list.
    EXPECT_TRUE(result.first.isEmpty());

    ModalDriver empty;
    empty.then([](QWidget* w) { click(w, "btOK"); });
    const auto none = DiaHistory::edit_history(nullptr, {});
    // OK on an empty history gives the same empty list as Cancel; only the flag tells the two
    // apart.
    EXPECT_TRUE(none.second);
    EXPECT_TRUE(none.first.isEmpty());
}

TEST(DiaHistory, EditItemAndDeleteAll)
{
    struct Row
    {
        const char* name;
        QString typed; // empty: the input is cancelled
        QStringList expected;
    } rows[] = {{"edited", QStringLiteral("TWO"), {"one", "TWO"}},
                {"same text", QStringLiteral("two"), {"one", "two"}},
                {"cancelled", QString(), {"one", "two"}}};
    for (const Row& r : rows) {
        ModalDriver driver;
        const QString typed = r.typed;
        driver
            .then([](QWidget* w) {
                ListViewTools::selectRow(listOf(w), 1);
                // The edit button opens a second modal dialog, so a direct click would not return
                // until that one closed. The delayed click lets this step end and the next step
                // take the input dialog.
                ModalDriver::clickLater(ModalDriver::child<QPushButton>(w, "btEdit"));
            })
            .then([typed](QWidget* w) {
                auto* input = qobject_cast<QInputDialog*>(w);
                ASSERT_NE(input, nullptr);
                EXPECT_EQ(input->textValue(), QStringLiteral("two"));
                if (typed.isEmpty()) {
                    input->reject();
                } else {
                    input->setTextValue(typed);
                    input->accept();
                }
            })
            .then([](QWidget* w) { click(w, "btOK"); });
        const auto result = DiaHistory::edit_history(nullptr, {"one", "two"});
        EXPECT_TRUE(result.second) << r.name;
        EXPECT_EQ(result.first, r.expected) << r.name;
    }

    for (bool yes : {false, true}) {
        ModalDriver driver;
        // Delete all asks first, so this click is delayed too; No must keep both entries and Yes
        // must empty the list.
        driver.then([](QWidget* w) { ModalDriver::clickLater(ModalDriver::child<QPushButton>(w, "btDeleteAll")); })
            .then(ModalDriver::press(yes ? QMessageBox::Yes : QMessageBox::No))
            .then([](QWidget* w) { click(w, "btOK"); });
        const auto result = DiaHistory::edit_history(nullptr, {"one", "two"});
        EXPECT_EQ(result.first, yes ? QStringList() : (QStringList{"one", "two"}));
    }
}
