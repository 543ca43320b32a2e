#ifndef ORV_LUMEX_EVENT_XTOUCHLINE_H
#define ORV_LUMEX_EVENT_XTOUCHLINE_H

#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

namespace orv {

// A segment between two touch positions: angle, length, quadrant, crossings with a rectangle.
class ORV_LUMEX_EXPORT XTouchLine
{
public:
    // the rectangle's edges in the order they are tested
    enum INTERSECT { RIGHT = 0, BOTTOM = 1, LEFT = 2, TOP = 3, NOT_INTERESECTED = 4 };

    XTouchLine() = default;
    XTouchLine(const QPoint& p1, const QPoint& p2) : p1(p1), p2(p2) {}

    bool isDot() const { return p1 == p2; }
    // clockwise from screen-up: up 0, right 90, down 180, left 270; not a number for a dot
    float degreesF() const;
    unsigned degrees() const;
    // 0 up-right, 1 down-right, 2 down-left, 3 up-left
    unsigned quadrant() const;
    float length() const;
    static float length(const QPointF& a, const QPointF& b);

    // the first edge crossed and the crossing point
    INTERSECT intersetcsRect_1(const QRect& rect, QPoint& crossing) const;
    // true when two edges are crossed
    bool intersetcsRect_2(const QRect& rect, QPoint& crossing1, QPoint& crossing2) const;
    static QString intersectionToString(INTERSECT value);

    QString toString() const;

    QPoint p1;
    QPoint p2;
};

} // namespace orv

#endif
