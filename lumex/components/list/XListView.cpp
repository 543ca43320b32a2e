#include <orv/lumex/XListView.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/MaxLineLenDelegate.h>
#include <orv/lumex/XTools.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace orv {

XListView::XListView() : XDropperFiles<XListView>(this)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        listenerSliderVert.fire(v);
        listenerScrolled.fire();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        listenerSliderHorz.fire(v);
        listenerScrolled.fire();
    });
}

XListView* XListView::set_args(QAbstractItemModel* m)
{
    setModel(m);
    return this;
}

int XListView::get_selected_row() const
{
    const QAbstractItemModel* m = model();
    if (m == nullptr)
        ORV_FATAL_NULL(QStringLiteral("m == NULL"));
    const QItemSelectionModel* selModel = selectionModel();
    if (selModel == nullptr)
        ORV_FATAL_NULL(QStringLiteral("selModel == NULL"));
    const int row = selModel->currentIndex().row();
    return (row >= 0 && row < m->rowCount()) ? row : -1;
}

void XListView::select_row(int row)
{
    if (model() == nullptr || selectionModel() == nullptr)
        return;
    const QModelIndex idx = model()->index(row, 0);
    if (idx.isValid())
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::SelectCurrent);
}

void XListView::scrollToRow(int row)
{
    const QAbstractItemModel* m = model();
    if (m == nullptr)
        return;
    if (row >= 0 && row < m->rowCount()) {
        const QModelIndex idx = m->index(row, 0);
        if (idx.isValid()) {
            logDebug("XListView::scrollToRow, row:$", row);
            scrollTo(idx, EnsureVisible);
        } else {
            logError("XListView::scrollToRow, row:$ - model index not valid", row);
        }
        return;
    }
    logError("XListView::scrollToRow, row:$, model size:$", row, m->rowCount());
}

int XListView::rowAt(const QPoint& pt) const
{
    const QModelIndex idx = indexAt(pt);
    return idx.isValid() ? idx.row() : -1;
}

QPoint XListView::translate_With_Scrollbars(const QPoint& pt) const
{
    return QPoint(translate_With_Scrollbars(pt.x()), pt.y());
}

int XListView::translate_With_Scrollbars(int x) const
{
    const QScrollBar* bar = horizontalScrollBar();
    return bar ? x + bar->value() : x;
}

QColor XListView::background() const
{
    return XTools::backgroundColor(this);
}

void XListView::setBackground(const QColor& color)
{
    XTools::setBackgroundColor(this, color);
}

void XListView::setFont(const QFont& font)
{
    QListView::setFont(font);
    listenerFontChanged.fire();
}

void XListView::setMaxLineLength(unsigned int width)
{
    auto* delegate = dynamic_cast<MaxLineLenDelegate*>(itemDelegate());
    if (delegate == nullptr) {
        delegate = new MaxLineLenDelegate(this);
        setItemDelegate(delegate);
    }
    delegate->setMaxLineLen(static_cast<int>(width));
}

void XListView::mouseMoveEvent(QMouseEvent* e)
{
    const XMouseEvent me(this, e);
    if (e->buttons() != Qt::NoButton)
        listenerMouseDrag.fire(me);
    else
        listenerMouseMove.fire(me);
    QListView::mouseMoveEvent(e);
}

void XListView::mousePressEvent(QMouseEvent* e)
{
    listenerMousePress.fire(XMouseEvent(this, e));
    QListView::mousePressEvent(e);
}

void XListView::mouseReleaseEvent(QMouseEvent* e)
{
    listenerMouseRelease.fire(XMouseEvent(this, e));
    QListView::mouseReleaseEvent(e);
}

void XListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    listenerMouseDoubleClick.fire(XMouseEvent(this, e));
}

void XListView::contextMenuEvent(QContextMenuEvent* e)
{
    QListView::contextMenuEvent(e);
    listenerContextMenu.fire();
}

void XListView::enterEvent(QEvent* e)
{
    QListView::enterEvent(e);
    listenerMouseInside.fire(true);
}

void XListView::leaveEvent(QEvent* e)
{
    QListView::leaveEvent(e);
    listenerMouseInside.fire(false);
}

void XListView::resizeEvent(QResizeEvent* e)
{
    QListView::resizeEvent(e);
    listenerResized.fire();
}

void XListView::wheelEvent(QWheelEvent* e)
{
    m_wheelModifiers = e->modifiers();
    listenerWheel.fire(e->angleDelta().y() > 0);
    // Control with the wheel zooms in users of the view; the list does not scroll
    if (!XTools::is_modifier_control() && !(e->modifiers() & Qt::ControlModifier))
        QListView::wheelEvent(e);
}

void XListView::keyPressEvent(QKeyEvent* e)
{
    const XOrvKeyEvent ke(this, e);
    listenerKeyPress.fire(ke);
    if (!ke.isConsumed())
        QListView::keyPressEvent(e);
}

void XListView::keyReleaseEvent(QKeyEvent* e)
{
    const XOrvKeyEvent ke(this, e);
    listenerKeyRelease.fire(ke);
    if (!ke.isConsumed())
        QListView::keyReleaseEvent(e);
    listenerKeyRelease.fire(XOrvKeyEvent(this, e));
}

} // namespace orv
