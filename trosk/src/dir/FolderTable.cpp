/*
 * Presents a folder's entries as a table over a model that is created here and owned by the view
 * as its QObject child. Qt's index-based signals are passed on as plain row and column numbers,
 * through listener lists or the cell signals. A header click is only reported to the listeners;
 * set_sort_column moves the arrow and leaves the rows as they are.
 */
#include "dir/FolderTable.h"

#include "dir/FolderTableModel.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QHeaderView>

namespace troskar {

FolderTable::FolderTable() : QTableView(nullptr), rows(new FolderTableModel(this))
{
    setModel(rows);
    QHeaderView* hvHorz = horizontalHeader();
    if (!hvHorz)
        ORV_FATAL_NULL("hvHorz == NULL");
    hvHorz->setSectionsClickable(true);
    connect(hvHorz, &QHeaderView::sectionClicked, this, [this, hvHorz](int logicalIndex) {
        if (logicalIndex < 0 || logicalIndex >= hvHorz->count()) {
            orv::logTest("FolderTable, colums:$, logicalIndex:$", hvHorz->count(), logicalIndex);
            return;
        }
        listenerHeaderClicked.fire(logicalIndex);
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClicked(index.row(), index.column()); });
    connect(this, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { emit cellEntered(index.row(), index.column()); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Reports the current row, not the one under the pointer. With no current cell the index is
    // invalid, so listeners receive -1.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { listenerContextMenu.fire(currentIndex().row()); });
    QHeaderView* hvVert = verticalHeader();
    if (!hvVert)
        ORV_FATAL_NULL("hvVert == NULL");
    hvVert->hide();
    // Without tracking, Qt emits entered only while a mouse button is held, so plain hovering
    // would give no cellEntered.
    setMouseTracking(true);
}

FolderTable::~FolderTable() = default;

int FolderTable::rowCount() const
{
    return rows->rowCount();
}

void FolderTable::set_sort_column(int column, bool descending)
{
    rows->setSortIndicator(column, descending);
}

} // namespace troskar
