#include <orv/lumex/XUniformRowView.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace orv {

namespace {

// Pixel offsets of rows far from the top are kept inside int.
constexpr long long kFarAway = 1LL << 29;

int clampToInt(long long v)
{
    return static_cast<int>(std::max<long long>(-kFarAway, std::min<long long>(v, kFarAway)));
}

} // namespace

XUniformRowView::XUniformRowView()
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // every pixel is painted here, rows and the strip below them: the viewport is not filled first
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

int XUniformRowView::rows() const
{
    const QAbstractItemModel* m = model();
    return m ? m->rowCount(rootIndex()) : 0;
}

int XUniformRowView::topRow() const
{
    return verticalScrollBar()->value();
}

int XUniformRowView::visibleRows() const
{
    return std::max(1, viewport()->height() / std::max(1, m_rowHeight));
}

// Height and width of the rows from the delegate's hint for the first row.
void XUniformRowView::measureRows()
{
    QSize hint(0, fontMetrics().height() + 2);
    if (rows() > 0)
        if (QAbstractItemDelegate* delegate = itemDelegate())
            hint = delegate->sizeHint(viewOptions(), model()->index(0, 0, rootIndex()));
    m_rowHeight = std::max(1, hint.height());
    m_contentWidth = std::max(0, hint.width());
}

void XUniformRowView::updateVerticalRange()
{
    QScrollBar* bar = verticalScrollBar();
    const int visible = visibleRows();
    bar->setRange(0, std::max(0, rows() - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
}

void XUniformRowView::doItemsLayout()
{
    // no layout pass over the rows: the base of all item views only updates the geometry
    QAbstractItemView::doItemsLayout();
}

void XUniformRowView::updateGeometries()
{
    measureRows();
    updateVerticalRange();
    QScrollBar* bar = horizontalScrollBar();
    const int width = viewport()->width();
    bar->setRange(0, std::max(0, m_contentWidth - width));
    bar->setPageStep(std::max(1, width));
    bar->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    QAbstractItemView::updateGeometries();
}

QRect XUniformRowView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return QRect();
    const long long y = static_cast<long long>(index.row() - topRow()) * m_rowHeight;
    return QRect(-horizontalOffset(), clampToInt(y), std::max(m_contentWidth, viewport()->width()), m_rowHeight);
}

QModelIndex XUniformRowView::indexAt(const QPoint& point) const
{
    const QAbstractItemModel* m = model();
    if (m == nullptr || point.y() < 0)
        return QModelIndex();
    const int x = point.x() + horizontalOffset();
    if (x < 0 || x >= std::max(m_contentWidth, viewport()->width()))
        return QModelIndex();
    const long long row = static_cast<long long>(topRow()) + point.y() / m_rowHeight;
    if (row >= rows())
        return QModelIndex();
    return m->index(static_cast<int>(row), 0, rootIndex());
}

void XUniformRowView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    // a reset may wait for its (cheap) layout: the range must know the rows first
    executeDelayedItemsLayout();
    updateVerticalRange();
    const int row = index.row();
    const int top = topRow();
    const int visible = visibleRows();
    int target = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            target = row;
        else if (row >= top + visible)
            target = row - visible + 1;
        break;
    case PositionAtTop:
        target = row;
        break;
    case PositionAtBottom:
        target = row - visible + 1;
        break;
    case PositionAtCenter:
        target = row - visible / 2;
        break;
    }
    verticalScrollBar()->setValue(std::max(0, target));
}

void XUniformRowView::paintEvent(QPaintEvent* e)
{
    const QAbstractItemModel* m = model();
    QAbstractItemDelegate* delegate = itemDelegate();
    QPainter painter(viewport());
    const QRect area = e->rect();
    if (m == nullptr || delegate == nullptr) {
        painter.fillRect(area, viewport()->palette().brush(viewport()->backgroundRole()));
        return;
    }
    QStyleOptionViewItem option = viewOptions();
    // below the last row
    const long long rowsBottom = static_cast<long long>(rows() - topRow()) * m_rowHeight;
    if (rowsBottom <= area.bottom()) {
        const int from = static_cast<int>(std::max<long long>(rowsBottom, area.top()));
        painter.fillRect(QRect(area.left(), from, area.width(), area.bottom() - from + 1),
                         viewport()->palette().brush(viewport()->backgroundRole()));
    }
    const int top = topRow();
    const int first = top + std::max(0, area.top()) / m_rowHeight;
    const int last = static_cast<int>(
        std::min<long long>(rows() - 1LL, static_cast<long long>(top) + std::max(0, area.bottom()) / m_rowHeight));
    const QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex idx = m->index(row, 0, rootIndex());
        QStyleOptionViewItem itemOption = option;
        itemOption.rect = visualRect(idx);
        if (selection && selection->isSelected(idx))
            itemOption.state |= QStyle::State_Selected;
        if (idx == current && hasFocus())
            itemOption.state |= QStyle::State_HasFocus;
        delegate->paint(&painter, itemOption, idx);
    }
}

void XUniformRowView::scrollContentsBy(int, int)
{
    viewport()->update();
}

int XUniformRowView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int XUniformRowView::verticalOffset() const
{
    return clampToInt(static_cast<long long>(topRow()) * m_rowHeight);
}

QModelIndex XUniformRowView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const QAbstractItemModel* m = model();
    const int count = rows();
    if (m == nullptr || count == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m->index(topRow(), 0, rootIndex());
    long long row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= visibleRows();
        break;
    case MovePageDown:
        row += visibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    row = std::max(0LL, std::min<long long>(row, count - 1));
    return m->index(static_cast<int>(row), 0, rootIndex());
}

void XUniformRowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    QItemSelectionModel* selection = selectionModel();
    const QAbstractItemModel* m = model();
    if (selection == nullptr || m == nullptr)
        return;
    const QRect r = rect.normalized();
    const int count = rows();
    const long long first = std::max(0LL, static_cast<long long>(topRow()) + std::max(0, r.top()) / m_rowHeight);
    const long long last =
        std::min<long long>(count - 1LL, static_cast<long long>(topRow()) + std::max(0, r.bottom()) / m_rowHeight);
    QItemSelection rows;
    if (r.bottom() >= 0 && first <= last)
        rows.select(m->index(static_cast<int>(first), 0, rootIndex()),
                    m->index(static_cast<int>(last), 0, rootIndex()));
    selection->select(rows, flags);
}

QRegion XUniformRowView::visualRegionForSelection(const QItemSelection&) const
{
    return QRegion(viewport()->rect());
}

} // namespace orv
