/*
 * Builds and wires the main window: a file tree on the left, and on the right a stack that shows
 * either the previews or the table of search results. The work comes in stages: ini() stores the
 * state node and installs hooks shared by the windows, setUp() creates the widgets and connects
 * their listeners, and the first show selects the start folder and the filter flags. From then on
 * a selection in the tree drives the preview. On closing, the state is written to the node first
 * and the listeners are detached after that.
 */
#include "gui/WinTroskar.h"

#include "dir/PreviewDir.h"
#include "gui/FileResultSort.h"
#include "gui/NavigationBar.h"
#include "gui/PanelResults.h"
#include "gui/StartFolder.h"
#include "dir/TroskResources.h"
#include "gui/WinDetails.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <string>

namespace troskar {

namespace {

// Hands the pointer back unchanged, so creation and check fit into one expression; a null is
// reported with the caller's file and line.
template <typename T>
T* requireComponent(T* w, const char* file, int line)
{
    if (!w)
        nullPointerHandling(file, line, QStringLiteral("component == NULL"));
    return w;
}

} // namespace

// ---------------------------------------------------------------- construction

WinTroskar::WinTroskar() : WindowBase(nullptr)
{
    // Comes before set_icon(), whose ":/tro/" path is read from Qt's resource system.
    initResources();
    createContentPanel(true);
    set_icon(QStringLiteral(":/tro/icons/dadi2.svg"), QSize(64, 64));
    timer.setInterval(200);
    // The timers only get their listeners here; neither is started by the constructor.
    timer.listenerTimeout += [this]() { on_progress_timer(); };
    timerLive.listenerTimeout += [this]() { show_live_results(); };
}

WinTroskar::~WinTroskar()
{
    orv::logDebug("WinTroskar::~WinTroskar");
    // a window deleted without being closed: nothing may reach it while its parts go
    detach_listeners();
    // the flow waits for its scan thread when it goes
    cancel_background_work();
}

QString WinTroskar::toString()
{
    if (hasName())
        return orv::xprintF("WinTroskar@$", getName());
    return QStringLiteral("WinTroskar");
}

QFileInfo WinTroskar::currentFile() const
{
    return currentFileInfo;
}

QString WinTroskar::windowKey() const
{
    return QStringLiteral("TRO");
}

void WinTroskar::ini(orv::XNode* n)
{
    if (!n)
        ORV_FATAL_NULL(QStringLiteral("n == NULL"));
    // Must come before setUp(), which treats a missing node as fatal, and save_states() writes
    // nothing without it.
    setNodeWin(n);
    setTitleStd(QStringLiteral("Troskar"));
    connect_tray_commands();
    // The hooks from here on are static, so a further window replaces them with the same
    // functions. They capture no window, so closing one leaves no dangling pointer behind in them.
    ContextPreviews::setStatusBarHook([](QWidget* w, const QFileInfo& fi) { set_status_bar_file(w, fi); });
    PreviewDir::setStandAloneOpener([](const QFileInfo& fi) { open_stand_alone_preview(fi); });
    PreviewDir::setActiveWinLookup([](WinTroskar* window) {
        WinTroskar* active = get_active_win();
        return PreviewDir::ActiveWin{active ? active->get_preview_dir() : nullptr, window};
    });
    ContextPreviews::setSearchContentHook([](QWidget* top, const QString& text) {
        // The cast lets a top window of another type, or a null one, pass without effect.
        if (auto* win = dynamic_cast<WinTroskar*>(top))
            win->search_content_for_selection(text);
    });
    WinDetails::setNewWindowHook([](const QString& path) { new_win(path); });
    setHtmlHelpPage(QStringLiteral(":html/en.index.html"), QStringLiteral(":/html/en.index.html"));
}

void WinTroskar::set_title(const QFileInfo& fi)
{
    setTitleStd(orv::xprintF("TRO $", fi.absoluteFilePath()));
}

QString WinTroskar::tree_style_sheet(const QColor& c)
{
    // QColor::name() gives "#rrggbb", so the colour #1d2125 yields ".QTreeView { background:
    // #1d2125; }". A variable other than BG is replaced by its own name.
    const QString name = c.name();
    return orv::replace_variables(QStringLiteral(".QTreeView { background: $(BG); }"),
                                  [&name](const QString& var) { return var == QLatin1String("BG") ? name : var; });
}

// colorTree stands for a tree that shows the whole file system, colorTreeRoot for one narrowed to
// a root folder. Before setUp() has made the tree there is nothing to colour.
void WinTroskar::update_tree_background()
{
    if (!treeView)
        return;
    treeView->setStyleSheet(tree_style_sheet(treeView->is_root_path() ? colorTree : colorTreeRoot));
}

// A folder /a/b gives "[/a/b]"; anything else gives three lines with path, formatted size and time
// of modification.
QString WinTroskar::file_tool_tip(const QFileInfo& fi)
{
    if (fi.isDir())
        return orv::xprintF("[$]", fi.absoluteFilePath());
    return fi.absoluteFilePath() + QLatin1Char('\n') + orv::formatBytes(static_cast<double>(FileResultSort::sizeOf(fi)))
           + QLatin1Char('\n') + FileResultSort::modifiedOf(fi).toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
}

// ---------------------------------------------------------------- set-up

void WinTroskar::setUp(const QString& sSelectFile)
{
    orv::logDebug("WinTroskar::setUp, sSelectFile '$'", sSelectFile);
    // The tree pointer doubles as the mark that the window is built; a second run would add
    // another set of widgets and listeners.
    if (treeView) {
        orv::logDebug("WinTroskar::setUp, treeView");
        return;
    }
    orv::XNode* nWin = getNodeWin();
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    orv::XNode* nTree = nWin->getCreateNode(QStringLiteral("XTreeView"), QString());

    orv::XMainPanel* content = requireComponent(createContentPanel(true), __FILE__, __LINE__);

    navigationBar = requireComponent(new NavigationBar(), __FILE__, __LINE__);
    content->add_widget(navigationBar);
    navigationBar->setup(this);

    splitter = requireComponent(new orv::XSplitter(true), __FILE__, __LINE__);
    content->add_widget(splitter);
    splitter->set_args(Qt::Horizontal, orv::GROWABLE);

    treeView = requireComponent(new orv::XTreeViewFiles(), __FILE__, __LINE__);
    splitter->add_widget(treeView);
    treeView->setSortingEnabled(true);

    // Previews and results share this stack, so just one of them is visible at a time; the
    // previews are put in front below.
    stacked = requireComponent(new orv::XPanelStacked(false), __FILE__, __LINE__);
    splitter->add_widget(stacked);
    stacked->setObjectName(QStringLiteral("stacked"));

    containerPreview = requireComponent(new XContainerPreviews(), __FILE__, __LINE__);
    stacked->add_widget(containerPreview);
    containerPreview->setObjectName(QStringLiteral("container_preview"));

    // The main context ties the tree to the preview container. The result table and the folder
    // preview bring contexts of their own, which join the same list.
    contextMain.setName(QStringLiteral("CONTEXT-MAIN"));
    contextMain.ini(treeView, containerPreview);
    contexts.push_back(&contextMain);

    panelResults = requireComponent(new PanelResults(), __FILE__, __LINE__);
    stacked->add_widget(panelResults);
    panelResults->setObjectName(QStringLiteral("dadiResults"));
    panelResults->setup();
    contexts.push_back(&panelResults->previewContext());

    stacked->setCurrentWidget(containerPreview);
    containerPreview->addStandardPreviews();
    containerPreview->set_preview_listener([](const orv::Preview* preview) {
        if (preview)
            open_stand_alone_preview(preview->file_info(), FileResult(), orv::dadi::XContentFilter());
    });

    AbstractPreviewDir* previewDir = containerPreview->previewDirectory();
    if (previewDir) {
        previewDir->set_text_file_extensions(cfg.textFileExtensions);
        if (ContextPreviews* ctx = previewDir->contextPreviews())
            contexts.push_back(ctx);
    }

    // the right side (previews, result table) takes the room the window gains
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The stored split and header are restored before the change signals are connected, so that
    // restoring them does not count as a change by the user.
    splitter->nodeToState(nWin, QStringLiteral("splitter"));
    treeView->restoreStates(nTree);
    // moved by the user: a drag of the handle, of a column or the sort order, a column dragged wider
    QObject::connect(splitter, &QSplitter::splitterMoved, this, [this](int, int) { splitterChanged = true; });
    QHeaderView* header = treeView->header();
    QObject::connect(header, &QHeaderView::sectionMoved, this, [this](int, int, int) { headerChanged = true; });
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, this,
                     [this](int, Qt::SortOrder) { headerChanged = true; });
    // Columns are also resized by code and layout, so a resize counts as the user's only while a
    // mouse button is down.
    QObject::connect(header, &QHeaderView::sectionResized, this, [this](int, int, int) {
        if (QApplication::mouseButtons() != Qt::NoButton)
            headerChanged = true;
    });

    connect_tree_listeners();

    useFilter.listenerChanged = [this](const bool& on) {
        cfg.flagUseFilter = on;
        if (on)
            treeView->set_filter(cfg.filter);
        else
            treeView->remove_filter();
        // The folders-only setting is applied again after the filter was switched, and the model
        // is invalidated so that the rows follow both.
        treeView->setDirOnly(cfg.flagTreeDirOnly);
        treeView->invalidateModel();
    };
    // Brings the tree to the configured state at the start; the listener above serves later
    // switches.
    if (cfg.flagUseFilter)
        treeView->set_filter(cfg.filter);
    treeView->setDirOnly(cfg.flagTreeDirOnly);

    connect_preview_dir_listeners();
    treeView->showHeaderDetails(cfg.flagTreeDateSize);

    setup_panel_dadi();
    restoreSearchHistory();
    connect_config_commands();
    setup_panel_scanDir();
    setup_panel_scanDir_result();
    setup_panel_dadiContents();
    setup_panel_dadiContents_result();
    connect_search_panel_menus();
    setup_thread_scan_dir();

    orv::logDebug("WinTroskar::setUp, selectFile:<<<$>>>", sSelectFile);
    treeView->listenerRootPathChanged = [this](const QString& path) { on_root_changed(path); };
    // The copy is captured by value because the listener runs at the first show, when the caller's
    // string may be gone.
    const QString path = sSelectFile;
    listenerFirstShown += [this, path](unsigned long long mc) { setup_window_appear_first_time(mc, path); };
    // the framework's closing handler writes the state (save_state) before this one runs
    listenerClosing += [this]() {
        // the closed window waits for its deletion: what its parts still report goes nowhere
        detach_listeners();
    };
    setup_hotkeys();
    addHotKeyMethod(static_cast<int>(Qt::ALT) | Qt::Key_B, [this]() { on_bookmarks(); });
    addHotKeyMethod(Qt::Key_F2, [this]() { on_rename(); });

    containerPreview->from_node(nWin->getCreateNode(QStringLiteral("Previews"), QString()));
    connect_result_listeners();
    filterFlags.listenerChanges += [this](const orv::BitFlags<unsigned int>&, const orv::BitFlags<unsigned int>&) {
        on_filter_flags_changed(filterFlags);
    };

    // A length of one or less covers the empty path and "/", where the whole tree is shown and no
    // root needs setting.
    if (cfg.flagUseRootFolder && cfg.sRootFolder.length() > 1) {
        // The path is held in a local because set_root_path() may report back through
        // on_root_changed(), which rewrites cfg.sRootFolder. The assignment after it leaves the
        // absolute form stored.
        const QString root = QFileInfo(cfg.sRootFolder).absoluteFilePath();
        treeView->set_root_path(root);
        cfg.sRootFolder = root;
    }

    if (orv::KernelGUI::isOrvStyleDark()) {
        colorTree = QColor(QStringLiteral("#1d2125"));
        colorTreeRoot = QColor(QStringLiteral("#212245"));
    } else {
        colorTree = QColor(Qt::white);
        colorTreeRoot = QColor(QStringLiteral("#f3e7e3"));
    }
    // This is only the starting colour: update_tree_background() chooses again at the first show,
    // by then with both colours known.
    treeView->setStyleSheet(tree_style_sheet(colorTree));

    setUp_shift_control();
    // Connected before update_state(), so that the initial state can already reach the handler.
    history.listenerState = [this]() { on_hist_state_change(); };
    history.update_state();
}

void WinTroskar::connect_tree_listeners()
{
    treeView->listenerSelectedFile = [this](const QFileInfo& fi) { on_treeView_selectFile(fi); };
    // a reloaded folder refreshes the preview when it is the one shown; other folders that the
    // tree loads (expanding, walking down to a selection) neither move the preview nor the history
    treeView->listenerDirectoryLoaded = [this](const QString& path) {
        orv::logDebug("WinTroskar::setUp - dir reload, '$'", path);
        const QFileInfo fi(path);
        // Compares against the folder or file on display, so loads caused by expanding other
        // branches end here.
        if (fi != currentFileInfo)
            return;
        // Reading the same folder again is no navigation, so it should not add a step to the
        // history.
        recordHistory = false;
        // the folder shown was read again: the results of a search stay in front of it
        keepResults = true;
        on_treeView_selectFile(fi);
        // The flag covers just the one call above; left on, it would also hold for the next
        // selection made by the user.
        keepResults = false;
    };
    treeView->listenerFolderGone = [this](const QString& path) { on_tree_folder_gone(path); };
    treeView->listenerDoubleClickedFile = [this](const QFileInfo& fi) { on_double_click_file(fi); };
    treeView->listenerContextMenuFile = [this](const QFileInfo& fi) { on_contextMenu_treeView(fi); };
    treeView->listenerEnteredFile = [this](const QFileInfo& fi) { on_tree_entered(fi); };
}

void WinTroskar::connect_preview_dir_listeners()
{
    AbstractPreviewDir* previewDir = containerPreview->previewDirectory();
    if (!previewDir)
        ORV_FATAL_NULL(QStringLiteral("previewDir == NULL"));
    previewDir->listenerContextMenu = [this, previewDir](const QFileInfo& fi) {
        on_contextMenu_rightSide(fi, previewDir);
    };
    previewDir->listenerDoubleClicked = [this](const QFileInfo& fi) {
        orv::logDebug("WinTroskar::setUp, doubleClick:$", fi.absoluteFilePath());
        // A folder is opened by selecting it in the tree, whose selection listener then updates
        // the preview as for a click there. Files get a preview of their own instead.
        if (fi.isDir())
            treeView->selectFile(fi.absoluteFilePath(), true);
        else
            on_open_stand_alone_preview(fi, FileResult());
    };
    previewDir->listenerWillAppear = [this](orv::Preview* p) { configure_preview(p); };
}

void WinTroskar::connect_result_listeners()
{
    panelResults->listenerContextFileInfo = [this](const QFileInfo& fi) {
        orv::logDebug("WinTroskar::setUp, context menu for <$>", fi.absoluteFilePath());
        // The null stands for a click in the result table, where no folder preview is involved.
        on_contextMenu_rightSide(fi, nullptr);
    };
    panelResults->listenerContextResult = [this](const FileResult& r) { onContextMenu_rightSide_FileResults(r); };
    panelResults->listenerOpenFileInfo = [this](const QFileInfo& fi) {
        orv::logDebug("WinTroskar::setUp, double click for <$>", fi.absoluteFilePath());
        on_open_stand_alone_preview(fi, FileResult());
    };
    panelResults->listenerOpenResult = [this](const FileResult& r) {
        orv::logInfo("WinTroskar::setUp - double click file result ....");
        // The whole result goes along, so its hits are at hand in the opened preview; a plain file
        // row above passes an empty result.
        on_open_stand_alone_preview(r.fileInfo, r);
    };
}

// Runs whenever the folder preview is about to show a preview, so changed settings reach it at its
// next appearance. Types other than text and hex keep their own settings.
void WinTroskar::configure_preview(orv::Preview* p)
{
    if (!p)
        return;
    orv::logDebug("WinTroskar::setUp, will appear:$", p->name());
    if (auto* asc = dynamic_cast<orv::PreviewAscii*>(p)) {
        asc->set_font(orv::XTools::getMonoFont(static_cast<int>(cfg.fontSize)));
        asc->set_auto_wrap(cfg.flagAutoWrap);
        asc->set_ruler(cfg.flagRuler);
        asc->set_line_info_pos(static_cast<orv::PreviewAscii::LINE_INFO_POS>(cfg.li_pos));
    } else if (auto* hex = dynamic_cast<orv::PreviewHex*>(p)) {
        hex->set_font_size(static_cast<int>(cfg.fontSizeHexView));
    }
}

void WinTroskar::on_double_click_file(const QFileInfo& fi)
{
    // Folders and paths that no longer exist end here, since isFile() is false for both.
    if (!fi.isFile())
        return;
    orv::logDebug("WinTroskar::on_double_click_file, fi <<<$>>>", fi.absoluteFilePath());
    on_open_stand_alone_preview(fi, FileResult());
}

void WinTroskar::on_tree_entered(const QFileInfo& fi)
{
    // While Control is held the tooltip stays as it was.
    if (orv::XTools::is_modifier_control())
        return;
    if (!cfg.flagTreeMouseOverInfo) {
        // Cleared explicitly, as a text set before the option was switched off would otherwise
        // remain.
        treeView->setToolTip(QString());
        return;
    }
    // With the detail columns on, size and date are already visible, so the path alone is enough.
    treeView->setToolTip(treeView->isShowHeaderDetails() ? fi.absoluteFilePath() : file_tool_tip(fi));
}

void WinTroskar::on_root_changed(const QString& path)
{
    const bool whole = treeView->is_root_path();
    orv::logDebug("WinTroskar::on_root_changed, is_root:$", whole ? "true" : "false");
    // For a whole tree "/" is stored instead of the given path. setUp() skips a root of that
    // length, so the next start shows the whole tree again.
    cfg.sRootFolder = whole ? QStringLiteral("/") : path;
    update_tree_background();
}

void WinTroskar::on_tree_folder_gone(const QString& path)
{
    const QString shown = currentFileInfo.absoluteFilePath();
    // Goes on only if the shown path is the lost folder or lies below it, and is really missing.
    // With /a/b gone, /a/b/c matches, while /a/bc does not because of the added slash.
    if (shown.isEmpty() || (shown != path && !shown.startsWith(path + QLatin1Char('/'))) || QFileInfo::exists(shown))
        return;
    // as a start with a path that is not there: the nearest folder above it, and why
    const StartFolder nearest =
        StartFolder::find(shown, [this](const QString& p) { return QFileInfo(p).isDir() && treeView->isValidPath(p); });
    // Selecting the replacement folder goes through the tree's listeners, so the preview moves
    // along with it.
    treeView->selectFile(nearest.shown(), true);
    const QString told = nearest.message(shown);
    if (!told.isEmpty()) {
        orv::logWarning("WinTroskar::on_tree_folder_gone, $", told);
        // A zero timer opens the box after this handler has returned, so its event loop does not
        // run inside the tree's notification. With the window as context the box is dropped if the
        // window goes first.
        QTimer::singleShot(0, this, [this, told] { orv::XBox::warn(this, QStringLiteral("Troskar"), told); });
    }
}

void WinTroskar::setup_window_appear_first_time(unsigned long long mc, const QString& path)
{
    orv::logDebug("WinTroskar::setup_window_appear_first_time, mc:$, sel: <<<$>>>", orv::formatMicrosecond_as_Sec(mc),
                  path);
    if (!path.isEmpty()) {
        centreFirstSelection = true;
        // the window may open from Ctrl+N with the Control still counted: its first selection is
        // shown, not taken as a Ctrl-click that drags the folder away
        const unsigned int held = orv::XTools::modifier();
        // Removes just the Control bit: with Control and Shift held, only Shift counts during the
        // selection. The saved value must be put back right after it, or the keys held would be
        // misjudged from then on.
        orv::XTools::set_modifier(held & ~static_cast<unsigned int>(Qt::ControlModifier));
        // a path the tree cannot show: the nearest folder it shows, and why, over the window
        const StartFolder start =
            StartFolder::find(path, [this](const QString& p) { return treeView->isValidPath(p); });
        treeView->selectFile(start.shown(), true);
        orv::XTools::set_modifier(held);
        const QString told = start.message(path);
        if (!told.isEmpty()) {
            orv::logWarning("WinTroskar::setup_window_appear_first_time, $", told);
            // Queued, so that the first show is finished before the box starts its own event loop.
            QTimer::singleShot(0, this, [this, told] { orv::XBox::warn(this, QStringLiteral("Troskar"), told); });
        }
    } else
        treeView->expandRoot();
    orv::XNode* nWin = getNodeWin();
    // without a stored split the tree starts at a quarter of the width: the result table's paths
    // need the room
    if (splitter && (!nWin || !nWin->query(QStringLiteral("XSplitter@splitter")))) {
        const int width = splitter->width();
        // The second part is the remainder, so rounding loses no pixel: a width of 1001 gives 250
        // and 751.
        splitter->setSizes({width / 4, width - width / 4});
    }
    // a window that never stored its modes (the first start) shows the name pattern, the field the
    // first-start page asks for, beside the configured modes
    const unsigned int first = cfg.filterBits | FLAG_PATTERN;
    // Stored flags win, even a stored zero; the default counts only where the attribute is absent.
    const unsigned int bits = nWin ? nWin->getUInt(QStringLiteral("filterFlags"), first) : first;
    filterFlags.set_flags(bits, true);
    // The starting value is kept so that save_states() can tell whether the user changed the
    // flags. Until filterFlagsKnown is set there is no such base, and a save writes the flags
    // regardless.
    filterFlagsBase = bits;
    filterFlagsKnown = true;
    update_tree_background();
}

// Slot 0 holds the id of the key-pressed listener, slot 1 that of the key-released one; a negative
// id means not registered. The id is reset even when the kernel is already gone, so a second call
// finds nothing to remove.
void WinTroskar::remove_kernel_listeners()
{
    orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull();
    if (kernelListenerIds[0] >= 0) {
        if (kernel)
            kernel->listenerKeyPressed.remove(static_cast<unsigned int>(kernelListenerIds[0]));
        kernelListenerIds[0] = -1;
    }
    if (kernelListenerIds[1] >= 0) {
        if (kernel)
            kernel->listenerKeyReleased.remove(static_cast<unsigned int>(kernelListenerIds[1]));
        kernelListenerIds[1] = -1;
    }
}

// Called on closing and again from the destructor, so it must stand repetition. The null checks
// also cover a window that was deleted before setUp() created its parts.
void WinTroskar::detach_listeners()
{
    remove_kernel_listeners();
    timer.stop();
    timerLive.stop();
    timer.listenerTimeout.clear();
    timerLive.listenerTimeout.clear();
    if (treeView) {
        // These four share one listener type and fit in a loop; the ones below take a path string
        // and are cleared singly.
        for (orv::XTreeViewFiles::FileListener* l :
             {&treeView->listenerSelectedFile, &treeView->listenerDoubleClickedFile, &treeView->listenerContextMenuFile,
              &treeView->listenerEnteredFile})
            l->clear();
        treeView->listenerDirectoryLoaded.clear();
        treeView->listenerRootPathChanged.clear();
        treeView->listenerFolderGone.clear();
    }
    if (AbstractPreviewDir* previewDir = containerPreview ? containerPreview->previewDirectory() : nullptr) {
        previewDir->listenerContextMenu.clear();
        previewDir->listenerDoubleClicked.clear();
        previewDir->listenerWillAppear.clear();
    }
    if (panelResults) {
        panelResults->listenerContextFileInfo.clear();
        panelResults->listenerContextResult.clear();
        panelResults->listenerOpenFileInfo.clear();
        panelResults->listenerOpenResult.clear();
    }
}

// The node passed in is not used: the state goes to the one stored by ini().
void WinTroskar::save_state(orv::XNode*)
{
    save_states();
}

void WinTroskar::save_states()
{
    orv::XNode* nWin = getNodeWin();
    // Without a tree setUp() has not run, so there is no state to write and what is stored stays
    // untouched.
    if (!nWin || !treeView)
        return;
    // each part as this window changed it, or as it is where nothing is stored yet
    if (splitterChanged || !nWin->query(QStringLiteral("XSplitter@splitter")))
        splitter->stateToNode(nWin, QStringLiteral("splitter"));
    orv::XNode* nTree = nWin->getCreateNode(QStringLiteral("XTreeView"), QString());
    const orv::XNode* nHeader = nTree->query(QStringLiteral("Header"));
    // An untouched header is left as stored, so this window does not overwrite a layout it never
    // changed. It is written anyway when the node or its headerState attribute is missing, as
    // after a first start.
    if (headerChanged || !nHeader || !nHeader->hasAttribute(QStringLiteral("headerState")))
        treeView->saveStates(nTree);
    containerPreview->to_node();
    // With a base of 5 and flags still 5 the stored value stays; flags of 7 are written. Flags are
    // also written when none are stored or the window was never shown.
    if (!filterFlagsKnown || filterFlags.flags() != filterFlagsBase
        || !nWin->hasAttribute(QStringLiteral("filterFlags")))
        nWin->setUInt(QStringLiteral("filterFlags"), filterFlags.flags());
    saveSearchHistory();
}

} // namespace troskar
