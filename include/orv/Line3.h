#ifndef ORV_LINE3_H
#define ORV_LINE3_H

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Infinite 3-D line through position along direction.
class ORV_BASE_EXPORT Line3
{
public:
    Line3() = default;
    Line3(const Vector3& position, const Vector3& direction) : m_position(position), m_direction(direction) {}
    explicit Line3(const Vector3& direction) : m_direction(direction) {}

    void set(const Vector3& position, const Vector3& direction);
    Vector3 getPosition() const { return m_position; }
    Vector3 getDirection() const { return m_direction; }
    const Vector3& getDirectionAsReference() const { return m_direction; }

    // Distance between two lines; not finite for parallel lines.
    static float getDistance(const Vector3& p1, const Vector3& d1, const Vector3& p2, const Vector3& d2);
    static float getDistance(const Line3& a, const Line3& b);
    float getDistance(const Line3& other) const;
    // Distance of a point from the line (p, d); d need not be of unit length.
    static float getDistance(const Vector3& p, const Vector3& d, const Vector3& point);
    float getDistance(const Vector3& point) const;
    static float getDistanceByPoints(const Vector3& a, const Vector3& b, const Vector3& point);

    // d must be of unit length (reported while GMath::CHECK_NORMALIZING is on).
    static Vector3 getFootOfPerpendicularByLine(const Vector3& p, const Vector3& d, const Vector3& point);
    static Vector3 getFootOfPerpendicularByPoints(const Vector3& a, const Vector3& b, const Vector3& point);
    static Vector3 getNormal(const Vector3& p, const Vector3& d, const Vector3& point);
    // The point of line a nearest to line b.
    static Vector3 getFootOfPerpendicular(const Line3& a, const Line3& b);
    // Vector3::INVALID (with ERROR lines) for parallel or skew lines.
    static Vector3 getIntersection(const Line3& a, const Line3& b);

    static bool is_collinear_by_tolerance(const Line3& a, const Line3& b, float tol);
    static bool is_collinear_equal(const Line3& a, const Line3& b);
    static bool is_collinear_nearly(const Line3& a, const Line3& b);

    QString toString() const;

private:
    static Vector3 _getIntersectionInternally(int i, int j, int k, const Vector3& p1, const Vector3& d1,
                                              const Vector3& p2, const Vector3& d2, float det);

    Vector3 m_position;
    Vector3 m_direction;
};

} // namespace orv

#endif
