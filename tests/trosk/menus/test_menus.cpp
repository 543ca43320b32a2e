// The main window's pop-up menus: entries per context, bookmarks, configuration and combo menus.
#include "MenuWindow.h"

#include "common/LogCapture.h"
#include "trosk/appsgui/ModalDriver.h"

#include "gui/dia/BookmarkActions.h"

#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"

#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// The block that the tree's and the right side's menus share, in the notation of entryTexts. It
// ends with a separator, so the expected lists continue directly with the bookmark entry.
const QStringList COMMON = {
    "Window", "File Manager", "Terminal", "-", "Copy Path to Clipboard", "Copy Filename to Clipboard",
    "-",      "Web Search>",  "-"};

// Shows the menu that open() opens, lets inspect() look at it from a timer and then closes it
// with pick (an entry text: that entry is chosen with Return; empty: Escape).
void withShownMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& inspect,
                   const QString& pick = QString())
{
    // Lets one tick do the work; the timer goes on firing until this function returns.
    bool seen = false;
    QTimer poll;
    // open() may sit in the menu's own event loop until the menu closes. The timer fires inside
    // that loop, which is how a menu can be looked at and closed from the same thread.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || seen)
            return;
        // Set before the inspection, because inspect() or the key press may run events and bring
        // the next tick in here again.
        seen = true;
        inspect(menu);
        if (!pick.isEmpty()) {
            // The text is compared as the entry has it, so a submenu is named without the ">" of
            // entryTexts. An entry that is not found falls through to Escape, and open() still
            // comes back.
            if (QAction* a = findEntry(*menu, pick)) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                // Return has already closed the menu, so no Escape may follow.
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    // Started before open(), which may not return until the menu is closed.
    poll.start(10);
    // the last resort: no test hangs on a menu. It ends with this call: left running, it would close
    // a menu of a later test in the same process.
    QTimer lastResort;
    lastResort.setSingleShot(true);
    QObject::connect(&lastResort, &QTimer::timeout, [] {
        // Closes one popup after another, since a submenu may lie over its menu.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    lastResort.start(20000);
    // Has to run the event loop until the menu was seen, either inside the menu or by waiting
    // itself: both timers are local and end with this function.
    open();
    EXPECT_TRUE(seen) << "no menu was shown";
}

} // namespace

// ---------------------------------------------------------------- context menus

TEST_F(MenuWindow, ContextMenuEntriesPerFileFolderAndSide)
{
    WinTroskar* w = openWindow();
    const QFileInfo file(path(QStringLiteral("f.txt")));
    const QFileInfo folder(path(QStringLiteral("sub")));
    struct Case
    {
        const char* name;
        bool rightSide;
        bool readOnly;
        QFileInfo fi;
        QStringList expected;
    };
    const QStringList fileHead = {"View", "View with ...>"};
    const QStringList open = {"Open with ...>", "Open With Default Program"};
    // Carries its own leading separator, so a read-only row drops the separator together with
    // Rename and Delete.
    const QStringList modify = {"-", "Rename", "Delete"};
    // The parts add up to the full order of the entries. For a folder in the tree the list starts
    // with the "-" of modify, because actions() reports a leading separator as well. Files end
    // with "Properties", folders with "Deep Info"; on the right side a file has no separator
    // between the bookmark entry and "Properties".
    const std::vector<Case> cases = {
        {"tree, file", false, false, file,
         fileHead + QStringList{"-"} + open + modify + QStringList{"-"} + COMMON
             + QStringList{"Add Bookmark", "-", "Properties"}},
        {"tree, folder", false, false, folder,
         modify + QStringList{"-"} + COMMON + QStringList{"Add Bookmark", "-", "Deep Info"}},
        {"tree, file, read-only", false, true, file,
         fileHead + QStringList{"-"} + open + QStringList{"-"} + COMMON
             + QStringList{"Add Bookmark", "-", "Properties"}},
        {"right, file", true, false, file,
         fileHead + QStringList{"Tree", "-"} + open + modify + QStringList{"-"} + COMMON
             + QStringList{"Add Bookmark", "Properties"}},
        {"right, folder, no directory preview", true, false, folder,
         QStringList{"Tree"} + modify + QStringList{"-"} + COMMON + QStringList{"Add Bookmark", "-", "Deep Info"}},
        {"right, folder, read-only", true, true, folder,
         QStringList{"Tree", "-"} + COMMON + QStringList{"Add Bookmark", "-", "Deep Info"}},
    };
    for (const Case& c : cases) {
        // Changed while the window is open: the menu has to follow the setting at the moment it is
        // filled.
        troskar::cfg.flag_tro_read_only = c.readOnly;
        // A new menu for each row, since the entries are compared as one whole list. It is filled
        // but not shown, so nothing is run.
        orv::XMenu menu(w);
        // Null stands for a right side without a directory preview.
        if (c.rightSide)
            w->fill_contextMenu_rightSide(menu, c.fi, nullptr);
        else
            w->fill_contextMenu_treeView(menu, c.fi);
        EXPECT_EQ(entryTexts(menu), c.expected) << c.name << "\n  got: " << entryTexts(menu).join("|").toStdString();
        if (c.fi.isFile()) {
            // one entry per preview of the container
            QMenu* viewWith = findSubMenu(menu, QStringLiteral("View with ..."));
            // The next line uses the pointer, so a missing submenu ends the test here.
            ASSERT_NE(viewWith, nullptr) << c.name;
            EXPECT_EQ(viewWith->actions().size(), static_cast<int>(w->containerPreview->allPreviews().size()))
                << c.name;
        }
    }
}

TEST_F(MenuWindow, ResultRowMenuEntriesAndItsTreeEntry)
{
    WinTroskar* w = openWindow();
    // Begins with a separator and follows either the head or the Rename and Delete entries, so one
    // tail serves both.
    const QStringList tail = {
        "-", "Copy Path to Clipboard", "Copy Filename to Clipboard", "-", "Web Search>", "-", "Add Bookmark"};
    const QStringList head = {"Tree",     "-", "Window",         "File Manager",
                              "Terminal", "-", "Open with ...>", "Open With Default Program"};
    struct Case
    {
        const char* name;
        bool readOnly;
        QString file;
        QStringList expected;
    };
    // A folder among the results has neither "View" nor "Properties"; its menu therefore starts
    // with "Tree" and ends with the bookmark entry.
    const std::vector<Case> cases = {
        {"file", false, path(QStringLiteral("f.txt")),
         QStringList{"View"} + head + QStringList{"-", "Rename", "Delete"} + tail + QStringList{"-", "Properties"}},
        {"file, read-only", true, path(QStringLiteral("f.txt")),
         QStringList{"View"} + head + tail + QStringList{"-", "Properties"}},
        {"folder", false, path(QStringLiteral("sub")), head + QStringList{"-", "Rename", "Delete"} + tail},
    };
    for (const Case& c : cases) {
        troskar::cfg.flag_tro_read_only = c.readOnly;
        // The path is all that is set; the other fields keep their defaults, as these menus are
        // expected to need no more.
        troskar::FileResult r;
        r.fileInfo = QFileInfo(c.file);
        orv::XMenu menu(w);
        w->fill_contextMenu_rightSide_FileResults(menu, r);
        EXPECT_EQ(entryTexts(menu), c.expected) << c.name << "\n  got: " << entryTexts(menu).join("|").toStdString();
    }
    troskar::cfg.flag_tro_read_only = false;
    troskar::FileResult r;
    r.fileInfo = QFileInfo(path(QStringLiteral("sub")));
    orv::XMenu menu(w);
    w->fill_contextMenu_rightSide_FileResults(menu, r);
    // Triggered without showing the menu. The selection in the tree follows later, hence the wait
    // below.
    findEntry(menu, QStringLiteral("Tree"))->trigger();
    const QString target = r.fileInfo.absoluteFilePath();
    EXPECT_TRUE(processUntil([w, target]() { return w->currentFile().absoluteFilePath() == target; }, 10000));
}

TEST_F(MenuWindow, DeepInfoOfTheRightSideHasItsToolTip)
{
    WinTroskar* w = openWindow();
    orv::XMenu menu(w);
    // Passes the container's real directory preview, where the table of entries above passes null.
    w->fill_contextMenu_rightSide(menu, QFileInfo(path(QStringLiteral("sub"))),
                                  w->containerPreview->previewDirectory());
    QAction* deep = findEntry(menu, QStringLiteral("Deep Info"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->toolTip(), QStringLiteral("Count files recursively"));
}

TEST_F(MenuWindow, TreeEntryOfTheRightSideSelectsTheFileInTheTree)
{
    WinTroskar* w = openWindow();
    const QString target = path(QStringLiteral("sub"));
    orv::XMenu menu(w);
    w->fill_contextMenu_rightSide(menu, QFileInfo(target), nullptr);
    // The sub folder differs from the folder the window was opened on, so reaching it proves that
    // the entry moved the selection.
    findEntry(menu, QStringLiteral("Tree"))->trigger();
    EXPECT_TRUE(processUntil([w, target]() { return w->currentFile().absoluteFilePath() == target; }, 10000));
}

TEST_F(MenuWindow, ShownMenuRunsTheChosenEntryAfterItClosed)
{
    WinTroskar* w = openWindow();
    const QString target = path(QStringLiteral("sub"));
    // Follows the menu without owning it and turns null when the menu is deleted.
    QPointer<QMenu> shown;
    withShownMenu([&]() { w->on_contextMenu_rightSide(QFileInfo(target), nullptr); },
                  [&](QMenu* m) {
                      shown = m;
                      EXPECT_NE(findEntry(*m, QStringLiteral("Tree")), nullptr);
                  },
                  QStringLiteral("Tree"));
    // The entry's work is done after the menu has closed, so the result has to be waited for once
    // withShownMenu is back.
    EXPECT_TRUE(processUntil([w, target]() { return w->currentFile().absoluteFilePath() == target; }, 10000));
    // the menu and its entries go once the entry has run
    EXPECT_TRUE(processUntil([&shown]() { return shown.isNull(); }, 5000));
}

TEST_F(MenuWindow, MenuClosedWithEscapeIsDeletedAndRunsNothing)
{
    WinTroskar* w = openWindow();
    // Counts the actions at any depth below the window, before the menu exists, for the comparison
    // at the end.
    const int before = w->findChildren<QAction*>().size();
    QPointer<QMenu> shown;
    withShownMenu([&]() { w->on_contextMenu_treeView(QFileInfo(path(QStringLiteral("f.txt")))); },
                  [&](QMenu* m) { shown = m; });
    // A deletion left to deleteLater waits for an event loop. This carries the pending ones out
    // now, for all objects, without running other events such as timers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    // no entry of the menu is left on the window
    EXPECT_EQ(w->findChildren<QAction*>().size(), before);
}

TEST_F(MenuWindow, WindowClosedBeforeTheChosenEntryRunsIsSafe)
{
    // A plain pointer would dangle after the close; this one tells that the window was deleted.
    QPointer<WinTroskar> w = openWindow();
    withShownMenu([&]() { w->on_contextMenu_rightSide(QFileInfo(path(QStringLiteral("sub"))), nullptr); },
                  [](QMenu*) {}, QStringLiteral("Tree"));
    // Closed straight after the entry was chosen, with no events processed in between, so that the
    // entry's delayed work is still to come.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without this the wait below would prove nothing, as the entry could run on a living window.
    ASSERT_TRUE(w.isNull());
    // the entry's delay runs out with the window gone: nothing may touch it
    processUntil([]() { return false; }, 400);
}

// ---------------------------------------------------------------- bookmarks

TEST_F(MenuWindow, BookmarkAddEditRemoveRoundTrip)
{
    using troskar::Bookmarks::get_tree;
    WinTroskar* w = openWindow();
    const QFileInfo fi(path(QStringLiteral("sub")));
    // The absolute path identifies the bookmark in the store; the title can change while the path
    // stays.
    const QString key = fi.absoluteFilePath();

    // Builds the menu anew for each step, because its entries depend on the store: "Add Bookmark"
    // while the path is unknown, "Edit Bookmark" and "Remove Bookmark" once it is stored.
    auto runEntry = [&](const QString& text, ModalDriver::Action answer) {
        orv::XMenu menu(w);
        w->context_menu_bookmark(menu, fi);
        QAction* a = findEntry(menu, text);
        ASSERT_NE(a, nullptr) << text.toStdString() << " in " << entryTexts(menu).join("|").toStdString();
        ModalDriver driver;
        // Removing asks nothing, so it comes without an answer and the driver has nothing to wait
        // for.
        if (answer)
            driver.then(answer);
        a->trigger();
        ASSERT_TRUE(processUntil([&driver]() { return driver.done(); }, 10000)) << text.toStdString();
        // The answers click their button later, so the dialog's result may arrive after the driver
        // has finished. The extra 50 ms let it come through before the store is checked.
        processUntil([]() { return false; }, 50);
    };
    auto nameAndOk = [](const char* name) {
        // Keeps the pointer to the name, which works because the callers pass string literals.
        return [name](QWidget* dlg) {
            ModalDriver::child<QLineEdit>(dlg, "editName")->setText(QString::fromUtf8(name));
            ModalDriver::clickLater(ModalDriver::child<QPushButton>(dlg, "btOK"));
        };
    };
    // Loads the stored bookmarks into a fresh tree, so that the comparison does not lean on the
    // tree in memory.
    auto storedFile = [&]() {
        orv::XTree t;
        troskar::Bookmarks::load(t);
        return troskar::Bookmarks::from_tree(t);
    };

    // cancelled: nothing stored
    runEntry(QStringLiteral("Add Bookmark"),
             [](QWidget* dlg) { ModalDriver::clickLater(ModalDriver::child<QPushButton>(dlg, "btCancel")); });
    EXPECT_FALSE(troskar::Bookmarks::contains(get_tree(), key));

    runEntry(QStringLiteral("Add Bookmark"), nameAndOk("Mine"));
    ASSERT_TRUE(troskar::Bookmarks::contains(get_tree(), key));
    EXPECT_EQ(troskar::Bookmarks::get_bookmark(get_tree(), key).first, QStringLiteral("Mine"));
    // Checked besides the tree in memory, as an addition has to be saved at once.
    EXPECT_EQ(storedFile(), (std::vector<troskar::BookmarkPair>{{"Mine", key}}));

    // an all-blank title changes nothing
    runEntry(QStringLiteral("Edit Bookmark"), nameAndOk("   "));
    EXPECT_EQ(troskar::Bookmarks::get_bookmark(get_tree(), key).first, QStringLiteral("Mine"));

    runEntry(QStringLiteral("Edit Bookmark"), nameAndOk("Renamed"));
    EXPECT_EQ(troskar::Bookmarks::get_bookmark(get_tree(), key).first, QStringLiteral("Renamed"));
    // Exactly one pair: the edit replaced the title and did not add a second bookmark for the
    // path.
    EXPECT_EQ(storedFile(), (std::vector<troskar::BookmarkPair>{{"Renamed", key}}));

    // in the bookmarks menu, with its path as tool tip
    {
        orv::XMenu menu(w);
        // The result tells whether there is anything to show: true here with one bookmark, false
        // below when the last one is gone.
        ASSERT_TRUE(w->fill_bookmarks_menu(menu));
        EXPECT_EQ(entryTexts(menu), (QStringList{"Renamed", "-", "Edit Bookmarks"}));
        EXPECT_EQ(findEntry(menu, QStringLiteral("Renamed"))->toolTip(), key);
    }

    // removed from the store and saved at once, as an addition is
    runEntry(QStringLiteral("Remove Bookmark"), nullptr);
    EXPECT_TRUE(processUntil([&]() { return !troskar::Bookmarks::contains(get_tree(), key); }, 5000));
    orv::XMenu after(w);
    EXPECT_FALSE(w->fill_bookmarks_menu(after));
    EXPECT_TRUE(storedFile().empty());
}

// The window's bookmark entries and the bookmark actions are one path: the same dialog, the same
// store and file, the same log lines.
TEST_F(MenuWindow, BookmarkEntriesAndBookmarkActionsAreOnePath)
{
    using troskar::Bookmarks::get_tree;
    WinTroskar* w = openWindow();
    const QFileInfo fi(path(QStringLiteral("sub")));
    const QString key = fi.absoluteFilePath();
    // Triggers the entry without waiting; run() waits for the dialog. The menu is gone when this
    // lambda returns, so whatever the entry does later has to manage without it.
    const auto viaMenu = [w, fi](const char* text) {
        orv::XMenu menu(w);
        w->context_menu_bookmark(menu, fi);
        QAction* a = findEntry(menu, QString::fromLatin1(text));
        ASSERT_NE(a, nullptr) << text;
        a->trigger();
    };
    struct Way
    {
        const char* name;
        std::function<void()> add;
        std::function<void()> edit;
    };
    // The second way looks the bookmark up when its step runs. At the time this table is built
    // nothing is stored yet.
    const Way ways[] = {
        {"the window's entries", [&] { viaMenu("Add Bookmark"); }, [&] { viaMenu("Edit Bookmark"); }},
        {"the bookmark actions", [&] { troskar::BookmarkActions::add_bookmark(w, fi); },
         [&] { troskar::BookmarkActions::edit_bookmark(w, troskar::Bookmarks::get_bookmark(get_tree(), key)); }},
    };
    const auto answer = [](const char* name) {
        return [name](QWidget* dlg) {
            ModalDriver::child<QLineEdit>(dlg, "editName")->setText(QString::fromUtf8(name));
            ModalDriver::clickLater(ModalDriver::child<QPushButton>(dlg, "btOK"));
        };
    };
    // runs one way's step with the dialog answered; the lines it logged
    const auto run = [&](const std::function<void()>& step, const char* name) {
        // A new capture for each step, so the lines returned belong to that step alone.
        LogCapture log;
        ModalDriver driver;
        driver.then(answer(name));
        step();
        EXPECT_TRUE(processUntil([&driver]() { return driver.done(); }, 10000));
        QStringList texts;
        for (const LogCapture::Line& line : log.lines())
            texts << line.text;
        return texts;
    };
    // Reads back through a tree of its own, so that both ways are compared by what was stored.
    const auto stored = [] {
        orv::XTree t;
        troskar::Bookmarks::load(t);
        return troskar::Bookmarks::from_tree(t);
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Both ways start with no bookmark; otherwise the second would find the one the first had
        // left and its addition would not be tested.
        get_tree().clear();
        QStringList lines = run(way.add, "Mine");
        // contains() on the list compares whole lines, so the wording has to match to the last
        // character.
        EXPECT_TRUE(
            lines.contains(QStringLiteral("WinTroskar::on_add_bookmark, fi <<<") + key + QStringLiteral(">>>")));
        EXPECT_TRUE(lines.contains(QStringLiteral("WinTroskar::on_add_bookmark, aha")));
        EXPECT_EQ(stored(), (std::vector<troskar::BookmarkPair>{{"Mine", key}}));

        lines = run(way.edit, "Renamed");
        EXPECT_TRUE(
            lines.contains(QStringLiteral("WinTroskar::on_edit_bookmark, path <<<") + key + QStringLiteral(">>>")));
        EXPECT_TRUE(lines.contains(QStringLiteral("WinTroskar::on_edit_bookmark, aha")));
        // The line joins title and path: for a folder /tmp/x/sub it reads "bm:Renamed,/tmp/x/sub",
        // and with a title trimmed to nothing "bm:,/tmp/x/sub".
        EXPECT_TRUE(lines.contains(QStringLiteral("bm:Renamed,") + key)) << lines.join('\n').toStdString();
        EXPECT_EQ(stored(), (std::vector<troskar::BookmarkPair>{{"Renamed", key}}));

        // an all-blank title (the dialog trims it) is logged and changes nothing
        lines = run(way.edit, "  ");
        EXPECT_TRUE(lines.contains(QStringLiteral("bm:,") + key)) << lines.join('\n').toStdString();
        EXPECT_EQ(stored(), (std::vector<troskar::BookmarkPair>{{"Renamed", key}}));
    }
}

TEST_F(MenuWindow, BookmarksMenuOpensTheChosenBookmarkInTheTree)
{
    WinTroskar* w = openWindow();
    const QString target = path(QStringLiteral("sub"));
    // Puts the two bookmarks straight into the tree in memory, without dialogs. They point to
    // different entries, so opening the wrong one would be noticed.
    troskar::Bookmarks::to_tree(troskar::Bookmarks::get_tree(),
                                {{"Other", path(QStringLiteral("f.txt"))}, {"Sub", target}});
    // Chooses the second entry: a menu that opened its first one regardless would end at f.txt.
    withShownMenu([w]() { w->on_bookmarks(); },
                  [](QMenu* m) {
                      EXPECT_EQ(entryTexts(*m), (QStringList{"Other", "Sub", "-", "Edit Bookmarks"}));
                  },
                  QStringLiteral("Sub"));
    EXPECT_TRUE(processUntil([w, target]() { return w->currentFile().absoluteFilePath() == target; }, 10000));
}

TEST_F(MenuWindow, EmptyBookmarksStoreAnswersWithAnInformation)
{
    WinTroskar* w = openWindow();
    QString text;
    ModalDriver driver;
    // The text is read before the press, while the box is there. A box of another kind leaves it
    // empty, and the check below fails.
    driver.then([&text](QWidget* box) {
        if (auto* mb = qobject_cast<QMessageBox*>(box))
            text = mb->text();
        ModalDriver::press(QMessageBox::Ok)(box);
    });
    w->on_bookmarks();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(text.startsWith(QStringLiteral("There are actually no bookmarks!"))) << text.toStdString();
    // With nothing stored the message takes the place of the menu; an empty menu must not follow
    // it.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// ---------------------------------------------------------------- configuration menu

TEST_F(MenuWindow, ConfigurationMenuTogglesMouseOverAndStatusBar)
{
    WinTroskar* w = openWindow();
    // Set before the menu is filled, because the check marks have to show the state at that time.
    troskar::cfg.flagTreeMouseOverInfo = true;
    troskar::cfg.flagStatusBar = true;
    // Setting the flag does not touch the bar itself, so the test brings the two in line by hand.
    w->statusBar->setVisible(true);
    orv::XMenu menu(w);
    w->fill_config_menu(menu);
    EXPECT_EQ(entryTexts(menu),
              (QStringList{"Mouse Over Info", "Status Bar", "-", "Configuration Dialog", "-", "Language Editor"}));
    QAction* mouse = findEntry(menu, QStringLiteral("Mouse Over Info"));
    QAction* status = findEntry(menu, QStringLiteral("Status Bar"));
    EXPECT_TRUE(mouse->isCheckable() && mouse->isChecked());
    EXPECT_TRUE(status->isCheckable() && status->isChecked());

    // The same entry is triggered twice in this test, on to off and back to on, which shows that
    // it toggles and does not just switch off.
    status->trigger();
    // The entry takes effect later; the bar is looked at once the flag has changed.
    ASSERT_TRUE(processUntil([]() { return !troskar::cfg.flagStatusBar; }, 5000));
    EXPECT_FALSE(w->statusBar->isVisible());
    mouse->trigger();
    EXPECT_TRUE(processUntil([]() { return !troskar::cfg.flagTreeMouseOverInfo; }, 5000));
    status->trigger();
    ASSERT_TRUE(processUntil([]() { return troskar::cfg.flagStatusBar; }, 5000));
    EXPECT_TRUE(w->statusBar->isVisible());
}

// ---------------------------------------------------------------- combo box menu

TEST_F(MenuWindow, ComboMenuOffersPresetsOnlyWithRegularExpressions)
{
    WinTroskar* w = openWindow();
    // Combos of the test's own, empty at the start, so that the text a preset writes can be told
    // from any other.
    QComboBox pattern;
    pattern.setEditable(true);
    QComboBox content;
    content.setEditable(true);
    struct Case
    {
        bool regEx;
        QStringList expected;
    };
    for (const Case& c :
         std::vector<Case>{{false, {"Edit History"}}, {true, {"Edit History", "-", "Regular Expression>"}}}) {
        // The submenu depends on the window's switch at the time of filling, not on the text in
        // the combos.
        w->regEx = c.regEx;
        QMenu menu;
        w->fill_context_menu_combo(menu, &pattern, &content);
        EXPECT_EQ(entryTexts(menu), c.expected) << c.regEx;
    }

    // a preset chosen from the pattern's menu fills the content combo
    w->regEx = true;
    // The backslashes are doubled for C++ alone: the combo receives [\w\.-]+ with single ones.
    const std::vector<std::pair<QString, QString>> presets = {
        {"EMails", "([\\w\\.-]+@[\\w\\.-]+)"},
        {"HTML Title", "<title[^>]*>([^<]+)</title>"},
        {"XML Entities", "&#([0-9]+);"},
    };
    QMenu menu;
    w->fill_context_menu_combo(menu, &pattern, &content);
    QMenu* sub = findSubMenu(menu, QStringLiteral("Regular Expression"));
    ASSERT_NE(sub, nullptr);
    QStringList names;
    for (const auto& p : presets)
        names << p.first;
    // Compares the whole list, so an additional preset or another order fails here too.
    EXPECT_EQ(entryTexts(*sub), names);
    for (const auto& p : presets) {
        // The presets run one after the other on the same combo, so each has to replace the text
        // of the one before.
        findEntry(*sub, p.first)->trigger();
        EXPECT_TRUE(processUntil([&]() { return content.currentText() == p.second; }, 5000)) << p.first.toStdString();
        // The menu was made for the pattern combo, yet its own text has to stay empty: presets are
        // expressions for the content.
        EXPECT_TRUE(pattern.currentText().isEmpty());
    }
}

TEST_F(MenuWindow, ComboMenuShowsTheEditorsEntriesFirst)
{
    WinTroskar* w = openWindow();
    QComboBox combo(w);
    combo.setEditable(true);
    // A marker that is not null and is not followed. It makes the null below prove that the call
    // returned one, where a variable starting as null would pass untouched.
    QAction* chosen = reinterpret_cast<QAction*>(1);
    QStringList texts;
    // With no entry to pick the menu is closed by Escape, so the call has no choice to return. The
    // texts are copied while the menu is alive.
    withShownMenu([&]() { chosen = w->on_context_menu_combo(&combo); }, [&](QMenu* m) { texts = entryTexts(*m); });
    EXPECT_EQ(chosen, nullptr);
    // the line edit's own entries, then ours
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.last(), QStringLiteral("Edit History"));
    EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("-"));
    // Our part takes two places, the separator and "Edit History". More than 3 entries means that
    // at least two came from the line edit.
    EXPECT_GT(texts.size(), 3);
}

TEST_F(MenuWindow, EditHistoryReplacesTheItems)
{
    WinTroskar* w = openWindow();
    struct Case
    {
        const char* name;
        const char* current;
        int deleteRow; // -1: none
        bool accept;
        QStringList items;
        QString currentAfter;
    };
    // In the first row b is deleted in the dialog and the dialog then cancelled, so the combo
    // keeps all three. Next, c stays current though its row moves from 2 to 1. When the current b
    // goes, the first item a takes its place, not the neighbour c.
    const std::vector<Case> cases = {
        {"cancelled", "b", 1, false, {"a", "b", "c"}, "b"},
        {"other row deleted", "c", 0, true, {"b", "c"}, "c"},
        {"current deleted", "b", 1, true, {"a", "c"}, "a"},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"a", "b", "c"});
        combo.setCurrentText(QString::fromLatin1(c.current));
        ModalDriver driver;
        driver.then([&c](QWidget* dlg) {
            auto* list = ModalDriver::child<QListView>(dlg, "listHistory");
            // The delete button works on the list's current row, so the row is selected first.
            // This click acts at once; the one that closes the dialog is left for later, so that
            // the action can return before.
            if (c.deleteRow >= 0) {
                list->setCurrentIndex(list->model()->index(c.deleteRow, 0));
                ModalDriver::child<QPushButton>(dlg, "btDelete")->click();
            }
            ModalDriver::clickLater(ModalDriver::child<QPushButton>(dlg, c.accept ? "btOK" : "btCancel"));
        });
        // Comes back when the dialog has ended, so the driver and the items can be checked
        // directly.
        w->edit_combo_history(&combo);
        EXPECT_TRUE(driver.done()) << c.name;
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, c.items) << c.name;
        EXPECT_EQ(combo.currentText(), c.currentAfter) << c.name;
    }
}

// ---------------------------------------------------------------- where the menus are opened

TEST_F(MenuWindow, HotKeyButtonsAndComboEditorsOpenTheMenus)
{
    WinTroskar* w = openWindow();
    // Alt+B and the bookmarks button: with no bookmarks, the information box
    for (int round = 0; round < 2; ++round) {
        QString text;
        // Set up before the key press or click, as the box may hold the call until it is answered.
        ModalDriver driver;
        driver.then([&text](QWidget* box) {
            if (auto* mb = qobject_cast<QMessageBox*>(box))
                text = mb->text();
            ModalDriver::press(QMessageBox::Ok)(box);
        });
        if (round == 0)
            QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
        else
            w->buttonBookmarks->click();
        EXPECT_TRUE(processUntil([&driver]() { return driver.done(); }, 5000)) << round;
        EXPECT_TRUE(text.startsWith(QStringLiteral("There are actually no bookmarks!"))) << round;
    }

    // a right click into a search combo's editor
    for (QComboBox* combo : {static_cast<QComboBox*>(w->comboPattern), static_cast<QComboBox*>(w->comboContent)}) {
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        QStringList texts;
        withShownMenu(
            [combo]() {
                QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2));
                // Sent straight to the line edit, where a real right click would arrive. The call
                // may last as long as the menu is open, and the timer of withShownMenu closes it.
                QApplication::sendEvent(combo->lineEdit(), &e);
            },
            [&texts](QMenu* m) { texts = entryTexts(*m); });
        EXPECT_TRUE(texts.contains(QStringLiteral("Edit History"))) << texts.join("|").toStdString();
    }

    // a right press on the configuration button
    auto* config = w->findChild<QWidget*>(QStringLiteral("buttonConfig"));
    ASSERT_NE(config, nullptr);
    QStringList texts;
    withShownMenu(
        [&]() {
            QTest::mousePress(config, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
            // Keeps events running until the inspection has filled the texts, in case the menu
            // opens after the press has returned.
            processUntil([&texts]() { return !texts.isEmpty(); }, 5000);
            // Completes the click, so that no button stays pressed for what follows.
            QTest::mouseRelease(config, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
        },
        [&texts](QMenu* m) { texts = entryTexts(*m); });
    // value() gives an empty string when the list is empty, so a missing menu fails the comparison
    // and does not break the test off.
    EXPECT_EQ(texts.value(0), QStringLiteral("Mouse Over Info"));
}

TEST_F(MenuWindow, RightClickInTheTreeOpensItsMenuForThatEntry)
{
    WinTroskar* w = openWindow();
    const QString target = path(QStringLiteral("sub"));
    w->treeView->selectFile(target, false);
    ASSERT_TRUE(processUntil([&]() { return w->currentFile().absoluteFilePath() == target; }, 10000));
    ASSERT_TRUE(processUntil(
        [&]() {
            // Scrolls on each try, because rows arriving in the tree can still move the entry. A
            // click meets the entry once the centre of its row lies inside the viewport.
            const QModelIndex i = w->treeView->selected_ModelIndex();
            w->treeView->scrollTo(i);
            return w->treeView->viewport()->rect().contains(w->treeView->visualRect(i).center());
        },
        5000));
    // Taken after the wait, when the row has its place. The position is in the coordinates of the
    // viewport, which therefore gets the mouse events, not the tree view around it.
    const QPoint at = w->treeView->visualRect(w->treeView->selected_ModelIndex()).center();
    QStringList texts;
    withShownMenu(
        [&]() {
            QTest::mousePress(w->treeView->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(w->treeView->viewport(), Qt::RightButton, Qt::NoModifier, at);
        },
        [&texts](QMenu* m) { texts = entryTexts(*m); });
    // a folder's menu
    EXPECT_EQ(texts.value(texts.size() - 1), QStringLiteral("Deep Info")) << texts.join("|").toStdString();
    // "Properties" belongs to files, so its absence confirms that the menu was made for the
    // folder.
    EXPECT_FALSE(texts.contains(QStringLiteral("Properties")));
}

// ---------------------------------------------------------------- desktop hand-overs

namespace {

// Sets an environment variable for the life of the object, then restores it.
class EnvValue
{
public:
    // The members are initialized in the order of their declaration, before the body runs, so
    // saved and had hold the state before the change. The name is kept as a pointer and has to
    // outlive the object; string literals do.
    EnvValue(const char* name, const QByteArray& value)
        : key(name), saved(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        // A null value removes the variable, while an empty one that is not null would set it to
        // an empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvValue()
    {
        // The saved text alone cannot tell a variable that was empty from one that was not set, so
        // had decides between restoring and removing.
        if (had)
            qputenv(key, saved);
        else
            qunsetenv(key);
    }

private:
    const char* key;
    const QByteArray saved;
    const bool had;
};

// Finds the failure message by its object name, at any depth below w. Hidden ones are passed over,
// since a closed box may exist until its deletion; null means that none is on screen.
QMessageBox* shownFailure(QWidget* w)
{
    for (QMessageBox* box : w->findChildren<QMessageBox*>(QStringLiteral("failureMessage"))) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

// Terminal, file manager and default program fail visibly: the reason is shown in a message that
// leaves the window usable. The terminal is pinned to fakes; the machine's programs play no part.
TEST_F(MenuWindow, FailedDesktopHandOversShowTheirReason)
{
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    const QString broken = path(QStringLiteral("bin/broken-term"));
    // The script exists, but the interpreter it names does not, so the file is found and starting
    // it fails.
    writeFile(broken, "#!/no/such/interpreter\n");
    // It needs the right to execute, otherwise it might be passed over as no program instead of
    // failing at the start.
    ASSERT_TRUE(QFile(broken).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // an empty search path: only $TERMINAL can name a terminal
    const EnvValue searchPath("PATH", QFile::encodeName(path(QStringLiteral("sub"))));
    // These two stand in for the desktop: they report failure at once, so the test opens no
    // program or folder window on the machine.
    orv::XTools::setUrlOpener([](const QUrl&) { return false; });
    orv::XTools::setFolderShower([](const QString&, bool) { return false; });

    struct Case
    {
        const char* name;
        QByteArray terminal;
        QString entry;
        QString reason;
    };
    // A null terminal leaves TERMINAL unset. Together with the search path above no terminal can
    // be found, which separates "none found" in the second row from "found but not started" in the
    // first.
    const Case cases[] = {
        {"terminal that fails to start", QFile::encodeName(broken), QStringLiteral("Terminal"),
         QStringLiteral("could not be started")},
        {"no terminal at all", QByteArray(), QStringLiteral("Terminal"), QStringLiteral("No terminal program found")},
        {"file manager", QByteArray(), QStringLiteral("File Manager"), QStringLiteral("No file manager could show")},
        // the search path holds no xdg-open: the box names it as the cause
        {"default program", QByteArray(), QStringLiteral("Open With Default Program"),
         QStringLiteral("No program could open '%1'.\n\nxdg-open was not found on the PATH; the package xdg-utils "
                        "provides it.")
             .arg(QFileInfo(file).absoluteFilePath())},
    };
    for (const Case& c : cases) {
        // Lives for one row and puts the variable back before the next row sets its own.
        const EnvValue terminal("TERMINAL", c.terminal);
        orv::XMenu menu(w);
        w->fill_contextMenu_treeView(menu, QFileInfo(file));
        QAction* a = findEntry(menu, c.entry);
        ASSERT_NE(a, nullptr) << c.name;
        a->trigger();
        // a failed start is told when the child's exec fails: on a crowded machine a sanitized
        // process's fork and exec alone took over 10 s, so the bound only guards against a hang
        ASSERT_TRUE(processUntil([w]() { return shownFailure(w) != nullptr; }, 60000)) << c.name;
        QMessageBox* box = shownFailure(w);
        EXPECT_TRUE(box->text().contains(c.reason)) << c.name << ": " << box->text().toStdString();
        // The message must not block: it is not modal itself, and no other modal window may be
        // open beside it.
        EXPECT_EQ(box->windowModality(), Qt::NonModal) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
        box->close();
        // The next row looks for a visible box, so this one has to be off the screen first or its
        // old reason would be read again.
        EXPECT_TRUE(processUntil([w]() { return shownFailure(w) == nullptr; }, 5000)) << c.name;
    }
    // The fakes were set for the class, not for this window, and would otherwise reach later tests
    // in the same process.
    orv::XTools::setUrlOpener({});
    orv::XTools::setFolderShower({});
}
