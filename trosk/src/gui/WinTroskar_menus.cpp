// The main window's pop-up menus: bookmarks, the context menus of the tree and of the right side,
// the configuration menu of the search panel and the context menu of the search combo boxes.
#include "gui/WinTroskar.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/DesktopHandOver.h"
#include "gui/IconPath.h"
#include "gui/PanelResults.h"
#include "dir/WebSearchMenu.h"
#include "dir/XContainerPreviews.h"
#include "gui/apps/Bookmarks.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/dia/BookmarkActions.h"
#include "gui/dia/DiaHistory.h"

#include <orv/Log.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace troskar {

namespace {

// Because this wait is not 0, disposeMenu keeps a menu alive until its chosen entry has done its
// work. With 0 the menu would be handed to deleteLater as soon as it had closed.
constexpr unsigned long long kMenuWaitMs = 200;

// an entry whose work runs 200 ms after it was chosen
orv::XAction* entry(QMenu& menu, const QString& text, std::function<void()> work)
{
    orv::XAction* a = orv::XMenu::createAction(&menu, text, false, false, true, kMenuWaitMs);
    a->listener = std::move(work);
    return a;
}

// The factories give an action to the menu's parent widget; the actions of this menu go to the
// menu itself, so that they end with it.
void adoptActions(QMenu* menu)
{
    QWidget* owner = menu->parentWidget();
    if (!owner)
        return;
    // An action whose parent is something other than the owner keeps it. Without the move, the
    // actions of each menu opened would stay behind as children of the long-lived window.
    // actions() returns a copy of the list, so changing parents inside the loop does not disturb
    // it.
    for (QAction* a : menu->actions()) {
        if (a->parent() == owner)
            a->setParent(menu);
    }
}

// After a menu has been shown: it is deleted at once, or after the delayed work of the chosen
// entry has run (that entry belongs to the menu).
void disposeMenu(QMenu* menu, QAction* chosen)
{
    // Done before the branch below, because on both paths the menu is what takes its actions with
    // it when it is deleted.
    adoptActions(menu);
    // The cast gives null in two cases: the menu was closed without a choice, or the choice was a
    // plain QAction, such as Copy or Paste from a line edit's standard menu. Neither has delayed
    // work, so the menu can go without waiting.
    auto* delayed = dynamic_cast<orv::XAction*>(chosen);
    if (delayed && delayed->getWaitAsync_Milliseconds() != 0) {
        QPointer<QMenu> guard(menu);
        // Added next to the work stored by entry(), not in place of it. The running listener is
        // held by an action that ends with the menu, so a direct delete would destroy it during
        // its own call; deleteLater waits for the event loop. The guard covers a menu that went
        // with its window during the wait.
        delayed->listener += [guard]() {
            if (guard)
                guard->deleteLater();
        };
        return;
    }
    menu->deleteLater();
}

} // namespace

// ---------------------------------------------------------------- showing

orv::XMenu* WinTroskar::new_menu()
{
    // The window is the parent, so a menu that is still open or still waiting for its entry is
    // deleted along with the window. That is why the code that shows menus watches them with a
    // QPointer.
    auto* menu = new orv::XMenu(this);
    // QMenu hides the tool tips of its actions unless told otherwise; the bookmark entries carry
    // their path there.
    menu->setToolTipsVisible(true);
    return menu;
}

// Blocks until the menu is closed and takes over the menu: the caller must not use or delete it
// afterwards. The result is null if nothing was chosen. Otherwise the action may be about to end
// with its menu, so it can be compared at once but should not be kept.
QAction* WinTroskar::show_menu(orv::XMenu* menu)
{
    QPointer<orv::XMenu> guard(menu);
    QAction* chosen = menu->exec(QCursor::pos());
    // exec runs an event loop of its own, in which the window can be destroyed and take its child
    // menu along. In that case nothing is left to dispose of.
    if (guard)
        disposeMenu(guard, chosen);
    return chosen;
}

// ---------------------------------------------------------------- bookmarks menu

bool WinTroskar::fill_bookmarks_menu(orv::XMenu& menu)
{
    const std::vector<BookmarkPair> list = Bookmarks::from_tree(Bookmarks::get_tree());
    // Leaves the menu untouched, so the caller can tell from false alone that there is nothing to
    // show.
    if (list.empty())
        return false;
    for (const BookmarkPair& bm : list) {
        orv::XAction* a = entry(menu, bm.first, [this, path = bm.second]() {
            // read again: the store may have changed while the menu was open
            const BookmarkPair now = Bookmarks::get_bookmark(Bookmarks::get_tree(), path);
            orv::logDebug("WinTroskar::on_bookmarks <$> <$>", now.first, now.second);
            // The tree view and the path are tested when the entry runs, not when the menu is
            // built. If the lookup gives an empty path, the click has no effect.
            if (treeView && !now.second.isEmpty())
                treeView->selectFile(QFileInfo(now.second).absoluteFilePath(), true);
        });
        a->setToolTip(bm.second);
        a->setIcon(orv::XTools::get_file_icon_association(bm.second));
    }
    menu.addSeparator();
    orv::XAction* edit = entry(menu, orv::xt(QStringLiteral("Edit Bookmarks")), [this]() { on_edit_bookmarks(); });
    edit->setIcon(QIcon(iconPath(QStringLiteral("edit.svg"))));
    return true;
}

void WinTroskar::on_bookmarks()
{
    orv::logDebug("WinTroskar::on_bookmarks");
    orv::XMenu* menu = new_menu();
    if (!fill_bookmarks_menu(*menu)) {
        // This menu was never shown, so no entry can be waiting to run and a direct delete is
        // enough. Menus that are shown are disposed of by show_menu.
        delete menu;
        orv::XBox::info(this, orv::xt(QStringLiteral("Bookmarks")),
                        orv::xt(QStringLiteral("There are actually no bookmarks!\nHow to create ?\nContext Menu "
                                               "somewhere\nand select add bookmark!")));
        return;
    }
    show_menu(menu);
}

void WinTroskar::on_edit_bookmarks()
{
    BookmarkActions::edit_bookmarks(this);
}

// ---------------------------------------------------------------- bookmark entries

void WinTroskar::context_menu_bookmark(orv::XMenu& menu, const QFileInfo& fi)
{
    orv::logDebug("WinTroskar::context_menu_bookmark");
    const QString path = fi.absoluteFilePath();
    // Bookmarks are looked up by absolute path, so a file given by a relative path finds the same
    // bookmark. The menu gets either Edit and Remove or Add, according to the store at the time
    // the menu is built.
    if (Bookmarks::contains(Bookmarks::get_tree(), path)) {
        entry(menu, orv::xt(QStringLiteral("Edit Bookmark")), [this, path]() {
            // Asked again because the bookmark may have been removed while the menu was open. The
            // pair is read here too, so the editor starts with the current name and not with the
            // one from when the menu was built.
            if (Bookmarks::contains(Bookmarks::get_tree(), path))
                on_edit_bookmark(Bookmarks::get_bookmark(Bookmarks::get_tree(), path));
        });
        entry(menu, orv::xt(QStringLiteral("Remove Bookmark")), [this, fi]() { on_remove_bookmark(fi); });
        return;
    }
    entry(menu, orv::xt(QStringLiteral("Add Bookmark")), [this, fi]() { on_add_bookmark(fi); });
}

void WinTroskar::on_add_bookmark(const QFileInfo& fi)
{
    BookmarkActions::add_bookmark(this, fi);
}

void WinTroskar::on_edit_bookmark(const std::pair<QString, QString>& bookmark)
{
    BookmarkActions::edit_bookmark(this, bookmark);
}

void WinTroskar::on_remove_bookmark(const QFileInfo& fi)
{
    orv::logDebug("WinTroskar::on_remove_bookmark <$>", fi.absoluteFilePath());
    BookmarkActions::remove_bookmark(this, fi);
    Bookmarks::get_tree().show(orv::XTypeSupporter::basicTypes(), 0, QString(), false, -1);
}

// ---------------------------------------------------------------- clipboard and web search

void WinTroskar::context_menu_fi_path_to_clipboard(orv::XMenu& menu, const QFileInfo& fi)
{
    // The text is taken out of fi now, so the work needs neither the window nor the reference,
    // which may no longer be valid when the entry runs.
    entry(menu, orv::xt(QStringLiteral("Copy Path to Clipboard")), [path = fi.absoluteFilePath()]() {
        orv::logDebug("WinTroskar::context_menu_fi_path_to_clipboard");
        orv::XClipboard::setText(path);
    });
}

void WinTroskar::context_menu_fi_name_to_clipboard(orv::XMenu& menu, const QFileInfo& fi)
{
    entry(menu, orv::xt(QStringLiteral("Copy Filename to Clipboard")), [name = fi.fileName()]() {
        orv::logDebug("WinTroskar::context_menu_fi_name_to_clipboard");
        orv::XClipboard::setText(name);
    });
}

void WinTroskar::context_menu_webSearchFile(orv::XMenu& menu, const QFileInfo& fi)
{
    // create_web_search_menu returns a function, which is called at once with the menu and the
    // search text. The text is the bare file name, so the folder path does not become part of the
    // query.
    create_web_search_menu(orv::xt(QStringLiteral("Web Search")))(menu, fi.fileName());
    // Logged while the menu is being built, so this line in the log does not mean that a search
    // was started.
    orv::logInfo("WinTroskar::context_menu_webSearchFile, fi: '$'", fi.absoluteFilePath());
}

// ---------------------------------------------------------------- context menus

namespace {

// "Window", "File Manager" and "Terminal" at the file
void addPlaceEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    // Each lambda copies fi: the entries run after the method that built the menu has returned,
    // when a captured reference could be dangling.
    entry(menu, orv::xt(QStringLiteral("Window")), [win, fi]() { win->on_open_new_win_here(fi); });
    entry(menu, orv::xt(QStringLiteral("File Manager")), [win, fi]() { DesktopHandOver::showInFileManager(win, fi); });
    entry(menu, orv::xt(QStringLiteral("Terminal")), [win, fi]() { DesktopHandOver::openTerminal(win, fi); });
}

// "Tree": selects the file in the folder tree
void addTreeEntry(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    entry(menu, orv::xt(QStringLiteral("Tree")), [win, path = fi.absoluteFilePath()]() {
        if (win->treeView)
            win->treeView->selectFile(path, true);
    });
}

// rename and delete, unless the program is read-only
void addModifyEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    // The test comes before the separator, so a read-only program does not get two separators in a
    // row from this method and its caller.
    if (cfg.flag_tro_read_only)
        return;
    menu.addSeparator();
    win->create_rename_delete(&menu, fi);
}

// the clipboard, web-search and bookmark entries
void addCopyEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    win->context_menu_fi_path_to_clipboard(menu, fi);
    win->context_menu_fi_name_to_clipboard(menu, fi);
    menu.addSeparator();
    win->context_menu_webSearchFile(menu, fi);
    menu.addSeparator();
    win->context_menu_bookmark(menu, fi);
}

// the entries shared by both context menus from "Window" to the bookmark entries
void addCommonEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    // The menu for search results does not use this method, because it puts the open, rename and
    // delete entries between these two groups.
    addPlaceEntries(win, menu, fi);
    menu.addSeparator();
    addCopyEntries(win, menu, fi);
}

// The menus of the tree and of the right side add these entries for anything that is not a
// directory; the menu for search results adds them for directories too.
void addOpenEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi)
{
    win->create_open_with_app(&menu, fi);
    entry(menu, orv::xt(QStringLiteral("Open With Default Program")),
          [win, fi]() { DesktopHandOver::openWithDefaultProgram(win, fi); });
}

// "View" in a window of its own and "View with ..." one of the window's previews, each entry of the
// sub-menu running what workFor gives for its preview
void addViewEntries(WinTroskar* win, orv::XMenu& menu, const QFileInfo& fi,
                    const std::function<std::function<void()>(orv::Preview*)>& workFor)
{
    entry(menu, orv::xt(QStringLiteral("View")), [win, fi]() { win->on_open_stand_alone_preview(fi, FileResult()); });
    orv::XMenu* sub = menu.createSubMenu(orv::xt(QStringLiteral("View with ...")));
    if (!win->containerPreview)
        return;
    // workFor is called now, once for each preview, and what it returns runs later. The caller
    // thus decides what survives until the click: the tree menu keeps the preview pointer and
    // checks it again, the right side keeps just the preview's type.
    for (orv::Preview* p : win->containerPreview->allPreviews())
        entry(*sub, p->name(), workFor(p));
}

} // namespace

void WinTroskar::fill_contextMenu_treeView(orv::XMenu& menu, const QFileInfo& fi)
{
    // Both can be false, for example for a path that no longer exists. Then the View entries are
    // left out, but the open entries and Properties are still offered, because those depend on it
    // not being a directory.
    const bool file = fi.isFile();
    const bool dir = fi.isDir();
    if (file) {
        addViewEntries(this, menu, fi, [this, fi](orv::Preview* p) {
            return [this, p, fi]() {
                // p is a plain pointer kept during the delay. It is looked up among the
                // container's present previews before it is used, so one that has been removed
                // meanwhile is not touched.
                if (!containerPreview || containerPreview->allPreviews().count(p) == 0)
                    return;
                p->open_file(fi);
                containerPreview->setCurrentWidget(p->widget_preview());
                // While the search results are in front, the preview would change unseen behind
                // them, so the container is brought forward. If some other page is showing, the
                // stack is left as it is.
                if (stacked && panelResults && stacked->isCurrentWidget(panelResults))
                    stacked->setCurrentWidget(containerPreview);
            };
        });
        menu.addSeparator();
    }
    if (!dir)
        addOpenEntries(this, menu, fi);
    addModifyEntries(this, menu, fi);
    menu.addSeparator();
    addCommonEntries(this, menu, fi);
    if (dir) {
        menu.addSeparator();
        entry(menu, orv::xt(QStringLiteral("Deep Info")), [this, fi]() {
            orv::logDebug("WinTroskar::on_contextMenu_treeView - deep view");
            orv::logDebug("WinTroskar::on_deep_view, fi:$", fi.absoluteFilePath());
            // The container and its directory preview are looked up when the entry runs, so a
            // pointer from the time the menu was built is not needed.
            if (containerPreview) {
                if (AbstractPreviewDir* d = containerPreview->previewDirectory())
                    d->onDeepInfo();
            }
        });
    } else {
        menu.addSeparator();
        entry(menu, orv::xt(QStringLiteral("Properties")), [this, fi]() { on_open_stand_alone_preview(fi); });
    }
}

void WinTroskar::on_contextMenu_treeView(const QFileInfo& fi)
{
    orv::logDebug("WinTroskar::on_contextMenu_treeView, fi:$", fi.absoluteFilePath());
    orv::XMenu* menu = new_menu();
    fill_contextMenu_treeView(*menu, fi);
    show_menu(menu);
}

void WinTroskar::fill_contextMenu_rightSide(orv::XMenu& menu, const QFileInfo& fi, AbstractPreviewDir* previewDir)
{
    const bool file = fi.isFile();
    const bool dir = fi.isDir();
    if (file) {
        addViewEntries(this, menu, fi, [this](orv::Preview* p) {
            // The choice goes to the widget that has the keyboard focus when the entry runs, not
            // to a view fixed when the menu was built. If no widget of the program has the focus,
            // nothing is selected.
            return [this, type = p->type()]() {
                if (QWidget* focus = QApplication::focusWidget())
                    select_preview(focus, type);
            };
        });
    }
    addTreeEntry(this, menu, fi);
    if (!dir) {
        menu.addSeparator();
        addOpenEntries(this, menu, fi);
    }
    addModifyEntries(this, menu, fi);
    menu.addSeparator();
    addCommonEntries(this, menu, fi);
    if (dir) {
        // The directory view passed by the caller comes first, and the one in the preview
        // container is the fallback. If neither exists, the entry is left out.
        AbstractPreviewDir* deep = previewDir;
        if (!deep && containerPreview)
            deep = containerPreview->previewDirectory();
        if (deep) {
            menu.addSeparator();
            // deep itself is a plain pointer, so its widget is watched in its place. If the view
            // is closed before the delayed entry runs, alive is null and deep is not used. This
            // relies on deep living at least as long as its widget.
            QPointer<QWidget> alive(deep->widget_preview());
            orv::XAction* a = entry(menu, orv::xt(QStringLiteral("Deep Info")), [deep, alive]() {
                orv::logDebug("WinTroskar::on_contextMenu_rightSide - prev dir, deep info");
                if (alive)
                    deep->onDeepInfo();
            });
            a->setToolTip(orv::xt(QStringLiteral("Count files recursively")));
        }
    } else {
        entry(menu, orv::xt(QStringLiteral("Properties")), [this, fi]() { on_open_stand_alone_preview(fi); });
    }
}

void WinTroskar::on_contextMenu_rightSide(const QFileInfo& fi, AbstractPreviewDir* previewDir)
{
    orv::logDebug("WinTroskar::on_contextMenu_rightSide, fi:$", fi.absoluteFilePath());
    orv::XMenu* menu = new_menu();
    fill_contextMenu_rightSide(*menu, fi, previewDir);
    show_menu(menu);
}

void WinTroskar::fill_contextMenu_rightSide_FileResults(orv::XMenu& menu, const FileResult& result)
{
    const QFileInfo fi = result.fileInfo;
    // The whole result is copied, so the preview window gets the search result along with the
    // file; Properties further down passes the file alone.
    if (fi.isFile())
        entry(menu, orv::xt(QStringLiteral("View")), [this, fi, result]() { on_open_stand_alone_preview(fi, result); });
    addTreeEntry(this, menu, fi);
    menu.addSeparator();
    addPlaceEntries(this, menu, fi);
    menu.addSeparator();
    addOpenEntries(this, menu, fi);
    addModifyEntries(this, menu, fi);
    menu.addSeparator();
    addCopyEntries(this, menu, fi);
    if (!fi.isDir()) {
        menu.addSeparator();
        entry(menu, orv::xt(QStringLiteral("Properties")), [this, fi]() { on_open_stand_alone_preview(fi); });
    }
}

void WinTroskar::onContextMenu_rightSide_FileResults(const FileResult& result)
{
    orv::logDebug("WinTroskar::onContextMenu_rightSide_FileResults, fResult:$ hits:$",
                  result.fileInfo.absoluteFilePath(), result.hits_as_string());
    orv::XMenu* menu = new_menu();
    fill_contextMenu_rightSide_FileResults(*menu, result);
    show_menu(menu);
}

// ---------------------------------------------------------------- configuration menu

void WinTroskar::fill_config_menu(orv::XMenu& menu)
{
    // The two flags after the text make the entry checkable and set its first state from the
    // configuration, so the tick shows the current setting each time the menu is built.
    orv::XAction* mouseOver = orv::XMenu::createAction(&menu, QStringLiteral("Mouse Over Info"), true,
                                                       cfg.flagTreeMouseOverInfo, true, kMenuWaitMs);
    // Qt toggles a checkable action before it reports the click, so isChecked() is already the new
    // state: with the flag true, a click stores false. The listener may hold its own action
    // because it ends with it.
    mouseOver->listener = [mouseOver]() { cfg.flagTreeMouseOverInfo = mouseOver->isChecked(); };
    orv::XAction* status =
        orv::XMenu::createAction(&menu, QStringLiteral("Status Bar"), true, cfg.flagStatusBar, true, kMenuWaitMs);
    status->listener = [this, status]() {
        cfg.flagStatusBar = status->isChecked();
        // Storing the flag does not change a status bar that is already on screen, so it is shown
        // or hidden here as well.
        if (statusBar)
            statusBar->setVisible(cfg.flagStatusBar);
    };
    menu.addSeparator();
    orv::XAction* dialog = entry(menu, QStringLiteral("Configuration Dialog"), [this]() { on_config(); });
    dialog->setIcon(QIcon(iconPath(QStringLiteral("wheel.svg"))));
    menu.addSeparator();
    entry(menu, orv::xt(QStringLiteral("Language Editor")), []() { on_lang_editor(); });
}

void WinTroskar::on_config_menu()
{
    orv::XMenu* menu = new_menu();
    fill_config_menu(*menu);
    show_menu(menu);
}

// ---------------------------------------------------------------- combo box menu

void WinTroskar::fill_context_menu_combo(QMenu& menu, QComboBox* combo, QComboBox* content)
{
    if (!combo)
        return;
    // Built without entry(), so kMenuWaitMs is not passed and the action has to be put into the
    // menu by hand. disposeMenu asks the action itself whether it waits.
    auto* history = new orv::XAction(&menu, orv::xt(QStringLiteral("Edit History")));
    QPointer<QComboBox> target(combo);
    history->listener = [this, target]() {
        if (target)
            edit_combo_history(target);
    };
    menu.addAction(history);
    // The presets below are regular expressions and would be of no use as plain search text, so
    // they are offered just while that mode is on.
    if (!regEx.get())
        return;
    menu.addSeparator();
    // With the menu as parent, the sub-menu ends together with it.
    auto* sub = new orv::XMenu(orv::xt(QStringLiteral("Regular Expression")), &menu);
    menu.addMenu(sub);
    // A preset goes into the content box, even when the menu was opened on one of the other boxes,
    // and it replaces the whole text there.
    QPointer<QComboBox> contentGuard(content);
    // Each pattern puts the wanted part into its first group. The title pattern needs at least one
    // character and stops at the next tag, so an empty title does not match. The entity pattern
    // accepts decimal digits alone: it finds the number 228, but not the hexadecimal form, which
    // has an x before the digits.
    const std::pair<const char*, const char*> presets[] = {
        {"EMails", "([\\w\\.-]+@[\\w\\.-]+)"},
        {"HTML Title", "<title[^>]*>([^<]+)</title>"},
        {"XML Entities", "&#([0-9]+);"},
    };
    for (const auto& preset : presets) {
        entry(*sub, orv::xt(QString::fromLatin1(preset.first)),
              [contentGuard, pattern = QString::fromLatin1(preset.second)]() {
                  if (contentGuard)
                      contentGuard->setEditText(pattern);
              });
    }
}

QAction* WinTroskar::on_context_menu_combo(QComboBox* combo)
{
    if (!combo)
        return nullptr;
    QLineEdit* edit = combo->lineEdit();
    // The line edit's standard menu brings undo, cut, copy and paste, and it belongs to the
    // caller. A box that is not editable has no line edit and starts with an empty menu.
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(combo);
    menu->addSeparator();
    fill_context_menu_combo(*menu, combo, comboContent);
    // The same steps as in show_menu, which cannot be used here because it takes an orv::XMenu and
    // the standard menu is a plain QMenu.
    QPointer<QMenu> guard(menu);
    QAction* chosen = menu->exec(QCursor::pos());
    if (guard)
        disposeMenu(guard, chosen);
    return chosen;
}

void WinTroskar::connect_search_panel_menus()
{
    if (buttonBookmarks)
        *buttonBookmarks += [this]() { on_bookmarks(); };
    // Found by object name: if the button is renamed elsewhere, this finds nothing and the button
    // stays without its click, with no error. The same goes for the configuration button below.
    if (auto* apps = findChild<orv::XButton*>(QStringLiteral("buttonApps")))
        *apps += []() { open_editor_apps(); };
    // a click on the configuration button runs the configuration command (connected with it)
    if (auto* config = findChild<orv::XButton*>(QStringLiteral("buttonConfig"))) {
        // the menu opens once the press has been handled
        config->listenerMousePressRight +=
            [this](const orv::XMouseEvent&) { QTimer::singleShot(0, this, [this]() { on_config_menu(); }); };
    }
    for (QComboBox* combo : {static_cast<QComboBox*>(comboPattern), static_cast<QComboBox*>(comboNotPattern),
                             static_cast<QComboBox*>(comboContent)}) {
        if (!combo)
            continue;
        // an editable combo box gets its right clicks through its line edit
        QWidget* target = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
        // With this policy the widget sends customContextMenuRequested and does not open its own
        // menu. Without it, a right click on the line edit would bring up the standard menu
        // without the history and preset entries.
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        QPointer<QComboBox> guard(combo);
        // The position is ignored because the menu opens at the mouse pointer. The window is the
        // context object, so the connection ends with it; the combo box is guarded separately,
        // since the sender may be its line edit.
        connect(target, &QWidget::customContextMenuRequested, this, [this, guard](const QPoint&) {
            if (guard)
                on_context_menu_combo(guard);
        });
    }
}

void WinTroskar::edit_combo_history(QComboBox* combo)
{
    if (!combo)
        return;
    QPointer<QComboBox> guard(combo);
    const QString current = combo->currentText();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const auto result = DiaHistory::edit_history(this, items);
    // If second is false the edited list is dropped and the box keeps its entries. The box is
    // tested after the dialog has returned, as it may have gone in the meantime.
    if (!result.second || !guard)
        return;
    // clear() also wipes the edit text, which is why the current text was saved before. With
    // entries a, b, c and b showing, deleting c brings b back; deleting b leaves what addItems has
    // set, normally the first entry.
    guard->clear();
    guard->addItems(result.first);
    if (result.first.contains(current))
        guard->setCurrentText(current);
}

} // namespace troskar
