/*
 * Forms the outer face of the folder preview: calls go to the Impl behind d, and the events of d
 * come back out through this object's own listeners once ini() has connected them. A folder is
 * shown through setFilepath() of d, whether it comes from open_file(), refresh() or a change of
 * view. Several methods test for parts that do not exist yet, so they can be called before ini().
 * The active-window lookup and the stand-alone opener are static and shared by all previews.
 */
#include "PreviewDir.h"

#include "FolderTable.h"
#include "FolderTableModel.h"
#include "LimitedPreviewContainer.h"
#include "PanelThumbs.h"
#include "impl/PreviewDir_p.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>


namespace troskar {

PreviewDir::PreviewDir() : d(new Impl()) {}

PreviewDir::~PreviewDir()
{
    if (is_debug())
        orv::logDebug("PreviewDir::~PreviewDir");
    delete d;
}

void PreviewDir::from_node(orv::XNode* node)
{
    AbstractPreviewDir::from_node(node);
    // Kept for to_node(); a null node is kept too, and to_node() then saves no splitter state.
    d->stateNode = node;
    if (node && d->splitter)
        d->splitter->nodeToState(node, QStringLiteral("splitter"));
}

void PreviewDir::to_node()
{
    AbstractPreviewDir::to_node();
    if (d->stateNode && d->splitter)
        d->splitter->stateToNode(d->stateNode, QStringLiteral("splitter"));
}

QWidget* PreviewDir::widget_preview()
{
    return d->top.data();
}

void PreviewDir::ini()
{
    // A second call must not build the widgets again or set the relays anew.
    if (d->table)
        return;
    d->ini();
    d->listenerSelected.set([this](const QFileInfo& fi) { listenerSelected.fire(fi); });
    d->listenerDoubleClicked.set([this](const QFileInfo& fi) { listenerDoubleClicked.fire(fi); });
    d->listenerHovered.set([this](const QFileInfo& fi) { listenerHovered.fire(fi); });
    d->listenerContextMenu.set([this](const QFileInfo& fi) { listenerContextMenu.fire(fi); });
    // The preview named by d is dropped: listeners outside get this object as the one that
    // appears.
    d->listenerWillAppear.set([this](orv::Preview*) {
        orv::logDebug("PreviewDir::ini, WILL APPEAR");
        listenerWillAppear.fire(this);
    });
}

bool PreviewDir::open_file(const QFileInfo& fi)
{
    if (is_debug())
        orv::logDebug("PreviewDir::open_file, <<<$>>>", fi.absoluteFilePath());
    // the window that holds this preview: the tiles' context menus must not outlive it
    QWidget* window = d->top ? d->top->window() : nullptr;
    d->setFilepath(window, fi.absoluteFilePath());
    return true;
}

QFileInfo PreviewDir::file_info() const
{
    return QFileInfo(d->folderPath);
}

QString PreviewDir::toString() const
{
    return orv::xprintF("$: can handle directories ", name());
}

void PreviewDir::refresh()
{
    orv::logInfo("PreviewDir::refresh");
    // Opening the same folder again lists it anew and looks up the holding window afresh.
    open_file(file_info());
}

void PreviewDir::cancel_loading()
{
    // The folder's listing, the thumbnail loader and the thumbnail panel's own listing are
    // separate work, so each is stopped on its own.
    ++*d->listing;
    d->loader.clear();
    if (d->thumbs)
        d->thumbs->cancelListing();
    if (d->containerLimited && d->containerLimited->currentWidget())
        d->containerLimited->cancel_loading();
}

void PreviewDir::set_text_file_extensions(const TextExtensions& extensions)
{
    // The argument may be the container's own set; copying it onto itself is skipped.
    if (!d->containerLimited || &extensions == &d->containerLimited->textExtensions)
        return;
    d->containerLimited->textExtensions = extensions;
}

void PreviewDir::set_hidden_files(bool on)
{
    d->hiddenFiles = on;
    // the report of a folder counts what the table lists
    if (d->containerLimited)
        d->containerLimited->set_hidden_files(on);
}

bool PreviewDir::is_hidden_files() const
{
    return d->hiddenFiles;
}

ContextPreviews* PreviewDir::contextPreviews()
{
    return &d->context;
}

void PreviewDir::onDeepInfo()
{
    orv::logDebug("PreviewDir::onDeepInfo");
    if (!d->containerLimited)
        ORV_FATAL_NULL(QStringLiteral("container_limited_preview == NULL"));
    // The container makes the simple preview here if it has none. A second call during that
    // preview's scan cancels the scan.
    AbstractPreviewDir* prevDir = d->containerLimited->previewDirectory();
    if (!prevDir) {
        orv::logDebug("PreviewDir::onDeepInfo, prevDir == nullptr");
        return;
    }
    prevDir->onDeepInfo();
}

void PreviewDir::set_thumb_size(int size)
{
    d->thumbSize = size;
}

int PreviewDir::thumb_size() const
{
    return d->thumbSize;
}

QFileInfo PreviewDir::fileUnderCursor() const
{
    if (d->table && orv::XTools::is_cursor_inside_widget(d->table))
        return d->currentEntry;
    return QFileInfo();
}

void PreviewDir::setFilepath(QWidget* window, const QString& path)
{
    d->setFilepath(window, path);
}

void PreviewDir::setView(int v)
{
    // The view is switched first, because setFilepath() shows the folder in the view that is
    // current. The window is the one already kept in d.
    d->showView(v);
    d->setFilepath(d->window, d->folderPath);
}

namespace {

// Made on first use, so it can be set during static initialisation too, and shared by all
// previews.
PreviewDir::ActiveWinLookup& activeWinLookup()
{
    static PreviewDir::ActiveWinLookup lookup;
    return lookup;
}

} // namespace

void PreviewDir::setActiveWinLookup(ActiveWinLookup lookup)
{
    activeWinLookup() = std::move(lookup);
}

void PreviewDir::on_active_win_view(WinTroskar* window, int view)
{
    const ActiveWinLookup& lookup = activeWinLookup();
    const ActiveWin active = lookup ? lookup(window) : ActiveWin();
    if (!active.preview)
        return;
    // The name is for the log alone; an unknown view is still handed to showView().
    const char* name = view == VIEW_TABLE ? "TABLE" : view == VIEW_THUMB ? "THUMB" : "UNKNOWN_VIEW";
    orv::logDebug("PreviewDir::on_active_win_view, dView:$", name);
    active.preview->d->showView(view);
    // Unlike setView(), this lists for the window the lookup gave, not the one kept in d.
    active.preview->setFilepath(active.window, active.preview->d->folderPath);
}

void PreviewDir::setStandAloneOpener(StandAloneOpener opener)
{
    Impl::standAloneOpener() = std::move(opener);
}

PanelThumbs* PreviewDir::thumbPanel() const
{
    return d->thumbs;
}

int PreviewDir::view() const
{
    return d->currentView;
}

FolderTable* PreviewDir::table() const
{
    return d->table;
}

LimitedPreviewContainer* PreviewDir::limitedContainer() const
{
    return d->containerLimited;
}

orv::XSplitter* PreviewDir::splitter() const
{
    return d->splitter;
}

QList<QFileInfo> PreviewDir::entries() const
{
    QList<QFileInfo> out;
    // Before ini() there is no table, and the list is empty.
    if (!d->table)
        return out;
    const FolderTableModel* rows = d->table->folderModel();
    const int count = rows->rowCount();
    out.reserve(count);
    for (int row = 0; row < count; ++row)
        out << rows->entry(row);
    return out;
}

void PreviewDir::onHeaderClicked(int column)
{
    d->onHeaderClicked(column);
}

} // namespace troskar
