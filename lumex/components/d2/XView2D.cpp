/*
 * Shows a 2D scene that can be panned and zoomed; its view state is one matrix that maps scene
 * coordinates to widget pixels. Wheel and drag events change the matrix and ask for a repaint, and
 * paintEvent applies it to contents and grid but drops it before the panels are drawn. The point
 * conversions use the inverse of the same matrix, so they follow the current zoom and pan.
 */
#include <orv/lumex/d2/XView2D.h>

#include <orv/Log.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/d2/XBasicGrid.h>
#include <orv/lumex/event/XEventDispatcher.h>
#include <orv/lumex/lwComponents/LWContentPanel.h>

namespace orv {

XView2D::XView2D() : colorBackground(XTools::isOrvStyleDark() ? QColor("#31363b") : QColor(Qt::white))
{
    listenerMouseMove += [this](const XMouseEvent&) { listenerUpdated.fire(); };
    listenerMouseDrag += [this](const XMouseEvent& e) { on_drag(e); };
    listenerMousePress += [this](const XMouseEvent&) { mouseDelta.reset(); };
    listenerMouseRelease += [this](const XMouseEvent&) {
        mouseDelta.reset();
        update();
    };
    listenerWheel += [this](const XWheelEvent& e) {
        // A delta of 0 would otherwise land in the 1 / 1.1 branch and zoom out. The two factors
        // are reciprocal, so one step in and one step out cancel.
        if (e.delta() != 0)
            zoom_about(e.delta() > 0 ? 1.1 : 1.0 / 1.1, e.pos());
    };
}

XView2D::~XView2D() = default;

void XView2D::on_resize(QSizeF size)
{
    // Starting from a fresh matrix discards zoom and pan on a resize. The origin goes to the
    // centre with y pointing up: in a 200 x 100 widget the scene point (10, 10) lands on pixel
    // (110, 40).
    matrix = XMatrix();
    matrix.translate(size.width() * 0.5, size.height() * 0.5);
    matrix.scale(1.0, -1.0);
}

void XView2D::on_reset()
{
    logDebug("XView2D::on_reset");
    on_resize(QSizeF(size()));
    update();
}

void XView2D::zoom_about(double factor, const QPointF& fixed)
{
    // Keeps the scene point under the fixed pixel in place by shifting before scaling: for x = 10
    // and factor 1.1 the shift is 10 - 11 = -1, and 1.1 * 10 - 1 is 10 again.
    const QPointF p = matrix.inverted().map(fixed);
    const float tx = float(p.x()) - float(factor) * float(p.x());
    const float ty = float(p.y()) - float(factor) * float(p.y());
    matrix.translate(double(tx), double(ty));
    matrix.scale(factor, factor);
    update();
}

void XView2D::on_zoom(bool zoomIn, bool atMouse)
{
    const QPointF fixed = atMouse ? QPointF(getCurrentMousePos()) : QPointF(width() / 2, height() / 2);
    zoom_about(zoomIn ? 1.1 : 1.0 / 1.1, fixed);
}

void XView2D::on_drag(const XMouseEvent& e)
{
    mouseDelta.fromMouse(e, XMouseDelta::DELTA_XY);
    const double scale = matrix.get_scale_x();
    // The matrix translates in scene units, so pixels are divided by the scale: at scale 2 a drag
    // of 10 pixels moves the scene by 5 units. The y part is negated because the scene's y axis
    // points up.
    if (scale != 0.0)
        matrix.translate(mouseDelta.dxLast / scale, -mouseDelta.dyLast / scale);
    update();
}

QPointF XView2D::point_from_cartesian(const QPointF& widgetPoint) const
{
    return matrix.inverted().map(widgetPoint);
}

QVector2D XView2D::vector_from_cartesian(const QVector2D& widgetPoint) const
{
    return QVector2D(point_from_cartesian(widgetPoint.toPointF()));
}

QPointF XView2D::current_point_from_cartesian() const
{
    return point_from_cartesian(QPointF(getCurrentMousePos()));
}

QVector2D XView2D::current_vector_from_cartesian() const
{
    return QVector2D(current_point_from_cartesian());
}

void XView2D::set_grid(XGrid* g)
{
    // A null grid switches the grid off, since draw_grid tests for it.
    grid.reset(g);
}

void XView2D::set_standard_grid(double spacing, double extent)
{
    set_grid(new XBasicGrid(spacing, extent));
}

void XView2D::draw_grid(XPainter& p)
{
    if (grid)
        grid->draw(p);
}

void XView2D::paint_components(XPainter& p)
{
    for (XEventDispatcher* d : get_event_dispatcher()) {
        if (auto* panel = dynamic_cast<LW::ContentPanel*>(d))
            panel->draw(p);
    }
}

void XView2D::paintEvent(QPaintEvent*)
{
    XPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(0, 0, width() - 1, height() - 1), colorBackground);
    p.save();
    p.setTransform(matrix);
    // The inner save and restore pairs keep painter changes made by draw_contents away from the
    // grid; the outer pair removes the matrix, so the panels draw in widget pixels.
    p.save();
    draw_contents(p);
    p.restore();
    p.save();
    draw_grid(p);
    p.restore();
    p.restore();
    paint_components(p);
    listenerUpdated.fire();
}

} // namespace orv
