/*
 * Builds and drives two views of a folder, a table and a panel of thumbnail tiles, beside a
 * container that previews the chosen entry. setFilepath is the way in: depending on currentView it
 * fills the tiles or lists the rows, on the spot for small folders and on a worker for large ones.
 * Each table listing draws a number from a shared counter, and a worker's result with an outdated
 * number is dropped. A selection in either view goes through showEntry to the preview context and
 * then out to listenerSelected. The widgets exist only after ini.
 */
#include "PreviewDir_p.h"

#include "dir/FolderTable.h"
#include "dir/FolderTableModel.h"
#include "dir/LimitedPreviewContainer.h"
#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XVScrollPanel.h>
#include <orv/lumex/inline/XPanel_inline.h>

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QThreadPool>
#include <QPointer>

#include <memory>

namespace troskar {

namespace {

// a folder with more entries than this is listed (each entry looked at, sorted) on a worker
constexpr int MOST_ENTRIES_LISTED_AT_ONCE = 5000;

} // namespace

PreviewDir::Impl::Impl() = default;

// One opener shared by all instances. It may be empty, so callers test it before calling.
PreviewDir::StandAloneOpener& PreviewDir::Impl::standAloneOpener()
{
    static StandAloneOpener opener;
    return opener;
}

PreviewDir::Impl::~Impl()
{
    // Outdates a listing still running on a worker, so that it posts no result to a table about to
    // be deleted.
    ++*listing;
    delete top.data();
}

// Translates the sort state into listing options. Key 1 sorts by time, 2 by size and any other
// value by name. A column outside the range of ascending, which is empty before ini, falls back to
// ascending order.
FolderListing::Options PreviewDir::Impl::listingOptions() const
{
    FolderListing::Options options;
    options.hidden = hiddenFiles;
    options.key = sortKey == 1   ? FolderListing::BY_TIME
                  : sortKey == 2 ? FolderListing::BY_SIZE
                                 : FolderListing::BY_NAME;
    options.ascending =
        sortColumn >= 0 && sortColumn < static_cast<int>(ascending.size()) ? ascending[sortColumn] : true;
    options.ignoreCase = true;
    return options;
}

// Creates the widgets first and connects them afterwards, since the preview context and the
// handlers need both the table and the container.
void PreviewDir::Impl::ini()
{
    if (top) {
        orv::logError("PreviewDir::Impl::ini - already initialized");
        return;
    }
    ascending.assign(4, true);

    top = new orv::XPanel(true);
    top->setMargins(0, 0, 0, 0);
    stacked = new orv::XPanelStacked(false);
    table = new FolderTable();
    table->setObjectName(QStringLiteral("previewDir"));
    thumbs = new PanelThumbs();
    stacked->add(static_cast<QWidget*>(table), true);
    stacked->add(static_cast<QWidget*>(thumbs), true);
    stacked->setCurrentWidget(table);
    // Tiles are queued for loading as they come into view, not all at once when the folder is
    // opened.
    thumbs->scrollArea()->listenerViewChanged.set([this]() { onTilesVisible(); });

    containerLimited = new LimitedPreviewContainer();
    containerLimited->addStandardPreviews();
    containerLimited->setMargins(0, 0, 0, 0);
    containerLimited->setSpacing(0);
    containerLimited->set_hidden_files(hiddenFiles);
    // The opener is looked up at each double-click, so one that is set after ini is used as well.
    containerLimited->set_preview_listener([](const orv::Preview* preview) {
        if (preview && standAloneOpener())
            standAloneOpener()(preview->file_info());
    });

    context.setName(QStringLiteral("CONTEXT-RIGHT-DIR"));
    context.ini(table, containerLimited);

    splitter = top->createSplitter(false, stacked, containerLimited, true);

    table->folderModel()->setHeaders(
        {orv::xt(QStringLiteral("Name")), orv::xt(QStringLiteral("Size")), orv::xt(QStringLiteral("Date"))});
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* vh = table->verticalHeader();
    if (!vh)
        ORV_FATAL_NULL(QStringLiteral("vh == NULL"));
    vh->setDefaultSectionSize(22);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without mouse tracking, move events arrive only while a button is pressed, and hovering
    // would go unnoticed.
    table->setMouseTracking(true);
    QItemSelectionModel* selModel = table->selectionModel();
    if (!selModel)
        ORV_FATAL_NULL(QStringLiteral("selModel == NULL"));

    // The connection belongs to the table's present selection model. Setting another item model
    // would bring a new selection model without this handler, so rows are exchanged inside the
    // model instead.
    QObject::connect(selModel, &QItemSelectionModel::selectionChanged, table, [this]() {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        // A cleared selection also arrives here, with no rows, and leaves the preview as it is.
        if (rows.size() != 1 || !rows.front().isValid())
            return;
        QFileInfo fi;
        if (!entryAt(rows.front().row(), fi))
            return;
        // The preview is switched before the listeners hear of the selection.
        showEntry(fi);
        listenerSelected.fire(fi);
    });
    QObject::connect(table, &FolderTable::cellDoubleClicked, table, [this](int row, int) {
        QFileInfo fi;
        if (entryAt(row, fi))
            listenerDoubleClicked.fire(fi);
    });
    QObject::connect(table, &FolderTable::cellEntered, table, [this](int row, int) {
        QFileInfo fi;
        if (!entryAt(row, fi))
            return;
        currentEntry = fi;
        listenerHovered.fire(fi);
    });
    table->listenerContextMenu.set([this](int row) {
        QFileInfo fi;
        if (entryAt(row, fi))
            listenerContextMenu.fire(fi);
    });
    table->listenerHeaderClicked.set([this](int column) { onHeaderClicked(column); });

    const bool dark = orv::KernelGUI::isOrvStyleDark();
    const QColor fg = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor bg = dark ? QColor(QStringLiteral("#005986")) : QColor(QStringLiteral("#D3F1FC"));
    table->setStyleSheet(
        QStringLiteral("QTableView::item:hover {color:%1; background-color:%2; }").arg(fg.name(), bg.name()));
}

// Leaves out untouched when it returns false, so callers must check the result. A row of -1 is
// refused like one past the end.
bool PreviewDir::Impl::entryAt(int row, QFileInfo& out) const
{
    if (row < 0 || row >= table->rowCount())
        return false;
    out = table->folderModel()->entry(row);
    return true;
}

void PreviewDir::Impl::showEntry(const QFileInfo& fi)
{
    context.select_file(fi);
}

// Selects the folder itself with the Ctrl bit masked out, so a Ctrl key held while changing
// folders does not reach the selection. Other modifiers stay: Ctrl+Shift is seen as Shift. The old
// state is put back afterwards.
void PreviewDir::Impl::showFolder(const QString& path)
{
    const unsigned int held = orv::XTools::modifier();
    orv::XTools::set_modifier(held & ~static_cast<unsigned int>(Qt::ControlModifier));
    showEntry(QFileInfo(path));
    orv::XTools::set_modifier(held);
}

void PreviewDir::Impl::setFilepath(QWidget* win, const QString& path)
{
    orv::logDebug("PreviewDir::Impl::setFilepath, '$'", path);
    // path may refer to folderPath itself, as when onHeaderClicked lists the folder again;
    // assigning a string to itself does no harm.
    folderPath = path;
    window = win;
    // Before ini only the path and the window are remembered.
    if (!table)
        return;

    if (currentView == PreviewDir::VIEW_THUMB) {
        // Drops the tiles still waiting, so the loader takes up no more of them; tasks already
        // started run to their end.
        loader.clear();
        QPointer<PanelThumbs> panel(thumbs);
        orv::XTools::run_in_gui_thread(
            [this, panel, win, path]() {
                // the panel dies with this private part
                if (!panel)
                    return;
                panel->set_dir(win, path, thumbSize);
                panel->trigger_thumbs_appear_event();
                showFolder(path);
            },
            500);
        return;
    }

    const QSignalBlocker blocker(table);
    // Drawn before the size of the folder is known, so a small folder shown next also outdates the
    // listing of a large one still under way.
    const unsigned long long mine = ++*listing;
    const FolderListing::Options options = listingOptions();
    FolderTableModel* rows = table->folderModel();

    rows->setHeaders(
        {orv::xt(QStringLiteral("Name")), orv::xt(QStringLiteral("Size")), orv::xt(QStringLiteral("Date"))});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setColumnWidth(1, 140);
    table->setColumnWidth(2, 160);
    // Columns 1 and 2 hand the table the opposite of the listing's direction: with ascending[1]
    // true the listing gets true and the table false.
    table->set_sort_column(sortColumn, sortColumn == 0 ? options.ascending : !options.ascending);

    // A folder with exactly 5000 entries is still listed here; from 5001 on a worker does it.
    if (!FolderListing::holdsMoreThan(path, MOST_ENTRIES_LISTED_AT_ONCE)) {
        rows->setListing(FolderListing::list(path, options));
        if (QFileInfo(path).isDir())
            showFolder(path);
        return;
    }
    // a large folder: listed, each entry looked at and sorted on a worker; its rows are swapped in
    // at once when the listing is done. The rows of another folder go at once; the folder's own
    // (a sort asked for, a refresh) stay until then.
    const std::shared_ptr<const FolderListing>& before = rows->listing();
    if (!before || before->folder() != path)
        rows->setListing(nullptr);
    if (QFileInfo(path).isDir())
        showFolder(path);
    QPointer<FolderTable> guard(table);
    // The worker shares the counter, so it can still read it after this object is gone.
    std::shared_ptr<const std::atomic<unsigned long long>> current = listing;
    // the folder's listing shown comes back as it is when nothing in the folder changed: no second
    // listing is held beside it meanwhile
    std::shared_ptr<const FolderListing> previous = rows->listing();
    // The worker only passes this along; it is used on the GUI thread, once the guard shows that
    // the table still lives.
    QThreadPool::globalInstance()->start([this, guard, current, path, options, mine, previous] {
        std::shared_ptr<const FolderListing> listed =
            FolderListing::again(previous, path, options, current.get(), mine);
        // An early exit that saves a needless post. The check on the GUI thread decides, because
        // the number can still change while the post waits.
        if (current->load() != mine)
            return;
        orv::XTools::run_in_gui_thread(
            [this, guard, listed, mine] {
                // the table (and this private part with it) may be gone, or another folder shown
                if (!guard || mine != *listing)
                    return;
                const QSignalBlocker blocker(table);
                table->folderModel()->setListing(listed);
            },
            0);
    });
}

// Each column keeps its own direction, and only a click on the column already sorted by flips it.
// Coming from the name column, a first click on column 1 sorts by size in its stored direction,
// initially ascending; a second click sets ascending[1] to false.
void PreviewDir::Impl::onHeaderClicked(int column)
{
    if (column < 0 || column >= static_cast<int>(ascending.size()))
        return;
    if (column == sortColumn)
        ascending[column] = !ascending[column];
    sortColumn = column;
    // Key numbers are not column numbers: column 1 (size) has key 2 and column 2 (date) has key 1,
    // as listingOptions expects.
    if (column == 0)
        sortKey = 0;
    else if (column == 1)
        sortKey = 2;
    else if (column == 2)
        sortKey = 1;
    setFilepath(nullptr, folderPath);
    table->viewport()->update();
}

// Only turns the page and records the view. The contents come with the next setFilepath, which
// chooses by currentView; an unknown value changes nothing.
void PreviewDir::Impl::showView(int view)
{
    if (view == PreviewDir::VIEW_TABLE) {
        orv::logDebug("private_PreviewDir::on_active_win_view, da table");
        currentView = view;
        stacked->setCurrentWidget(table);
    } else if (view == PreviewDir::VIEW_THUMB) {
        orv::logDebug("private_PreviewDir::on_active_win_view, da thumb");
        currentView = view;
        stacked->setCurrentWidget(thumbs);
    }
}

void PreviewDir::Impl::onTilesVisible()
{
    std::vector<PanThumb*> tiles;
    for (QWidget* w : thumbs->scrollArea()->get_visible_components()) {
        if (auto* tile = dynamic_cast<PanThumb*>(w))
            tiles.push_back(tile);
    }
    orv::logDebug("scroll contents, ar:$", tiles.size());
    for (PanThumb* tile : tiles) {
        // A tile that stays in view while scrolling comes by again; add ignores it if the same
        // thumbnail object is already queued or has left its initial state.
        loader.add(tile);
        QPointer<PanThumb> guard(tile);
        tile->glass()->listenerMousePress = [this, guard](const orv::XMouseEvent&) {
            if (!guard)
                return;
            // The file is read from the tile at the click, so a tile that was given another file
            // opens the new one.
            const QFileInfo fi(guard->thumb()->get_file());
            showEntry(fi);
            listenerSelected.fire(fi);
        };
        tile->glass()->listenerMouseDoubleClick = [this, guard](const orv::XMouseEvent&) {
            if (guard)
                listenerDoubleClicked.fire(QFileInfo(guard->thumb()->get_file()));
        };
    }
    // Called after the tiles are queued, because a loop that finds nothing waiting ends at once.
    // If a loop is already running, it picks up the new tiles and this call does nothing.
    loader.start();
}

} // namespace troskar
