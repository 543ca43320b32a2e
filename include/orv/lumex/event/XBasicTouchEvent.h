#ifndef ORV_LUMEX_EVENT_XBASICTOUCHEVENT_H
#define ORV_LUMEX_EVENT_XBASICTOUCHEVENT_H

#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QString>

#include <vector>

namespace orv {

// A detected one-finger swipe.
class ORV_LUMEX_EXPORT XBasicTouchEvent
{
public:
    enum Direction { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };

    XBasicTouchEvent() = default;
    XBasicTouchEvent(std::vector<QPoint> points, int direction, qint64 duration);

    bool isTop() const { return direction == TOP; }
    bool isRight() const { return direction == RIGHT; }
    bool isBottom() const { return direction == BOTTOM; }
    bool isLeft() const { return direction == LEFT; }

    // "TOP", "RIGHT", "BOTTOM", "LEFT"
    QString toString() const;
    // "[n] {x/y, ...}", the middle elided from 10 points on
    QString toStringPoints() const;

    std::vector<QPoint> points;
    int direction = TOP;
    qint64 duration = 0;
};

} // namespace orv

#endif
