/*
 * Wraps an item-based Qt table, passing clicks, context menu requests and mouse presses on to
 * listeners and offering helpers for headers, sizes and sort arrows. The constructor makes the
 * connections, so listeners work from the start. Set the column count before the header titles,
 * and the titles before the sort arrow, because the arrow is an icon on the header item.
 */
#include <orv/lumex/table/XTableWidget.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>

namespace orv {

XTableWidget::XTableWidget() : QTableWidget(nullptr)
{
    QHeaderView* hvHorz = horizontalHeader();
    if (!hvHorz)
        ORV_FATAL_NULL("hvHorz == NULL");
    connect(hvHorz, &QHeaderView::sectionClicked, this, [this, hvHorz](int logicalIndex) {
        // With 5 columns, 0 to 4 pass and anything else is logged and dropped.
        if (logicalIndex < 0 || logicalIndex >= hvHorz->count()) {
            logTest("XTableWidget::XTableWidget, colums:$, logicalIndex:$", hvHorz->count(), logicalIndex);
            return;
        }
        listenerHeaderClicked.fire(logicalIndex);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Cells that hold no item fire nothing.
        if (item(row, column))
            listenerCellClicked.fire(RowCol{row, column});
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // currentRow() is -1 when no cell is current, so listeners must expect that value.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { listenerContextMenu.fire(currentRow()); });
    QHeaderView* hvVert = verticalHeader();
    if (!hvVert)
        ORV_FATAL_NULL("hvVert == NULL");
    hvVert->hide();
    // Lets mouseMoveEvent arrive with no button pressed, which keeps rowMouse following the
    // pointer.
    setMouseTracking(true);
}

XTableWidget::~XTableWidget() = default;

QTableWidgetItem* XTableWidget::setHeader(int column, const QString& title)
{
    auto* it = new QTableWidgetItem(title);
    // The table takes ownership of the item. The column must already exist, as Qt ignores header
    // items beyond the column count.
    setHorizontalHeaderItem(column, it);
    return it;
}

QString XTableWidget::getHeader(int column) const
{
    const QTableWidgetItem* it = horizontalHeaderItem(column);
    // A column without a header item gives an empty string, although Qt displays its number there.
    return it ? it->text() : QString();
}

void XTableWidget::set_rows_columns(int rows, int columns)
{
    // Shrinking deletes the items that fall outside: going from 10 rows to 4 loses rows 4 to 9.
    setRowCount(rows);
    setColumnCount(columns);
}

void XTableWidget::set_row_height_fixed(int height)
{
    QHeaderView* vh = verticalHeader();
    if (!vh)
        ORV_FATAL_NULL("vh == NULL");
    // Fixed mode stops the user and the contents from changing row heights.
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(height);
}

void XTableWidget::stretchLastColum(bool on)
{
    horizontalHeader()->setStretchLastSection(on);
}

void XTableWidget::setStyle_black_white()
{
    // Replaces any style sheet set on this widget before.
    setStyleSheet(QStringLiteral("QTableView::item:selected { color:white; background:#000000; font-weight:900; }"
                                 "QTableCornerButton::section { background-color:#232326; }"
                                 "QHeaderView::section { color:white; background-color:#232326; }"));
}

// Shows the arrow without sorting any rows. With three columns, column 1 and descending set,
// column 1 gets the down arrow and columns 0 and 2 are cleared; a column of -1 clears them all.
void XTableWidget::set_sort_column(int column, bool descending)
{
    if (!horizontalHeader())
        ORV_FATAL_NULL("hvHorz == NULL");
    // made once per process and never freed: they may outlive the application object
    static const QIcon* down = new QIcon(QStringLiteral(":/res/icons/arrow-down.png"));
    static const QIcon* up = new QIcon(QStringLiteral(":/res/icons/arrow-up.png"));
    static const QIcon* none = new QIcon;
    for (int i = 0; i < columnCount(); ++i) {
        QTableWidgetItem* it = horizontalHeaderItem(i);
        // sections without a header item keep no arrow
        if (!it)
            continue;
        it->setIcon(i == column ? (descending ? *down : *up) : *none);
    }
}

void XTableWidget::mousePressEvent(QMouseEvent* e)
{
    // The base class goes first, so listeners already see the current cell and selection this
    // press produced.
    QTableWidget::mousePressEvent(e);
    const XMouseEvent xe(this, e);
    listenerMousePressed.fire(xe);
}

void XTableWidget::mouseMoveEvent(QMouseEvent* e)
{
    QTableWidget::mouseMoveEvent(e);
    // Over an empty cell or outside the cells there is no item, and rowMouse keeps its last row.
    if (const QTableWidgetItem* it = itemAt(e->pos()))
        rowMouse = it->row();
}

} // namespace orv
