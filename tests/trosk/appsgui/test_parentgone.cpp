// The program's dialogs over a window that goes away while they run (a key pressed in the dialog
// closed the window below it): the window deletes the dialog with itself, and the call that ran the
// dialog returns without it, nothing freed twice.
#include "gui/apps/Bookmarks.h"
#include "gui/apps/PanelProgram.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/dia/BookmarkActions.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/ListViewTools.h"
#include "gui/lang/WinLang.h"

#include "common/ConfigDirTest.h"
#include "common/WindowGoesUnderModal.h"

#include <orv/lumex/XMainWindow.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace troskar;

namespace {

// Adds nothing to the base fixture; the name of its own groups the test in the output.
class ProgramParentGone : public orvtest::KernelConfigTest
{};

} // namespace

TEST_F(ProgramParentGone, ADialogOverAWindowThatGoesIsDeletedWithIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Bookmarks::set_file(QFileInfo(dir.filePath(QStringLiteral("trosk-bookmarks.bin"))));
    Bookmarks::get_tree().clear();
    // The cases that edit bookmarks need at least one entry, and one of them selects row 0.
    Bookmarks::to_tree(Bookmarks::get_tree(), {{"A", "/a"}});
    const auto plain = [] { return new orv::XMainWindow(); };
    // Each row names the call under test, makes the window and starts the dialog over it; open
    // returns only after the dialog has ended.
    const struct
    {
        const char* site;
        std::function<QWidget*()> window;
        std::function<void(QWidget*)> open;
    } rows[] = {
        {"BookmarkActions::add_bookmark", plain,
         [](QWidget* w) { EXPECT_FALSE(BookmarkActions::add_bookmark(w, QFileInfo(QStringLiteral("/tmp")))); }},
        {"BookmarkActions::edit_bookmark", plain,
         [](QWidget* w) {
             EXPECT_FALSE(BookmarkActions::edit_bookmark(w, {QStringLiteral("A"), QStringLiteral("/a")}));
         }},
        {"BookmarkActions::edit_bookmarks", plain,
         [](QWidget* w) { EXPECT_FALSE(BookmarkActions::edit_bookmarks(w)); }},
        {"DiaEditBookmarks::on_edit_bookmark", plain,
         [](QWidget* w) {
             // The dialog belongs to the window and goes with it, so it is not deleted here.
             auto* dia = new DiaEditBookmarks(w);
             dia->setup();
             auto* list = dia->findChild<QListView*>(QStringLiteral("listBookmarks"));
             ASSERT_NE(list, nullptr);
             ListViewTools::selectRow(list, 0);
             // Must stay the last use of dia: when this call returns, the window has taken the
             // dialog with it.
             dia->on_edit_bookmark();
         }},
        {"DiaTroskarConfig::edit_config", plain,
         [](QWidget* w) { EXPECT_EQ(DiaTroskarConfig::edit_config(w, WinTroskarConfig(), {}).countThreads, 0u); }},
        {"PanelProgram's file chooser", plain,
         [](QWidget* w) {
             auto* panel = new PanelProgram(w);
             QPushButton* pick = nullptr;
             for (QPushButton* b : panel->findChildren<QPushButton*>()) {
                 // Takes the first push button that is not btIcon, which is the one that opens the
                 // file chooser.
                 if (b != panel->findChild<QPushButton*>(QStringLiteral("btIcon")) && !pick)
                     pick = b;
             }
             ASSERT_NE(pick, nullptr);
             pick->click();
         }},
        {"WinLang::on_add_lang", [] { return new WinLang(nullptr); },
         [](QWidget* w) { static_cast<WinLang*>(w)->on_add_lang(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.site);
        QWidget* window = row.window();
        window->resize(400, 300);
        window->show();
        // Has to be in place before open is called, because open blocks until the dialog is gone.
        orvtest::WindowGoesUnderModal goes(window);
        row.open(window);
        // The window pointer dangles from here on, so only what the helper recorded is read.
        EXPECT_TRUE(goes.sawModal);
        EXPECT_TRUE(goes.overWindow) << "the dialog was not over the window";
        EXPECT_TRUE(goes.window.isNull());
        // No dialog may be left as the active modal one, or it would block the next row.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The tree is shared, so the entry is taken out again for the tests that follow.
    Bookmarks::get_tree().clear();
}
