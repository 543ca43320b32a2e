/*
 * Holds an integer point with component-wise arithmetic, an undefined state marked by
 * G_NOT_DEFINED in its coordinates, and parsing that falls back to that state.
 */
#include <orv/GPoint.h>

#include <orv/StringTools.h>
#include <orv/XPrint.h>

#include "Simple2DParse_p.h"

#include <cstdlib>

namespace orv {

void GPoint::set(const GPoint& p)
{
    x = p.x;
    y = p.y;
}

void GPoint::setXY(long long x_, long long y_)
{
    x = x_;
    y = y_;
}

GPoint& GPoint::operator+=(const GPoint& p)
{
    x += p.x;
    y += p.y;
    return *this;
}

GPoint& GPoint::operator-=(const GPoint& p)
{
    x -= p.x;
    y -= p.y;
    return *this;
}

void GPoint::setInvalid()
{
    setNotDefined();
}

void GPoint::setNotDefined()
{
    x = G_NOT_DEFINED;
    y = G_NOT_DEFINED;
}

bool GPoint::isValid() const
{
    return x != G_NOT_DEFINED && y != G_NOT_DEFINED;
}

bool GPoint::isDefined() const
{
    return isValid();
}

bool GPoint::isNotDefined() const
{
    // Needs both coordinates undefined; a point with one undefined coordinate fails this test and
    // isValid alike.
    return x == G_NOT_DEFINED && y == G_NOT_DEFINED;
}

bool GPoint::isInTheNearOf(const GPoint& p, int n) const
{
    // Tests a square, not a circle: with n = 5 an offset of (5, 5) passes and (6, 0) fails.
    return std::llabs(x - p.x) <= n && std::llabs(y - p.y) <= n;
}

QString GPoint::toString() const
{
    return xprintF("($, $)", format1000(x), format1000(y));
}

GPoint GPoint::fromString(const char* text)
{
    long long v[2];
    if (!parseSimple2D(text, 2, v))
        return getNotdefined();
    return GPoint(v[0], v[1]);
}

GPoint GPoint::getNotdefined()
{
    return GPoint(G_NOT_DEFINED, G_NOT_DEFINED);
}

} // namespace orv
