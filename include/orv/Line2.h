#ifndef ORV_LINE2_H
#define ORV_LINE2_H

#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Infinite 2-D line through location along direction.
class ORV_BASE_EXPORT Line2
{
public:
    Line2() = default;
    Line2(const Vector2& location, const Vector2& direction) : m_location(location), m_direction(direction) {}

    Vector2 getLocation() const { return m_location; }
    Vector2 getDirection() const { return m_direction; }

    // direction must be of unit length (reported while GMath::CHECK_NORMALIZING is on).
    static Vector2 getFootOfPerpendicularByLine(const Vector2& location, const Vector2& direction,
                                                const Vector2& point);
    static Vector2 getFootOfPerpendicularByPoints(const Vector2& p1, const Vector2& p2, const Vector2& point);

    QString toString() const;

private:
    Vector2 m_location;
    Vector2 m_direction;
};

} // namespace orv

#endif
