#include "PreviewDir_p.h"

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
#include <orv/lumex/table/XTableWidget.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidgetItem>
#include <QThreadPool>
#include <QPointer>

#include <algorithm>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace troskar {

namespace {

QFileIconProvider& iconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

// a folder with more entries than this is listed on a worker and shown a batch at a time
constexpr int MOST_ENTRIES_LISTED_AT_ONCE = 5000;
constexpr int ROWS_PER_BATCH = 2000;

// Whether the folder holds more than limit entries, "." and ".." not counted; only the names are read.
bool holdsMoreThan(const QString& folder, int limit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    int count = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        if (++count > limit)
            break;
    }
    ::closedir(dir);
    return count > limit;
}

// The local time a file was last changed, as the table shows it. (QFileInfo's time asks the C
// library to read the time zone anew for every file: a large folder would take seconds.)
QString tableDate(const QFileInfo& fi)
{
    struct stat st;
    if (::stat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) != 0)
        return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
    const time_t when = st.st_mtime;
    struct tm local;
    char text[32];
    if (!::localtime_r(&when, &local) || ::strftime(text, sizeof text, "%Y/%m/%d - %H:%M", &local) == 0)
        return QString();
    return QString::fromLatin1(text);
}

} // namespace

PreviewDir::Impl::Impl() = default;

PreviewDir::StandAloneOpener& PreviewDir::Impl::standAloneOpener()
{
    static StandAloneOpener opener;
    return opener;
}

PreviewDir::Impl::~Impl()
{
    delete top.data();
}

QDir::SortFlags PreviewDir::Impl::sortFlags(int key, bool asc)
{
    QDir::SortFlags flags = QDir::DirsFirst | QDir::IgnoreCase;
    if (key == 1)
        flags |= QDir::Time;
    else if (key == 2)
        flags |= QDir::Size;
    else
        flags |= QDir::Name;
    if (!asc)
        flags |= QDir::Reversed;
    return flags;
}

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
    table = new orv::XTableWidget();
    table->setObjectName(QStringLiteral("previewDir"));
    thumbs = new PanelThumbs();
    stacked->add(static_cast<QWidget*>(table), true);
    stacked->add(static_cast<QWidget*>(thumbs), true);
    stacked->setCurrentWidget(table);
    thumbs->scrollArea()->listenerViewChanged.set([this]() { onTilesVisible(); });

    containerLimited = new LimitedPreviewContainer();
    containerLimited->addStandardPreviews();
    containerLimited->setMargins(0, 0, 0, 0);
    containerLimited->setSpacing(0);
    containerLimited->set_hidden_files(hiddenFiles);
    containerLimited->set_preview_listener([](const orv::Preview* preview) {
        if (preview && standAloneOpener())
            standAloneOpener()(preview->file_info());
    });

    context.setName(QStringLiteral("CONTEXT-RIGHT-DIR"));
    context.ini(table, containerLimited);

    splitter = top->createSplitter(false, stacked, containerLimited, true);

    table->set_rows_columns(0, 3);
    table->setHeader(0, orv::xt(QStringLiteral("Name")));
    table->setHeader(1, orv::xt(QStringLiteral("Size")));
    table->setHeader(2, orv::xt(QStringLiteral("Date")));
    table->set_row_height_fixed(20);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* vh = table->verticalHeader();
    if (!vh)
        ORV_FATAL_NULL(QStringLiteral("vh == NULL"));
    vh->setDefaultSectionSize(22);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMouseTracking(true);
    QItemSelectionModel* selModel = table->selectionModel();
    if (!selModel)
        ORV_FATAL_NULL(QStringLiteral("selModel == NULL"));

    QObject::connect(selModel, &QItemSelectionModel::selectionChanged, table, [this]() {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        if (rows.size() != 1 || !rows.front().isValid())
            return;
        QFileInfo fi;
        if (!entryAt(rows.front().row(), fi))
            return;
        showEntry(fi);
        listenerSelected.fire(fi);
    });
    QObject::connect(table, &QTableWidget::cellDoubleClicked, table, [this](int row, int) {
        QFileInfo fi;
        if (entryAt(row, fi))
            listenerDoubleClicked.fire(fi);
    });
    QObject::connect(table, &QTableWidget::cellEntered, table, [this](int row, int) {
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

bool PreviewDir::Impl::entryAt(int row, QFileInfo& out) const
{
    if (row < 0 || row >= entries.size())
        return false;
    out = entries.at(row);
    return true;
}

void PreviewDir::Impl::showEntry(const QFileInfo& fi)
{
    context.select_file(fi);
}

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
    folderPath = path;
    window = win;
    if (!table)
        return;

    if (currentView == PreviewDir::VIEW_THUMB) {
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
    table->clearContents();
    table->setRowCount(0);
    if (filler)
        filler->stop();
    const unsigned long long mine = ++listing;

    QDir::Filters filters = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
    if (hiddenFiles)
        filters |= QDir::Hidden;
    const bool asc = sortColumn >= 0 && sortColumn < static_cast<int>(ascending.size()) ? ascending[sortColumn] : true;
    const QDir::SortFlags sort = sortFlags(sortKey, asc);

    table->set_rows_columns(0, 3);
    table->setHeader(0, orv::xt(QStringLiteral("Name")));
    table->setHeader(1, orv::xt(QStringLiteral("Size")));
    table->setHeader(2, orv::xt(QStringLiteral("Date")));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setColumnWidth(1, 140);
    table->setColumnWidth(2, 160);
    table->set_sort_column(sortColumn, sortColumn == 0 ? asc : !asc);

    if (QFileInfo(path).isDir())
        showFolder(path);

    if (!holdsMoreThan(path, MOST_ENTRIES_LISTED_AT_ONCE)) {
        entries = QDir(path).entryInfoList(filters, sort);
        appendRows(0, entries.size());
        return;
    }
    // a large folder: listed (each entry looked at, sorted) on a worker; the window answers meanwhile
    entries.clear();
    QPointer<orv::XTableWidget> guard(table);
    auto listed = std::make_shared<QFileInfoList>();
    QThreadPool::globalInstance()->start([this, guard, listed, path, filters, sort, mine] {
        *listed = QDir(path).entryInfoList(filters, sort);
        orv::XTools::run_in_gui_thread(
            [this, guard, listed, mine] {
                // the table (and this private part with it) may be gone, or another folder shown
                if (!guard || mine != listing)
                    return;
                entries = *listed;
                fillLater();
            },
            0);
    });
}

void PreviewDir::Impl::fillLater()
{
    if (!filler) {
        filler = new QTimer(table);
        filler->setInterval(0);
        QObject::connect(filler, &QTimer::timeout, table, [this] {
            const int from = table->rowCount();
            appendRows(from, ROWS_PER_BATCH);
            if (table->rowCount() >= entries.size())
                filler->stop();
        });
    }
    filler->start();
}

void PreviewDir::Impl::appendRows(int from, int count)
{
    const int end = std::min(entries.size(), from + count);
    if (from >= end)
        return;
    const QSignalBlocker blocker(table);
    table->setRowCount(end);
    for (int row = from; row < end; ++row) {
        const QFileInfo& fi = entries.at(row);
        auto* name = new QTableWidgetItem(iconProvider().icon(fi), fi.fileName());
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* size = new QTableWidgetItem(orv::format1000(fi.size()));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* date = new QTableWidgetItem(tableDate(fi));
        date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 0, name);
        table->setItem(row, 1, size);
        table->setItem(row, 2, date);
    }
}

void PreviewDir::Impl::onHeaderClicked(int column)
{
    if (column < 0 || column >= static_cast<int>(ascending.size()))
        return;
    if (column == sortColumn)
        ascending[column] = !ascending[column];
    sortColumn = column;
    if (column == 0)
        sortKey = 0;
    else if (column == 1)
        sortKey = 2;
    else if (column == 2)
        sortKey = 1;
    setFilepath(nullptr, folderPath);
    table->viewport()->update();
}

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
        loader.add(tile);
        QPointer<PanThumb> guard(tile);
        tile->glass()->listenerMousePress = [this, guard](const orv::XMouseEvent&) {
            if (!guard)
                return;
            const QFileInfo fi(guard->thumb()->get_file());
            showEntry(fi);
            listenerSelected.fire(fi);
        };
        tile->glass()->listenerMouseDoubleClick = [this, guard](const orv::XMouseEvent&) {
            if (guard)
                listenerDoubleClicked.fire(QFileInfo(guard->thumb()->get_file()));
        };
    }
    loader.start();
}

} // namespace troskar
