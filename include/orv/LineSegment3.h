#ifndef ORV_LINESEGMENT3_H
#define ORV_LINESEGMENT3_H

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class Line3;

// 3-D segment from point1 to point2.
class ORV_BASE_EXPORT LineSegment3
{
public:
    LineSegment3() = default;
    LineSegment3(const Vector3& p1, const Vector3& p2) : m_point1(p1), m_point2(p2) {}

    void set(const Vector3& p1, const Vector3& p2);
    const Vector3& getPoint1() const { return m_point1; }
    const Vector3& getPoint2() const { return m_point2; }
    Vector3 getPoint1Copy() const { return m_point1; }
    Vector3 getPoint2Copy() const { return m_point2; }
    float getDeltaX() const;
    float getDeltaY() const;
    float getDeltaZ() const;

    // Distance between the segment's line and line.
    float getDistance(const Line3& line) const;
    // Whether the point of the segment's line nearest to line lies after point1 and not beyond point2.
    bool isFootOfPerpendicularInside(const Line3& line) const;

    QString toString() const;

private:
    Vector3 m_point1;
    Vector3 m_point2;
};

} // namespace orv

#endif
