#ifndef ORV_LUMEX_EVENT_XMOUSEDELTA_H
#define ORV_LUMEX_EVENT_XMOUSEDELTA_H

#include <orv/LineSegment2.h>
#include <orv/Vector2.h>
#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QString>

namespace orv {

class XMouseEvent;

// Drag tracker: the first update anchors the start point, later ones give the distance from
// it and the last step.
class ORV_LUMEX_EXPORT XMouseDelta
{
public:
    enum DELTAS { DELTA_Y = 1, DELTA_X = 2, DELTA_XY = 4 };

    XMouseDelta() = default;

    // updates both axes whatever the value says
    void fromMouse(const XMouseEvent& event, DELTAS which);
    // updates only the axes named
    void fromPoint(const QPoint& p, DELTAS which);
    void reset();

    bool hasData() const { return hasStart && (dx != 0 || dy != 0); }
    bool hasDataX() const { return hasStart && dx != 0; }
    bool hasDataY() const { return hasStart && dy != 0; }
    bool hasDragData() const { return hasStart && (dxLast != 0 || dyLast != 0); }

    QPoint pointDelta() const { return QPoint(dx, dy); }
    // the point before the last step
    QPoint pointLast() const { return QPoint(pt.x() - dxLast, pt.y() - dyLast); }
    Vector2 getPoint() const;
    Vector2 getPointLast() const;
    // the last step, or a segment marked as not defined
    LineSegment2 getLineSegment() const;

    QString toString() const;

    int dx = 0;
    int dy = 0;
    int dxLast = 0;
    int dyLast = 0;
    QPoint pt;
    QPoint ptStart;
    bool hasStart = false;
};

} // namespace orv

#endif
