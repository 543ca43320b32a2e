/*
 * Relates a 3D segment to a line by way of Line3, and prints its end points and deltas.
 */
#include <orv/LineSegment3.h>

#include <orv/GMath.h>
#include <orv/Line3.h>
#include <orv/XPrint.h>

namespace orv {

void LineSegment3::set(const Vector3& p1, const Vector3& p2)
{
    m_point1 = p1;
    m_point2 = p2;
}

float LineSegment3::getDeltaX() const
{
    return m_point2.x - m_point1.x;
}

float LineSegment3::getDeltaY() const
{
    return m_point2.y - m_point1.y;
}

float LineSegment3::getDeltaZ() const
{
    return m_point2.z - m_point1.z;
}

float LineSegment3::getDistance(const Line3& line) const
{
    // Measures from the endless line through the segment, so the nearest spot may lie beyond its
    // ends.
    return Line3::getDistance(Line3(m_point1, m_point2 - m_point1), line);
}

bool LineSegment3::isFootOfPerpendicularInside(const Line3& line) const
{
    const Vector3 along = m_point2 - m_point1;
    const float len = along.getLength();
    const Vector3 u = along.getNormal();
    const Vector3 f = Line3::getFootOfPerpendicular(Line3(m_point1, along), line);
    Vector3 w = f - m_point1;
    const float lw = w.getLength();
    w.normalize();
    // For a segment from (0, 0, 0) to (10, 0, 0), a foot at (4, 0, 0) has the same direction and
    // 10 >= 4; a foot at (-4, 0, 0) has the opposite direction and fails.
    return u.isNearly(w, 1e-5f) && len >= lw;
}

QString LineSegment3::toString() const
{
    return xprintF("$-$, deltaX:$, deltaY:$, deltaZ:$", m_point1.toString(false), m_point2.toString(false), getDeltaX(),
                   getDeltaY(), getDeltaZ());
}

} // namespace orv
