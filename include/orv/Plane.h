#ifndef ORV_PLANE_H
#define ORV_PLANE_H

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class Line3;

// Plane through position perpendicular to normal.
class ORV_BASE_EXPORT Plane
{
public:
    Plane() = default;
    Plane(const Vector3& position, const Vector3& normal) : m_position(position), m_normal(normal) {}

    Vector3 getPosition() const { return m_position; }
    Vector3 getNormal() const { return m_normal; }

    // Positive on the side the normal points to.
    static float getDistanceDirected(const Vector3& position, const Vector3& normal, const Vector3& point);
    static float getDistance(const Vector3& position, const Vector3& normal, const Vector3& point);
    // Not finite for a line parallel to the plane.
    static Vector3 getIntersection(const Vector3& position, const Vector3& normal, const Vector3& linePosition,
                                   const Vector3& lineDirection);
    Vector3 getIntersection(const Line3& line) const;
    // a × b, normalised
    static Vector3 getNormal(const Vector3& a, const Vector3& b);
    // (n × v) × n
    static Vector3 getProjectedVector(const Vector3& n, const Vector3& v);

    QString toString() const;

private:
    Vector3 m_position;
    Vector3 m_normal;
};

} // namespace orv

#endif
