/*
 * Runs the bookmark dialogs, which block in an event loop of their own, by queueing one action per
 * expected modal widget on a ModalDriver before the call that opens them. When the call returns,
 * the tests check its result, the tree Bookmarks holds in memory and the file read back into a
 * separate tree. The fixture resets tree and file to A, B and C, because both are static state
 * shared between tests. Inside an action, a button that closes the dialog is clicked directly,
 * while one that opens another dialog goes through clickLater.
 */
#include "gui/apps/Bookmarks.h"
#include "gui/apps/LoadNotice.h"
#include "gui/dia/BookmarkActions.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/ListModelBookmarks.h"
#include "gui/dia/ListViewTools.h"

#include <orv/lumex/XListView.h>

#include "ModalDriver.h"
#include "common/LogCapture.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

using namespace troskar;

namespace {

class BookmarkDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("trosk-bookmarks.bin"));
        Bookmarks::set_file(QFileInfo(path));
        // The tree still holds what an earlier test left, so it is emptied before the three
        // bookmarks are written into it.
        Bookmarks::get_tree().clear();
        Bookmarks::to_tree(Bookmarks::get_tree(), {{"A", "/a"}, {"B", "/b"}, {"C", "/c"}});
        ASSERT_TRUE(Bookmarks::save(Bookmarks::get_tree()));
        saved = orvtest::readFile(path);
    }

    // Static, so that the actions can call it without capturing the fixture. A missing button ends
    // this helper, not the action that called it.
    static void click(QWidget* w, const char* name)
    {
        auto* b = ModalDriver::child<QPushButton>(w, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    static QListView* listOf(QWidget* w) { return ModalDriver::child<QListView>(w, "listBookmarks"); }

    QTemporaryDir dir;
    QString path;
    QByteArray saved;
};

} // namespace

TEST(ListModelBookmarks, RowsAndRanges)
{
    ListModelBookmarks model({{"t1", "/p1"}, {"t2", "/p2"}});
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("t2"));
    // Row 2 is one past the end and gives an empty pair.
    EXPECT_EQ(model.bmark_at(2), BookmarkPair());
    // Writing to row 5, swapping a row with itself and swapping with row -1 leave the list as it
    // is.
    model.set_bmark_at(5, {"x", "/x"});
    model.swap(0, 0);
    model.swap(-1, 0);
    EXPECT_EQ(model.bookmarks(), (std::vector<BookmarkPair>{{"t1", "/p1"}, {"t2", "/p2"}}));
    model.swap(0, 1);
    EXPECT_EQ(model.bmark_at(0), BookmarkPair("t2", "/p2"));
}

TEST_F(BookmarkDialogs, EditorAcceptWritesTheStore)
{
    ModalDriver driver;
    // Five actions for three dialogs: list, title, list, title, list. The driver counts the list
    // dialog again each time a nested dialog has closed, because the last widget it handled was
    // then a different one.
    driver
        .then([](QWidget* w) {
            QListView* list = listOf(w);
            ASSERT_NE(list, nullptr);
            ListViewTools::selectRow(list, 0);
            // Row 0 cannot move up and stays selected. Down then gives B, A, C with A selected at
            // row 1.
            click(w, "btUp");
            EXPECT_EQ(ListViewTools::selectedRow(list), 0);
            click(w, "btDown");
            EXPECT_EQ(ListViewTools::selectedRow(list), 1);
            ListViewTools::selectRow(list, 2);
            // Deletes C, the last row, so the selection falls back to row 1 of B, A.
            click(w, "btDelete");
            EXPECT_EQ(ListViewTools::selectedRow(list), 1);
            ListViewTools::selectRow(list, 0);
            // Clicked directly, Edit would run the title dialog inside this action, and the
            // driver's poll would not return until that dialog closed.
            ModalDriver::clickLater(ModalDriver::child<QPushButton>(w, "btEdit"));
        })
        .then([](QWidget* w) {
            auto* edit = ModalDriver::child<QLineEdit>(w, "editName");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("B"));
            // Stored without the outer blanks, as "Bee".
            edit->setText(QStringLiteral("  Bee  "));
            click(w, "btOK");
        })
        .then([](QWidget* w) {
            ListViewTools::selectRow(listOf(w), 1);
            ModalDriver::clickLater(ModalDriver::child<QPushButton>(w, "btEdit"));
        })
        .then([](QWidget* w) {
            // A blank title is not taken over: row 1 keeps "A", as the expected list shows.
            ModalDriver::child<QLineEdit>(w, "editName")->setText(QStringLiteral("   "));
            click(w, "btOK");
        })
        .then([](QWidget* w) { click(w, "btOK"); });
    // Blocks until the last queued action has pressed OK, so the checks below see the final state.
    EXPECT_TRUE(BookmarkActions::edit_bookmarks(nullptr));
    EXPECT_EQ(driver.handled(), 5);
    const std::vector<BookmarkPair> expected{{"Bee", "/b"}, {"A", "/a"}};
    EXPECT_EQ(Bookmarks::from_tree(Bookmarks::get_tree()), expected);
    // A separate tree, so the comparison shows what the file holds and not what is in memory.
    orv::XTree reread;
    ASSERT_TRUE(Bookmarks::load(reread));
    EXPECT_EQ(Bookmarks::from_tree(reread), expected);
}

TEST_F(BookmarkDialogs, MoveUpLogsTheSelectedRow)
{
    struct Case
    {
        // The row to select first; -1 leaves the list without a selection, and selectedRow then
        // reports -1 too.
        int selected;
        int after;
        const char* line;
    };
    // The logged row is the one before the move: row 1 ends up at 0, but the line says 1. Without
    // a selection nothing moves, and the click is still logged.
    const Case cases[] = {
        {1, 0, "DiaEditBookmarks::setup, up, row:1"},
        {-1, -1, "DiaEditBookmarks::setup, up, row:-1"},
    };
    for (const Case& c : cases) {
        // Created before the dialog, so the capture covers its setup and the click.
        LogCapture log;
        DiaEditBookmarks dialog;
        // The dialog is set up but not run modally, so its buttons can be clicked here without a
        // driver.
        dialog.setup();
        if (c.selected >= 0)
            ListViewTools::selectRow(dialog.listView(), c.selected);
        click(&dialog, "btUp");
        EXPECT_EQ(ListViewTools::selectedRow(dialog.listView()), c.after);
        const std::vector<LogCapture::Line> lines = log.lines();
        EXPECT_TRUE(log.find(lines, QString::fromLatin1(c.line))) << c.line;
        EXPECT_FALSE(log.anyContains(lines, QStringLiteral("on_move_up"))) << c.line;
    }
}

TEST_F(BookmarkDialogs, CancelLeavesStoreAndFile)
{
    ModalDriver driver;
    driver.then([](QWidget* w) {
        // A deletion and a move come first, so Cancel has changes to drop.
        ListViewTools::selectRow(listOf(w), 0);
        click(w, "btDelete");
        click(w, "btDown");
        click(w, "btCancel");
    });
    EXPECT_FALSE(BookmarkActions::edit_bookmarks(nullptr));
    EXPECT_EQ(Bookmarks::from_tree(Bookmarks::get_tree()).size(), 3u);
    EXPECT_EQ(orvtest::readFile(path), saved);
}

TEST_F(BookmarkDialogs, DeleteAllThenOkWritesAnEmptyList)
{
    ModalDriver driver;
    // Delete all asks first: the second action answers the question, and the third is back on the
    // list dialog to accept the empty list.
    driver.then([](QWidget* w) { ModalDriver::clickLater(ModalDriver::child<QPushButton>(w, "btDeleteAll")); })
        .then(ModalDriver::press(QMessageBox::Yes))
        .then([](QWidget* w) { click(w, "btOK"); });
    EXPECT_TRUE(BookmarkActions::edit_bookmarks(nullptr));
    // An empty list keeps its key in the tree; the key is not removed with the last bookmark.
    EXPECT_TRUE(Bookmarks::get_tree().containsKey(Bookmarks::KEY_BOOKMARKS));
    EXPECT_EQ(orvtest::readFile(path).size(), 68);
}

TEST_F(BookmarkDialogs, AddAndRetitleFromTheMainWindow)
{
    // Never created on disk: adding a bookmark needs just the path, and its last part becomes the
    // suggested title.
    const QFileInfo file(dir.filePath(QStringLiteral("folder")));
    ModalDriver driver;
    // One action for each of the three calls below that open a dialog: the add, the cancelled edit
    // and the accepted edit.
    driver
        .then([](QWidget* w) {
            auto* pathEdit = ModalDriver::child<QLineEdit>(w, "editPath");
            ASSERT_NE(pathEdit, nullptr);
            EXPECT_TRUE(pathEdit->isReadOnly());
            EXPECT_EQ(ModalDriver::child<QLineEdit>(w, "editName")->text(), QStringLiteral("folder"));
            ModalDriver::child<QLineEdit>(w, "editName")->setText(QStringLiteral(" "));
            click(w, "btOK");
        })
        .then([](QWidget* w) { click(w, "btCancel"); })
        .then([](QWidget* w) {
            ModalDriver::child<QLineEdit>(w, "editName")->setText(QStringLiteral("Mine"));
            click(w, "btOK");
        });
    // a blank title still adds the bookmark, with an empty title
    EXPECT_TRUE(BookmarkActions::add_bookmark(nullptr, file));
    EXPECT_EQ(Bookmarks::get_bookmark(Bookmarks::get_tree(), file.absoluteFilePath()),
              BookmarkPair(QString(), file.absoluteFilePath()));
    // Cancel is reported as false.
    EXPECT_FALSE(BookmarkActions::edit_bookmark(nullptr, {"x", "/a"}));
    // The bookmark is found by its path, so "/a" gets the new title in place.
    EXPECT_TRUE(BookmarkActions::edit_bookmark(nullptr, {"A", "/a"}));
    EXPECT_EQ(Bookmarks::get_bookmark(Bookmarks::get_tree(), QStringLiteral("/a")).first, QStringLiteral("Mine"));
    orv::XTree reread;
    ASSERT_TRUE(Bookmarks::load(reread));
    // Three from the fixture and the added one; the new title did not make a further entry.
    EXPECT_EQ(Bookmarks::from_tree(reread).size(), 4u);

    // a removal reaches the file at once, as an addition does
    EXPECT_TRUE(BookmarkActions::remove_bookmark(nullptr, file));
    EXPECT_FALSE(Bookmarks::contains(Bookmarks::get_tree(), file.absoluteFilePath()));
    orv::XTree afterRemoval;
    ASSERT_TRUE(Bookmarks::load(afterRemoval));
    EXPECT_FALSE(Bookmarks::contains(afterRemoval, file.absoluteFilePath()));
    EXPECT_EQ(Bookmarks::from_tree(afterRemoval).size(), 3u);
}

// A folder in the store file's place: what is added then cannot be saved, and the user is told once
// for each list that could not be saved, not again for the same list (as at quit).
TEST_F(BookmarkDialogs, FailedSaveIsToldOncePerList)
{
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    // Loading fails because the path is a folder, yet the tree keeps A, B and C; the final count
    // of 4 relies on that.
    EXPECT_FALSE(Bookmarks::load(Bookmarks::get_tree()));
    EXPECT_EQ(LoadNotice::pending(), QStringList{path});
    // Pending notices are shared state, so this expected one is taken out again.
    LoadNotice::clear();

    QString title;
    QString text;
    bool unexpected = false;
    ModalDriver driver;
    // The first action accepts the add dialog and the second reads and closes the message. The
    // third should not run: it records a repeated message and closes it, so the test fails by its
    // flag and does not wait for the driver's deadline.
    driver.then([](QWidget* w) { click(w, "btOK"); })
        .then([&](QWidget* w) {
            title = w->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(w))
                text = box->text();
            ModalDriver::press(QMessageBox::Ok)(w);
        })
        .then([&](QWidget* w) {
            unexpected = true;
            ModalDriver::press(QMessageBox::Ok)(w);
        });
    // the list as loaded: nothing is lost, nothing to tell
    EXPECT_FALSE(BookmarkActions::save(nullptr));
    EXPECT_EQ(driver.handled(), 0);
    // True although the save fails: the bookmark is in the list in memory.
    EXPECT_TRUE(BookmarkActions::add_bookmark(nullptr, QFileInfo(dir.filePath(QStringLiteral("new")))));
    // The add dialog and one message.
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_EQ(title, QStringLiteral("Bookmark"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("The bookmarks could not be saved."))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(path)) << text.toStdString();
    // the same list again, as the quit saves it: told already
    EXPECT_FALSE(BookmarkActions::save(nullptr));
    // A repeated message would have used the third action and made this 3.
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_FALSE(unexpected);

    // the folder moved away: the list is saved
    ASSERT_TRUE(QDir(path).removeRecursively());
    // Having told the user about this list does not stop it from being saved once the path is
    // free.
    EXPECT_TRUE(BookmarkActions::save(nullptr));
    orv::XTree reread;
    ASSERT_TRUE(Bookmarks::load(reread));
    // A, B and C plus the bookmark added while saving was impossible.
    EXPECT_EQ(Bookmarks::from_tree(reread).size(), 4u);
}
