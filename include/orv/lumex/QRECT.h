#ifndef ORV_LUMEX_QRECT_H
#define ORV_LUMEX_QRECT_H

#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace orv {

// Copies of rectangles with one property changed and the others kept.
class ORV_LUMEX_EXPORT QRECT
{
public:
    // From the smallest to the largest x and y of the points (a single point gives 0 x 0);
    // no points give a null rectangle.
    static QRect calcBounds(const std::vector<QPoint>& points);

    static QRect setPos(const QRect& r, const QPoint& p);
    static QRect setPos(const QRect& r, int x, int y);
    static QRectF setPos(const QRectF& r, const QPointF& p);
    static QRectF setPos(const QRectF& r, double x, double y);

    static QRect setSize(const QRect& r, const QSize& s);
    static QRect setSize(const QRect& r, int width, int height);
    static QRectF setSize(const QRectF& r, const QSizeF& s);
    static QRectF setSize(const QRectF& r, double width, double height);

    // moved so that the named edge is at the value; the size is kept
    static QRectF setX(const QRectF& r, double x);
    static QRectF setY(const QRectF& r, double y);
    static QRectF setRight(const QRectF& r, double right);
    static QRectF setBottom(const QRectF& r, double bottom);
};

} // namespace orv

#endif
