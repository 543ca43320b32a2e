/*
 * Holds a 2D segment by its end points; one undefined end makes the whole segment undefined, and
 * toString then prints a fixed text instead of coordinates and deltas.
 */
#include <orv/LineSegment2.h>

#include <orv/XPrint.h>

namespace orv {

LineSegment2::LineSegment2(bool defined)
{
    // With true, the points keep their own default values.
    if (!defined)
        setNotDefined();
}

float LineSegment2::getDeltaX() const
{
    return m_point2.x - m_point1.x;
}

float LineSegment2::getDeltaY() const
{
    return m_point2.y - m_point1.y;
}

bool LineSegment2::isDefined() const
{
    return m_point1.isDefined() && m_point2.isDefined();
}

void LineSegment2::setNotDefined()
{
    m_point1.setNotDefined();
    m_point2.setNotDefined();
}

QString LineSegment2::toString() const
{
    if (!isDefined())
        return QStringLiteral("NOT DEFINED");
    return xprintF("$-$, deltaX:$, deltaY:$", m_point1.toString(), m_point2.toString(), getDeltaX(), getDeltaY());
}

} // namespace orv
