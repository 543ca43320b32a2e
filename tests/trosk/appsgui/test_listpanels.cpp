/*
 * Checks how the list dialogs and the single bookmark dialog arrange their widgets in framework
 * panels. One parameterized test runs over the history and the bookmarks editor, each built by a
 * factory with two entries, and follows parent links from the list and the buttons up to the
 * dialog's content panel. It then shows the dialog to compare real positions. The bookmark dialog
 * has a test of its own for its three rows.
 */
#include "gui/apps/Bookmarks.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/DiaHistory.h"

#include <gtest/gtest.h>

#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace troskar;

namespace {

// the nearest framework panel above the widget
orv::XPanel* panelOf(const QWidget* w)
{
    // Looks at the direct parent only and gives null when that is not an XPanel, so the tests
    // assert the result before using it.
    return dynamic_cast<orv::XPanel*>(w->parentWidget());
}

struct EditorCase
{
    // Also becomes the last part of the test name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    const char* list;
    // Gives a dialog that is already set up with its entries. It has no parent, so the unique_ptr
    // alone owns it.
    std::function<std::unique_ptr<orv::XDialog>()> make;
};

class ListEditorLayout : public ::testing::TestWithParam<EditorCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The bookmark file and tree are shared by the whole program, so the file is moved to the
        // temporary folder before the tree is cleared and filled. The two entries are the two rows
        // the test expects.
        Bookmarks::set_file(QFileInfo(dir.filePath(QStringLiteral("trosk-bookmarks.bin"))));
        Bookmarks::get_tree().clear();
        Bookmarks::to_tree(Bookmarks::get_tree(), {{"A", "/a"}, {"B", "/b"}});
    }
    QTemporaryDir dir;
};

// The list sits growable in a panel of the dialog's content panel, the buttons in panels beside and below it.
TEST_P(ListEditorLayout, ListViewAndButtonsSitInPanels)
{
    const EditorCase& c = GetParam();
    std::unique_ptr<orv::XDialog> dialog = c.make();
    ASSERT_NE(dialog->contentPanel(), nullptr);
    auto* list = dialog->findChild<orv::XListView*>(QString::fromLatin1(c.list));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->minimumWidth(), 480);
    EXPECT_TRUE(orv::XPanel::isGrowable(list));
    ASSERT_NE(panelOf(list), nullptr);
    // The list and the button column share one horizontal panel, which is itself a direct child of
    // the content panel.
    EXPECT_EQ(panelOf(list)->parentWidget(), dialog->contentPanel());
    EXPECT_TRUE(panelOf(list)->isHorizontal());

    // the image buttons in a vertical column beside the list, OK and Cancel in a row below it
    auto* up = dialog->findChild<QPushButton*>(QStringLiteral("btUp"));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(panelOf(up), nullptr);
    EXPECT_TRUE(panelOf(up)->isVertical());
    EXPECT_EQ(panelOf(up)->parentWidget(), panelOf(list));
    for (const char* name : {"btOK", "btCancel"}) {
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_NE(panelOf(b), nullptr) << name;
        EXPECT_EQ(panelOf(b)->parentWidget(), dialog->contentPanel()) << name;
    }

    // Positions mean something only after the dialog has been shown and its layout events have
    // been handled.
    dialog->resize(700, 400);
    dialog->show();
    QApplication::processEvents();
    // The button's position is relative to its column; adding the column's x makes it relative to
    // the panel that also holds the list.
    EXPECT_LT(up->geometry().left() + panelOf(up)->x(), panelOf(list)->width());
    // QRect::right() is the last pixel inside, so a list 500 wide at x 0 ends at 499 and a column
    // starting at 500 passes.
    EXPECT_GT(panelOf(up)->x(), list->geometry().right());
    EXPECT_GT(panelOf(up)->width(), 0);
    EXPECT_EQ(list->model()->rowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Editors, ListEditorLayout,
                         ::testing::Values(EditorCase{"history", "listHistory",
                                                      []() {
                                                          // Built only when the test body calls make, which is
                                                          // after SetUp has run; the bookmarks editor below
                                                          // needs that to find its two entries.
                                                          auto d = std::make_unique<DiaHistory>();
                                                          d->setup({QStringLiteral("one"), QStringLiteral("two")});
                                                          return std::unique_ptr<orv::XDialog>(std::move(d));
                                                      }},
                                           EditorCase{"bookmarks", "listBookmarks",
                                                      []() {
                                                          auto d = std::make_unique<DiaEditBookmarks>();
                                                          d->setup();
                                                          return std::unique_ptr<orv::XDialog>(std::move(d));
                                                      }}),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

TEST(BookmarkDialogLayout, RowsArePanelsOfTheContentPanel)
{
    DiaBookmark dialog;
    dialog.setup({QStringLiteral("title"), QStringLiteral("/some/path")});
    ASSERT_NE(dialog.contentPanel(), nullptr);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("editName"));
    auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("editPath"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btOK"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(ok, nullptr);
    // The casts give the three pointers one common type, without which the braced list could not
    // be looped over.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(path), static_cast<QWidget*>(ok)}) {
        ASSERT_NE(panelOf(w), nullptr);
        EXPECT_TRUE(panelOf(w)->isHorizontal());
        EXPECT_EQ(panelOf(w)->parentWidget(), dialog.contentPanel());
    }
    // three rows, top to bottom
    EXPECT_EQ(dialog.contentPanel()->indexOfWidget(panelOf(name)), 0);
    EXPECT_EQ(dialog.contentPanel()->indexOfWidget(panelOf(path)), 1);
    EXPECT_EQ(dialog.contentPanel()->indexOfWidget(panelOf(ok)), 2);
    EXPECT_EQ(name->text(), QStringLiteral("title"));
    // Only the title can be changed in this dialog; the path is there to be read.
    EXPECT_TRUE(path->isReadOnly());
    EXPECT_GE(path->minimumWidth(), 600);
}

} // namespace
