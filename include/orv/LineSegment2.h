#ifndef ORV_LINESEGMENT2_H
#define ORV_LINESEGMENT2_H

#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// 2-D segment from point1 to point2; defined when both points are.
class ORV_BASE_EXPORT LineSegment2
{
public:
    explicit LineSegment2(bool defined = true);
    LineSegment2(const Vector2& p1, const Vector2& p2) : m_point1(p1), m_point2(p2) {}
    // point1 = (a, b), point2 = (0, 0)
    LineSegment2(float a, float b) : m_point1(a, b) {}

    const Vector2& getPoint1() const { return m_point1; }
    const Vector2& getPoint2() const { return m_point2; }
    Vector2 getPoint1Copy() const { return m_point1; }
    Vector2 getPoint2Copy() const { return m_point2; }
    float getDeltaX() const;
    float getDeltaY() const;

    bool isDefined() const;
    void setNotDefined();

    QString toString() const;

private:
    Vector2 m_point1;
    Vector2 m_point2;
};

} // namespace orv

#endif
