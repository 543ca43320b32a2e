/*
 * Base widget that offers each event to the propagation layer first and leaves to QWidget only
 * what is not consumed there. Resizes arrive through a listener that calls on_resize, which does
 * nothing here.
 */
#include <orv/lumex/d2/XWidget2D.h>

#include <orv/lumex/XTools.h>

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace orv {

XWidget2D::XWidget2D() : XDropperFiles<XWidget2D>(this), QWidget(nullptr), XEventPropagation<XWidget2D>(this)
{
    // Without tracking, Qt delivers move events only while a mouse button is held.
    setMouseTracking(true);
    setAcceptDrops(true);
    listenerSize += [this](const QSize& s) { on_resize(QSizeF(s)); };
}

XWidget2D::~XWidget2D() = default;

void XWidget2D::updateWidget2D()
{
    XTools::run_update_in_gui_thread(this, 0);
}

void XWidget2D::on_resize(QSizeF) {}

QPoint XWidget2D::getCurrentMousePos() const
{
    return mapFromGlobal(QCursor::pos());
}

QPoint XWidget2D::current_mouse_pos_from_center() const
{
    const QPoint p = getCurrentMousePos();
    // Measured from the centre with y up: in a 200 x 100 widget the pixel (150, 20) gives (50,
    // 30).
    return QPoint(p.x() - width() / 2, height() / 2 - p.y());
}

bool XWidget2D::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QWidget::event(e);
}

void XWidget2D::dragEnterEvent(QDragEnterEvent* e)
{
    x_dragEnterEvent(e);
}

void XWidget2D::dropEvent(QDropEvent* e)
{
    x_dropEvent(e);
}

} // namespace orv
