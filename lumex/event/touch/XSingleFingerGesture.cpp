/*
 * Sorts a touch line that ends inside a rectangle into one of eight compass directions, or leaves
 * it UNDEFINED when no rule fits. The result is returned and also kept in direction, from which
 * toString reads it.
 */
#include <orv/lumex/event/XSingleFingerGesture.h>

#include <orv/Log.h>
#include <orv/XPrint.h>

namespace orv {

XSingleFingerGesture::XDIR XSingleFingerGesture::calcDirection(const QRect& rect, float t, float minimalLength)
{
    direction = UNDEFINED;
    if (!rect.contains(line.p2))
        return direction;
    // degreesF divides by the line's length, so a dot has to leave before the angle is taken.
    if (line.isDot()) {
        logDebug("XSingleFingerGesture::calcDirection, gesture is dot");
        return direction;
    }
    const float angle = line.degreesF();
    QPoint cross1;
    QPoint cross2;
    if (line.intersetcsRect_2(rect, cross1, cross2))
        return direction;
    // A line that starts outside is measured from its crossing with the edge, so the part outside
    // does not count towards minimalLength.
    QPoint start = line.p1;
    QPoint crossing;
    if (line.intersetcsRect_1(rect, crossing) != XTouchLine::NOT_INTERESECTED)
        start = crossing;
    if (XTouchLine::length(QPointF(start), QPointF(line.p2)) < minimalLength)
        return direction;

    // NORTH is tested after the loop because its sector wraps around 0. With t = 10, 60 degrees
    // fits no sector and stays UNDEFINED; with t = 30, 70 degrees fits two and the earlier entry,
    // NORTH_EAST, wins.
    static const struct
    {
        float centre;
        XDIR dir;
    } sectors[] = {{45.0f, NORTH_EAST},  {90.0f, EAST},  {135.0f, SOUTH_EAST}, {180.0f, SOUTH},
                   {225.0f, SOUTH_WEST}, {270.0f, WEST}, {315.0f, NORTH_WEST}};
    for (const auto& s : sectors) {
        if (angle >= s.centre - t && angle <= s.centre + t) {
            direction = s.dir;
            return direction;
        }
    }
    if (angle >= 360.0f - t || angle < t)
        direction = NORTH;
    return direction;
}

XSingleFingerGesture::XDIR XSingleFingerGesture::calcDirection(const QRect& rect, const XTouchParameter& p)
{
    return calcDirection(rect, static_cast<float>(p.degreeTolerance), static_cast<float>(p.minLenLine));
}

QString XSingleFingerGesture::toString() const
{
    return direction == UNDEFINED ? QStringLiteral("no-gesture") : xDirToString(direction);
}

QString XSingleFingerGesture::xDirToString(XDIR dir)
{
    switch (dir) {
    case NORTH:
        return QStringLiteral("north");
    case NORTH_EAST:
        return QStringLiteral("north-east");
    case EAST:
        return QStringLiteral("east");
    case SOUTH_EAST:
        return QStringLiteral("south-east");
    case SOUTH:
        return QStringLiteral("south");
    case SOUTH_WEST:
        return QStringLiteral("south-west");
    case WEST:
        return QStringLiteral("west");
    case NORTH_WEST:
        return QStringLiteral("north-west");
    default:
        return QStringLiteral("UNDEFINED");
    }
}

} // namespace orv
