/*
 * Computes changed copies of Qt rectangles and the bounds of a set of points; the rectangle passed
 * in is never altered.
 */
#include <orv/lumex/QRECT.h>

#include <algorithm>

namespace orv {

// The size is the plain distance between the extremes: points (2,3) and (10,7) give width 8 and
// height 4, and a single point gives 0 by 0. No points give a null rectangle, as front() needs at
// least one.
QRect QRECT::calcBounds(const std::vector<QPoint>& points)
{
    if (points.empty())
        return QRect();
    int minX = points.front().x();
    int minY = points.front().y();
    int maxX = minX;
    int maxY = minY;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    return QRect(minX, minY, maxX - minX, maxY - minY);
}

QRect QRECT::setPos(const QRect& r, const QPoint& p)
{
    return QRect(p, r.size());
}

QRect QRECT::setPos(const QRect& r, int x, int y)
{
    return QRect(QPoint(x, y), r.size());
}

QRectF QRECT::setPos(const QRectF& r, const QPointF& p)
{
    return QRectF(p, r.size());
}

QRectF QRECT::setPos(const QRectF& r, double x, double y)
{
    return QRectF(QPointF(x, y), r.size());
}

QRect QRECT::setSize(const QRect& r, const QSize& s)
{
    return QRect(r.topLeft(), s);
}

QRect QRECT::setSize(const QRect& r, int width, int height)
{
    return QRect(r.topLeft(), QSize(width, height));
}

QRectF QRECT::setSize(const QRectF& r, const QSizeF& s)
{
    return QRectF(r.topLeft(), s);
}

QRectF QRECT::setSize(const QRectF& r, double width, double height)
{
    return QRectF(r.topLeft(), QSizeF(width, height));
}

// Moves the rectangle and keeps its width, whereas QRectF::setX would keep the right edge.
QRectF QRECT::setX(const QRectF& r, double x)
{
    return QRectF(QPointF(x, r.y()), r.size());
}

QRectF QRECT::setY(const QRectF& r, double y)
{
    return QRectF(QPointF(r.x(), y), r.size());
}

// Also moves rather than resizes: from x 10 and width 20, a right edge of 50 gives x 30.
QRectF QRECT::setRight(const QRectF& r, double right)
{
    return r.translated(right - r.right(), 0.0);
}

QRectF QRECT::setBottom(const QRectF& r, double bottom)
{
    return r.translated(0.0, bottom - r.bottom());
}

} // namespace orv
