/*
 * Handles the undefined state and text parsing of an integer line given by two end points; text
 * that does not parse gives the undefined line.
 */
#include <orv/GLine.h>

#include "Simple2DParse_p.h"

namespace orv {

bool GLine::isValid() const
{
    return p1.x != G_NOT_DEFINED && p1.y != G_NOT_DEFINED && p2.x != G_NOT_DEFINED && p2.y != G_NOT_DEFINED;
}

bool GLine::isDefined() const
{
    return isValid();
}

bool GLine::isNotDefined() const
{
    // One undefined coordinate is enough here, unlike GPoint::isNotDefined, which needs both.
    return !isValid();
}

void GLine::setInvalid()
{
    setNotDefined();
}

void GLine::setNotDefined()
{
    p1.setNotDefined();
    p2.setNotDefined();
}

GLine GLine::fromString(const char* text)
{
    long long v[4];
    if (!parseSimple2D(text, 4, v))
        return getNotdefined();
    return GLine(v[0], v[1], v[2], v[3]);
}

GLine GLine::getNotdefined()
{
    return GLine(G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED);
}

} // namespace orv
