// Commands of the main window: tree selection, further windows, previews, navigation, quitting.
#include "gui/WinTroskar.h"

#include "dir/PreviewDir.h"
#include "gui/NavigationBar.h"

#include <orv/lumex/XLineEdit.h>
#include "gui/PanelResults.h"
#include "gui/WinTray.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/XNode.h>
#include <orv/XThreadPool.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/viewText/XTextView.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace troskar {

namespace {

// how long quitting waits for the background work it cancelled
constexpr int kQuitWaitMs = 5000;
// a quit on a signal ends the process after this at the latest: what still runs goes with it
constexpr int kSignalQuitWaitMs = 500;

} // namespace

void WinTroskar::cancel_background_work()
{
    flow.stop_background();
    timer.stop();
    // Either container can be null here, the results one also because its panel may not exist; the
    // loop skips such entries.
    for (XContainerPreviews* c : {containerPreview, panelResults ? panelResults->previews() : nullptr}) {
        if (!c)
            continue;
        for (orv::Preview* p : c->allPreviews())
            p->cancel_loading();
        if (AbstractPreviewDir* dir = c->previewDirectoryMade())
            dir->cancel_loading();
    }
}

// ---------------------------------------------------------------- tree selection

void WinTroskar::on_treeView_selectFile(const QFileInfo& fi)
{
    if (orv::XTools::isDebug())
        orv::logDebug("WinTroskar::on_treeView_selectFile, fi: '$'", fi.absoluteFilePath());
    // recordHistory works for one selection only: on_navi_back and on_navi_forward clear it so
    // that stepping through the history does not add to it, and the next line sets it again for
    // the selection after.
    if (recordHistory && fi.exists())
        history.addFile(fi);
    recordHistory = true;
    currentFileInfo = fi;
    if (orv::XAction* entry = trayAction())
        entry->setText(trayText());
    set_title(fi);
    contextMain.select_file(fi);
    if (stacked && panelResults && stacked->isCurrentWidget(panelResults) && !keepResults)
        stacked->setCurrentWidget(containerPreview);
    // the totals of a finished search belong to its results, not to the folder shown now
    if (labelDadiCounters && !flow.engine().isSearching() && !keepResults)
        labelDadiCounters->setText(QString());
    if (navigationBar && navigationBar->editPath)
        navigationBar->editPath->setText(fi.absoluteFilePath());
    if (centreFirstSelection && treeView) {
        // the start folder opens in the middle of the tree, its entries in sight
        centreFirstSelection = false;
        // The timer has the tree as its context object, so Qt drops the call when the tree is
        // deleted first; the guarded pointer covers the same case inside the lambda.
        QPointer<orv::XTreeViewFiles> tree(treeView);
        QTimer::singleShot(300, treeView, [tree]() {
            if (tree)
                tree->scrollTo(tree->selected_ModelIndex(), QAbstractItemView::PositionAtTop);
        });
    }
}

// ---------------------------------------------------------------- windows

WinTroskar* WinTroskar::new_win(const QString& path)
{
    orv::logDebug("WinTroskar::new_win");
    orv::XNode* nWin = gui_node(QStringLiteral("Window"));
    QString sel;
    // An existing path wins, then the configured start folder, then the home folder. With an empty
    // path, flagUseStartFolder on and an empty sStartFolder, sel is still empty after this and the
    // home folder is taken.
    if (!path.isEmpty() && orv::fileExists(path))
        sel = path;
    else if (cfg.flagUseStartFolder)
        sel = cfg.sStartFolder;
    // as the first window: without a folder the preview would show only the hex placeholder
    if (sel.isEmpty())
        sel = QDir::homePath();
    auto* win = new WinTroskar();
    win->ini(nWin);
    win->setupTray();
    win->setUp(sel);
    orv::XTools::centerOnScreen(win, QSize(1200, 600));
    win->show();
    return win;
}

WinTroskar* WinTroskar::on_open_new_win_here(const QFileInfo& fi)
{
    orv::logDebug("WinTroskar::on_open_new_win_here, fi:$", fi.absoluteFilePath());
    auto* win = new WinTroskar();
    win->ini(getNodeWin());
    win->setupTray();
    // The test looks at the path as it was given, before it is made absolute, so an empty fi
    // reaches setUp as an empty string.
    win->setUp(fi.filePath().isEmpty() ? QString() : fi.absoluteFilePath());
    win->setBounds(50, 50, 900, 500);
    win->show();
    return win;
}

orv::XNode* WinTroskar::gui_node(const QString& child)
{
    orv::XNode* nApp = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!nApp)
        ORV_FATAL_NULL(QStringLiteral("nApp == NULL"));
    return nApp->getCreateNode(QStringLiteral("GUI"), QString())->getCreateNode(child, QString());
}

orv::XNode* WinTroskar::node_apps()
{
    return gui_node(QStringLiteral("Apps"));
}

orv::XNode* WinTroskar::node_lang()
{
    return gui_node(QStringLiteral("WinLang"));
}

// ---------------------------------------------------------------- previews

void WinTroskar::key_cycle_previews(QWidget* widget)
{
    if (!widget)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    // The search goes from the widget outwards through its parents, so the innermost context wins.
    // At each level the contexts are tested before the type checks: a text view that is itself a
    // context's widget still cycles, while one outside the contexts ends the walk. The main window
    // is the outer limit.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        for (ContextPreviews* ctx : contexts) {
            if (ctx && ctx->isWidget(w)) {
                ctx->cycle_previews();
                return;
            }
        }
        if (dynamic_cast<orv::viewText::XTextView*>(w)) {
            orv::logDebug("WinTroskar::key_cycle_previews, TextView-Result");
            return;
        }
        if (dynamic_cast<WinTroskar*>(w))
            return;
    }
}

void WinTroskar::select_preview(QWidget* widget, const QString& type)
{
    if (!widget)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    // This is the same walk as in key_cycle_previews, but it leaves by break, so the debug line
    // below is written whenever no context was found.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        for (ContextPreviews* ctx : contexts) {
            if (ctx && ctx->isWidget(w)) {
                ctx->set_preview(type);
                return;
            }
        }
        if (dynamic_cast<orv::viewText::XTextView*>(w) || dynamic_cast<WinTroskar*>(w))
            break;
    }
    orv::logDebug("WinTroskar::select_preview - no contextFocus");
}

void WinTroskar::on_refresh()
{
    orv::logInfo("WinTroskar::on_refresh");
    orv::Preview* p = ContextPreviews::currentPreview();
    if (!p)
        return;
    orv::logInfo("WinTroskar::on_refresh, prevCurr@$", p->name());
    p->refresh();
}

void WinTroskar::on_hidden_files(bool show)
{
    orv::logDebug("WinTroskar::on_hidden_files, flag:$", show ? "true" : "false");
    orv::XNode* nWin = getNodeWin();
    // Without a node the old value is taken as the opposite of show, so the comparison below
    // cannot match and the views are still updated. With a node that lacks the entry the old value
    // is false, and a call with show false changes nothing.
    const bool before = nWin ? nWin->getBool(QStringLiteral("flagHiddenFiles"), false) : !show;
    if (nWin)
        nWin->setBool(QStringLiteral("flagHiddenFiles"), show);
    if (before == show)
        return;
    if (containerPreview) {
        if (AbstractPreviewDir* previewDir = containerPreview->previewDirectory()) {
            // The flag has to be set before the refresh, since the refresh is what reads the
            // folder again under the new setting. The tree below keeps the same order.
            previewDir->set_hidden_files(show);
            previewDir->refresh();
        }
    }
    if (treeView) {
        treeView->set_hidden_files(show);
        treeView->invalidateModel();
    }
}

PreviewDir* WinTroskar::get_preview_dir()
{
    if (!containerPreview)
        return nullptr;
    // The result is null both when there is no directory preview and when it is of another class,
    // so callers have to test it.
    return dynamic_cast<PreviewDir*>(containerPreview->previewDirectory());
}

// ---------------------------------------------------------------- navigation

void WinTroskar::on_navi_back()
{
    const QFileInfo fi = history.get_prev();
    if (!fi.exists())
        return;
    // This is cleared only once the target is known to exist. If it were cleared before the early
    // return, the next ordinary selection would be missing from the history.
    recordHistory = false;
    treeView->selectFile(fi.absoluteFilePath(), false);
}

void WinTroskar::on_navi_forward()
{
    const QFileInfo fi = history.get_next();
    if (!fi.exists())
        return;
    recordHistory = false;
    treeView->selectFile(fi.absoluteFilePath(), false);
}

void WinTroskar::on_navi_up()
{
    const QFileInfo fi = treeView->selectedFile();
    if (!fi.exists())
        return;
    const QFileInfo parent(fi.absolutePath());
    // Going up ends one level below the root: from /usr/share the parent is /usr and gets
    // selected, from /usr the parent is / and nothing happens. The root itself is reached through
    // on_navi_root.
    if (fi.isRoot() || parent.isRoot() || !parent.exists())
        return;
    treeView->selectFile(parent.absoluteFilePath(), true);
}

void WinTroskar::on_navi_root()
{
    orv::logInfo("WinTroskar::on_navi_root");
    // On Windows, Qt makes "/" absolute as the root of the current drive. Collapsing comes after
    // the selection, so that branches opened by selecting are closed as well.
    treeView->selectFile(QFileInfo(QStringLiteral("/")).absoluteFilePath(), true);
    treeView->collapseAll();
}

void WinTroskar::on_view_mode(int flags)
{
    if (!ContextPreviews::currentPreview())
        return;
    // Only the value 2 selects the thumbnails; every other value gives the table.
    PreviewDir::on_active_win_view(this, flags == 2 ? PreviewDir::VIEW_THUMB : PreviewDir::VIEW_TABLE);
    // the thumbnails are the directory preview's: asked for over the result table, it comes forward
    if (flags == 2 && stacked && panelResults && stacked->isCurrentWidget(panelResults))
        stacked->setCurrentWidget(containerPreview);
    viewFlags.set_flags(static_cast<unsigned int>(flags), true);
}

void WinTroskar::on_progress_timer()
{
    if (flow.state() == DADI_CONTENT) {
        const int percent = flow.content_percent();
        // A negative percentage leaves the bar where it was, while the text beside it is still
        // renewed.
        if (percent >= 0 && progressDadiContents)
            progressDadiContents->setValue(percent);
        if (labelDadiContents)
            labelDadiContents->setText(flow.content_progress_text());
    }
    if (flow.state() == DADI_SCAN)
        show_scan_progress();
    update_dadi_counters();
}

void WinTroskar::hide_window()
{
    hideToTray();
}

// ---------------------------------------------------------------- quitting

void WinTroskar::quit_application()
{
    if (cfg.flagConfirmQuit) {
        const auto answer = orv::XBox::ask_yes_no(nullptr, orv::xt(QStringLiteral("Quit Troskar")),
                                                  orv::xt(QStringLiteral("Do you want to quit Troskar Application ?")));
        // Any answer but yes, such as closing the box, keeps the program running.
        if (answer != orv::XBox::YES) {
            orv::logDebug("WinTroskar::quit_application - CANCEL");
            return;
        }
    }
    quit_the_app();
}

bool WinTroskar::quit_the_app()
{
    // a quit already under way (a box of its savers open) is not started again by the tray's check
    static bool running = false;
    orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull();
    // The kernel is asked too, because a quit may have been started there without passing through
    // this function. A refused call returns false, just as a cancelled quit does.
    if (running || (kernel && kernel->isQuitting()))
        return false;
    running = true;
    orv::logDebug("WinTroskar::quit_the_app");
    // the session is written first, while every window still exists: nothing slow comes before it
    const std::vector<orv::AbstractWindow*> windows = orv::XTools::getAbstractWindows(false, true);
    for (orv::AbstractWindow* w : windows)
        w->saveStateToXml();
    // the savers run, and a failed save is asked about, while the windows are still shown
    bool ending = true;
    if (kernel)
        ending = kernel->quitAfterSaving(0);
    else
        QCoreApplication::exit(0);
    if (ending) {
        // every window stops its work (searches, listings, previews) before anything waits on it
        std::vector<WinTroskar*> mains;
        // The windows are listed anew, since a box shown by the savers lets events run and windows
        // from the first list may be gone by now. All of them are told to stop before the first
        // wait, so their work winds down side by side.
        for (orv::AbstractWindow* w : orv::XTools::getAbstractWindows(false, true)) {
            if (auto* main = dynamic_cast<WinTroskar*>(w)) {
                main->cancel_background_work();
                mains.push_back(main);
            }
        }
        // a quit on a signal leaves the windows as they are: the process ends once the loop does
        const bool bySignal = kernel && kernel->isQuitUnattended();
        const int bound = bySignal ? kSignalQuitWaitMs : kQuitWaitMs;
        QElapsedTimer waited;
        waited.start();
        // All waits share one time budget instead of getting one each. With a bound of 5000, scans
        // that took 1200 ms leave 3800 ms for the thread pool; once the bound is passed the result
        // is 0, never negative.
        const auto left = [&waited, bound] { return std::max<int>(0, bound - static_cast<int>(waited.elapsed())); };
        // The scan thread is reached through the window's own flow member, so this wait has to
        // come before the windows are closed; mains is not used after that.
        for (WinTroskar* main : mains)
            main->searchFlow().scanThread().wait_done(left());
        if (!bySignal) {
            for (orv::AbstractWindow* w : orv::XTools::getAbstractWindows(false, true))
                w->closeAbstractWindow();
        }
        // The pool comes last and gets only what the scans and the closing have left of the
        // budget.
        orv::XThreadPool::wait_for_all(left());
    } else {
        orv::logInfo("WinTroskar::quit_the_app, quit cancelled, the program goes on");
    }
    // This is reset after a cancelled quit too, otherwise the program could not be quit through
    // here again.
    running = false;
    return ending;
}

// ---------------------------------------------------------------- tray

WinTray* WinTroskar::get_tray()
{
    return WinTray::instance();
}

bool WinTroskar::has_tray()
{
    return WinTray::has();
}

void WinTroskar::delete_tray()
{
    WinTray::destroy();
}

void WinTroskar::connect_tray_commands()
{
    WinTray::Commands& c = WinTray::commands();
    // quitApplication may ask the user first, depending on flagConfirmQuit, while quitTheApp goes
    // straight to the quit path. newWindow passes an empty path, so new_win falls back to the
    // start folder or the home folder.
    c.quitApplication = []() { quit_application(); };
    c.quitTheApp = []() { quit_the_app(); };
    c.newWindow = []() { new_win(QString()); };
}

} // namespace troskar
