/*
 * Drops a perpendicular from a point onto a 2D line; getFootOfPerpendicularByPoints first derives
 * the unit direction that getFootOfPerpendicularByLine needs.
 */
#include <orv/Line2.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/XPrint.h>

namespace orv {

Vector2 Line2::getFootOfPerpendicularByLine(const Vector2& location, const Vector2& direction, const Vector2& point)
{
    if (GMath::CHECK_NORMALIZING && !direction.isNormalized()) {
        logError("Line2::getFootOfPerpendicularByLine: The line direction vector with length $ is not normalized.",
                 direction.getLength());
    }
    // This dot product is a length along the line provided the direction has unit length: from (0,
    // 0) along (1, 0), point (3, 4) gives t = 3 and foot (3, 0).
    const float t = (point - location) * direction;
    return location + direction * t;
}

Vector2 Line2::getFootOfPerpendicularByPoints(const Vector2& p1, const Vector2& p2, const Vector2& point)
{
    Vector2 d = p2 - p1;
    d.normalize();
    return getFootOfPerpendicularByLine(p1, d, point);
}

QString Line2::toString() const
{
    return xprintF("$ - $", m_location.toString(), m_direction.toString());
}

} // namespace orv
