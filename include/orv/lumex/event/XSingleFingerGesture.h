/*
 * Holds a touch line and the compass direction derived from it. The direction starts as UNDEFINED,
 * so isValid() is false until one has been set.
 */
#ifndef ORV_LUMEX_EVENT_XSINGLEFINGERGESTURE_H
#define ORV_LUMEX_EVENT_XSINGLEFINGERGESTURE_H

#include <orv/lumex/event/XTouchLine.h>
#include <orv/lumex/event/XTouchParameter.h>
#include <orv/lumex/lumex_export.h>

#include <QRect>
#include <QString>

namespace orv {

// Classifies a line into one of eight compass directions.
class ORV_LUMEX_EXPORT XSingleFingerGesture
{
public:
    // The values run clockwise in steps of 45 degrees, so value times 45 is the heading on
    // XTouchLine's scale: EAST is 2, giving 90. UNDEFINED lies outside the circle.
    enum XDIR {
        NORTH = 0,
        NORTH_EAST = 1,
        EAST = 2,
        SOUTH_EAST = 3,
        SOUTH = 4,
        SOUTH_WEST = 5,
        WEST = 6,
        NORTH_WEST = 7,
        UNDEFINED = 8
    };

    XDIR calcDirection(const QRect& rect, float tolerance, float minimalLength);
    XDIR calcDirection(const QRect& rect, const XTouchParameter& parameter);

    // These four tests match the straight directions only; for NORTH_EAST each is false although
    // isValid() is true.
    bool isDirectionTop() const { return direction == NORTH; }
    bool isDirectionRight() const { return direction == EAST; }
    bool isDirectionBottom() const { return direction == SOUTH; }
    bool isDirectionLeft() const { return direction == WEST; }
    bool isValid() const { return direction != UNDEFINED; }

    QString toString() const;
    static QString xDirToString(XDIR dir);

    XDIR direction = UNDEFINED;
    XTouchLine line;
};

} // namespace orv

#endif
