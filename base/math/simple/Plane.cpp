/*
 * Computes distances, intersections and projections for a plane given by a point and a normal,
 * where * is the dot and % the cross product.
 */
#include <orv/Plane.h>

#include <orv/Line3.h>
#include <orv/XPrint.h>

#include <cmath>

namespace orv {

// Positive on the side the normal points to. Dividing by the length admits any non-zero normal:
// (0, 0, 2) at the origin and point (1, 1, 3) give 6 / 2 = 3.
float Plane::getDistanceDirected(const Vector3& position, const Vector3& normal, const Vector3& point)
{
    return ((point - position) * normal) / normal.getLength();
}

float Plane::getDistance(const Vector3& position, const Vector3& normal, const Vector3& point)
{
    return std::fabs(getDistanceDirected(position, normal, point));
}

Vector3 Plane::getIntersection(const Vector3& position, const Vector3& normal, const Vector3& linePosition,
                               const Vector3& lineDirection)
{
    // The line must not run parallel to the plane, or the divisor is zero.
    const float t = ((position - linePosition) * normal) / (lineDirection * normal);
    return linePosition + lineDirection * t;
}

Vector3 Plane::getIntersection(const Line3& line) const
{
    return getIntersection(m_position, m_normal, line.getPosition(), line.getDirection());
}

Vector3 Plane::getNormal(const Vector3& a, const Vector3& b)
{
    return (a % b).getNormal();
}

// Removes the part of v along n, provided n has unit length; otherwise the result is scaled by n's
// squared length.
Vector3 Plane::getProjectedVector(const Vector3& n, const Vector3& v)
{
    return (n % v) % n;
}

QString Plane::toString() const
{
    return xprintF("$, $", m_position.toString(false), m_normal.toString(false));
}

} // namespace orv
