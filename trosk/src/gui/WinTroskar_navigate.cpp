// The navigation bar of the main window, its history menu and the thumbnail size steps.
#include "gui/NavigationBar.h"

#include "dir/PreviewDir.h"
#include "gui/IconPath.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/event/XMouseEvent.h>

#include <QApplication>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <array>

namespace troskar {

namespace {

// Must stay in ascending order: next_thumb_size takes the first match from the front when growing
// and from the back when shrinking.
constexpr std::array<unsigned int, 6> kThumbSizes{{64, 90, 128, 160, 200, 256}};
const QSize kIcon(16, 16);

// the chosen entry of a menu runs this long after the menu closed
constexpr int kMenuDelayMs = 200;

} // namespace

// Sets just the direction of the layout. The window pointer and the buttons come with setup(),
// which has to run before the bar is used.
WinTroskar::NavigationBar::NavigationBar() : orv::XPanel(Qt::Horizontal) {}

WinTroskar::NavigationBar::~NavigationBar() = default;

// To be called once, since a second call would add another set of widgets and listeners. w is kept
// as a plain pointer and used without a test, so it must not be null and must outlive the bar.
void WinTroskar::NavigationBar::setup(WinTroskar* w)
{
    win = w;
    auto historyMenuOnRight = [this](orv::XButton* b) {
        b->listenerMousePressRight += [this](const orv::XMouseEvent& e) {
            if (e.isRightButton(true))
                win->show_history_menu();
        };
    };

    buttonBack = createButtonImageIcon(
        iconPath(QStringLiteral("ar_left.svg")),
        orv::xt("Go backward one directory  [ Alt + left arrow ]\nRight click for context menu !"), kIcon);
    *buttonBack += [this]() { win->on_navi_back(); };
    historyMenuOnRight(buttonBack);

    buttonForward = createButtonImageIcon(
        iconPath(QStringLiteral("ar_right.svg")),
        orv::xt("Go forward one directory [ Alt + right arrow ]\nRight click for context menu !"), kIcon);
    *buttonForward += [this]() { win->on_navi_forward(); };
    historyMenuOnRight(buttonForward);

    buttonUp = createButtonImageIcon(
        iconPath(QStringLiteral("ar_up.svg")),
        orv::xt("Go to parent directory  [ Alt + up arrow ]\nRight click for context menu !"), kIcon);
    *buttonUp += [this]() { win->on_navi_up(); };
    historyMenuOnRight(buttonUp);

    buttonRoot =
        createButtonImageIcon(iconPath(QStringLiteral("root.svg")), orv::xt("Go to root directory [ Alt + r ]"), kIcon);
    *buttonRoot += [this]() { win->on_navi_root(); };

    buttonFilterDirs =
        createButtonImageIcon595(iconPath(QStringLiteral("filter_dir.svg")), orv::xt("Filter main directories"), kIcon);
    // Read once, so that the filter and its button start in the same state. registerButton then
    // ties the two together.
    const bool useFilter = cfg.flagUseFilter;
    win->useFilter = useFilter;
    win->useFilter.registerButton(buttonFilterDirs, true, useFilter);

    orv::XButton* refresh =
        createButtonImageIcon(iconPath(QStringLiteral("refresh.svg")), orv::xt("Refresh [ F5 ]"), kIcon);
    *refresh += [this]() {
        orv::logInfo("WinTroskar_navigate::on_refresh");
        win->on_refresh();
    };

    editPath = new orv::XLineEdit(QString(), QString());
    if (!editPath)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));
    add_widget(editPath);
    // The path field takes the free width, while the size panel further down is set up as not
    // growable.
    orv::XPanel::setGrowable(editPath);

    buttonThumbs =
        createButtonImageIcon595(iconPath(QStringLiteral("picture.svg")), orv::xt("Thumbs ( Symbolic View )"), kIcon);
    buttonThumbs->setCheckable(true);
    // Pressed gives mode 2 and released gives 0. The listener at the end tests the same 2, so the
    // two places have to be changed together.
    buttonThumbs->listenerToggled += [this](bool checked) { win->on_view_mode(checked ? 2 : 0); };

    panelThumbSize = new orv::XPanel();
    add_widget(panelThumbSize);
    panelThumbSize->set_args(Qt::Horizontal, orv::NOT_GROWABLE, QMargins(0, 0, 0, 0), -1);
    // Hidden until the view flags report the thumbnail view, because Smaller and Bigger concern
    // nothing else.
    panelThumbSize->setVisible(false);
    orv::XButton* smaller =
        panelThumbSize->createButtonImageIcon(iconPath(QStringLiteral("minus.svg")), orv::xt("Smaller"), kIcon);
    *smaller += [this]() { win->on_thumb_size(false); };
    orv::XButton* bigger =
        panelThumbSize->createButtonImageIcon(iconPath(QStringLiteral("plus.svg")), orv::xt("Bigger"), kIcon);
    *bigger += [this]() { win->on_thumb_size(true); };

    // the view flags change in the GUI thread (the toggle, the view hot keys)
    win->viewFlags.listenerChanges +=
        [this](const orv::BitFlags<unsigned int>&, const orv::BitFlags<unsigned int>& now) {
            const bool thumbs = now.isFlag(2);
            panelThumbSize->setVisible(thumbs);
            // setChecked would otherwise report a toggle, and its listener would call on_view_mode
            // again in the middle of the change being handled. With the signals blocked, a hot key
            // can switch the view and the button merely follows.
            const QSignalBlocker block(buttonThumbs);
            buttonThumbs->setChecked(thumbs);
        };
}

bool WinTroskar::NavigationBar::is_edit_path_focused() const
{
    return editPath && QApplication::focusWidget() == editPath;
}

void WinTroskar::NavigationBar::on_key_return()
{
    const QString text = editPath ? editPath->text() : QString();
    orv::logDebug("WinTroskar_navigate::on_key_return <$>", text);
    // The text is handed on as typed, neither trimmed nor checked here.
    win->treeView->selectFile(text, true);
}

// ---------------------------------------------------------------- window side

void WinTroskar::on_hist_state_change()
{
    orv::logDebug("WinTroskar::on_hist_state_change, hist:$", history.state_to_string());
    if (!navigationBar)
        return;
    // The buttons follow the history, not the clicks, so they are also right after a jump from the
    // history menu or after clearing.
    if (navigationBar->buttonBack)
        navigationBar->buttonBack->setEnabled(history.has_prev());
    if (navigationBar->buttonForward)
        navigationBar->buttonForward->setEnabled(history.has_next());
}

void WinTroskar::fill_history_menu(QMenu& menu)
{
    // The work runs after the menu has closed, when the window may be gone, so the lambdas hold a
    // guarded pointer and not this.
    QPointer<WinTroskar> self(this);
    const std::vector<QFileInfo>& files = history.files();
    if (!files.empty()) {
        const unsigned int current = history.current_index();
        for (unsigned int i = 0; i < files.size(); ++i) {
            const QFileInfo& fi = files[i];
            // The position in the list is also the history index. The current entry is framed with
            // stars: notes.txt becomes *** notes.txt ***.
            const QString text = i == current ? orv::xprintF("*** $ ***", fi.fileName()) : fi.fileName();
            // The wait is 0 here, unlike in the other menus: the listener runs at once and merely
            // starts a timer that belongs to the window. The work therefore does not depend on the
            // menu still being there.
            orv::XAction* a = orv::XMenu::createAction(&menu, text, false, false, true, 0);
            a->setToolTip(fi.absoluteFilePath());
            a->setIcon(orv::XTools::get_file_icon_association(fi));
            const QString path = fi.absoluteFilePath();
            *a += [self, i, path]() {
                // the work runs later, bound to this window
                QTimer::singleShot(kMenuDelayMs, self.data(), [self, i, path]() {
                    if (!self)
                        return;
                    // The order matters. The index is moved first, and recording is switched off
                    // before the selection changes, as the jump would otherwise be entered as a
                    // new visit. update_state comes last, when index and selection agree again.
                    self->history.set_index(i);
                    self->recordHistory = false;
                    self->treeView->selectFile(path, false);
                    self->history.update_state();
                });
            };
        }
        menu.addSeparator();
    }
    orv::XAction* clear = orv::XMenu::createAction(&menu, QIcon(iconPath(QStringLiteral("delete.svg"))),
                                                   orv::xt("Clear History"), false, false, true, 0);
    *clear += [self]() {
        QTimer::singleShot(kMenuDelayMs, self.data(), [self]() {
            if (!self)
                return;
            // The selected file is added straight after the reset, so the history starts again
            // from the present place and not from nothing.
            self->history.reset();
            self->history.addFile(self->treeView->selectedFile());
        });
    };
}

void WinTroskar::show_history_menu()
{
    // the window may go while the menu runs, and the menu with it
    orv::XModal<orv::XMenu> menu(this);
    // The entries show bare file names, so two files of the same name in different folders can be
    // told apart just by the path in the tool tip.
    menu->enable_tool_tips(true);
    fill_history_menu(*menu);
    menu->exec_at_mouse_Pos();
}

// Finds the nearest step strictly above or below sz, which need not be a step itself: from 100,
// bigger gives 128 and smaller gives 90. At the ends sz comes back unchanged, so bigger at 256
// stays 256 and smaller at 64 stays 64.
unsigned int WinTroskar::next_thumb_size(unsigned int sz, bool flagBigger)
{
    if (flagBigger) {
        for (unsigned int s : kThumbSizes) {
            if (s > sz)
                return s;
        }
        return sz;
    }
    // Searched from the back to meet the largest smaller step first: 160 gives 128. From the
    // front, the answer would be 64 for any larger size.
    for (auto it = kThumbSizes.rbegin(); it != kThumbSizes.rend(); ++it) {
        if (*it < sz)
            return *it;
    }
    return sz;
}

void WinTroskar::on_thumb_size(bool flagBigger)
{
    PreviewDir* dir = get_preview_dir();
    if (!dir)
        return;
    // A negative size is raised to 0 before the cast, as it would otherwise turn into a huge
    // unsigned number. From 0, Bigger leads to 64 and Smaller stays at 0.
    const unsigned int sz = static_cast<unsigned int>(std::max(0, dir->thumb_size()));
    orv::logDebug("WinTroskar_navigate::on_thumb_size, flagBigger:$, sz:$", flagBigger ? "true" : "false", sz);
    const unsigned int now = next_thumb_size(sz, flagBigger);
    orv::logDebug("WinTroskar_navigate::on_thumb_size, sz now:$", now);
    // The size has to be set before the refresh, which draws with it. Both also run when the end
    // of the steps is reached and the size has not changed.
    dir->set_thumb_size(static_cast<int>(now));
    dir->refresh();
}

} // namespace troskar
