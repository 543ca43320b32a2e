/*
 * Measures a drag from a series of points: the first one after reset() is the start, and each
 * later one updates the total distance from the start and the step since the point before.
 */
#include <orv/lumex/event/XMouseDelta.h>

#include <orv/XPrint.h>
#include <orv/lumex/event/XMouseEvent.h>

namespace orv {

void XMouseDelta::fromMouse(const XMouseEvent& event, DELTAS)
{
    fromPoint(event.pos(), DELTA_XY);
}

void XMouseDelta::fromPoint(const QPoint& p, DELTAS which)
{
    // The first point only sets the start; pt and the distances stay as they are.
    if (!hasStart) {
        ptStart = p;
        hasStart = true;
        return;
    }
    pt = p;
    if (which == DELTA_X || which == DELTA_XY) {
        const int distance = p.x() - ptStart.x();
        // The step needs the old total, so it is computed before dx is replaced. Start 10, then 15
        // and 18: dx is 5, then 8, and dxLast 5, then 3.
        dxLast = distance - dx;
        dx = distance;
    }
    if (which == DELTA_Y || which == DELTA_XY) {
        const int distance = p.y() - ptStart.y();
        dyLast = distance - dy;
        dy = distance;
    }
}

void XMouseDelta::reset()
{
    dx = 0;
    dy = 0;
    dxLast = 0;
    dyLast = 0;
    // Makes the next point a new start, which replaces the old ptStart.
    hasStart = false;
}

Vector2 XMouseDelta::getPoint() const
{
    return Vector2(static_cast<float>(pt.x()), static_cast<float>(pt.y()));
}

Vector2 XMouseDelta::getPointLast() const
{
    const QPoint p = pointLast();
    return Vector2(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

LineSegment2 XMouseDelta::getLineSegment() const
{
    if (!hasDragData())
        return LineSegment2(false);
    return LineSegment2(getPointLast(), getPoint());
}

QString XMouseDelta::toString() const
{
    return xprintF("XMouseDelta, ptStart ($,$), pt ($,$) dx:$, dy:$, dxLast:$, dyLast:$", ptStart.x(), ptStart.y(),
                   pt.x(), pt.y(), dx, dy, dxLast, dyLast);
}

} // namespace orv
