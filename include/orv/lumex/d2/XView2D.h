#ifndef ORV_LUMEX_D2_XVIEW2D_H
#define ORV_LUMEX_D2_XVIEW2D_H

#include <orv/lumex/d2/XMatrix.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/event/XMouseDelta.h>

#include <QColor>
#include <QPointF>
#include <QVector2D>

#include <memory>

namespace orv {

class XGrid;
class XPainter;

// A cartesian view: origin in the widget centre, y up; drag pans, the wheel zooms about the
// cursor, a grid over the contents and light-weight panels on top.
class ORV_LUMEX_EXPORT XView2D : public XWidget2D
{
public:
    XView2D();
    ~XView2D() override;

    void on_resize(QSizeF size) override;
    virtual void on_reset();
    virtual void draw_contents(XPainter& p) = 0;
    virtual void draw_grid(XPainter& p);
    virtual void paint_components(XPainter& p);

    void on_zoom(bool zoomIn, bool atMouse);
    void on_drag(const XMouseEvent& e);

    double get_zoom() const { return matrix.get_scale_x(); }
    QVector2D get_translation() const { return matrix.get_translation(); }
    const XMatrix& viewMatrix() const { return matrix; }
    QPointF mid_point_of_view() const { return QPointF(width() / 2, height() / 2); }

    QPointF point_from_cartesian(const QPointF& widgetPoint) const;
    QVector2D vector_from_cartesian(const QVector2D& widgetPoint) const;
    QPointF current_point_from_cartesian() const;
    QVector2D current_vector_from_cartesian() const;

    void set_grid(XGrid* grid);
    void set_standard_grid(double spacing, double extent);
    XGrid* get_grid() const { return grid.get(); }

    QString toString() override { return QStringLiteral("XView2D"); }

    XEventListener<std::function<void()>> listenerUpdated;
    QColor colorBackground;

protected:
    void paintEvent(QPaintEvent* e) override;
    // zoom about a fixed point in widget coordinates
    void zoom_about(double factor, const QPointF& fixed);

    XMatrix matrix;

private:
    std::unique_ptr<XGrid> grid;
    XMouseDelta mouseDelta;
};

} // namespace orv

#endif
