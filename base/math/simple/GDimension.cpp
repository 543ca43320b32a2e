/*
 * Keeps a width and height pair in which G_NOT_DEFINED marks a missing value, and converts it to
 * and from text. Text that parseSimple2D rejects yields the undefined dimension, so callers test
 * the result for failure.
 */
#include <orv/GDimension.h>

#include <orv/StringTools.h>
#include <orv/XPrint.h>

#include "Simple2DParse_p.h"

namespace orv {

void GDimension::setValues(long long width_, long long height_)
{
    width = width_;
    height = height_;
}

bool GDimension::equals(GDimension d) const
{
    return width == d.width && height == d.height;
}

void GDimension::setInvalid()
{
    setNotDefined();
}

void GDimension::setNotDefined()
{
    width = G_NOT_DEFINED;
    height = G_NOT_DEFINED;
}

bool GDimension::isValid() const
{
    return width != G_NOT_DEFINED && height != G_NOT_DEFINED;
}

bool GDimension::isDefined() const
{
    return isValid();
}

bool GDimension::isNotDefined() const
{
    // Not the negation of isValid: with just one side undefined, both return false.
    return width == G_NOT_DEFINED && height == G_NOT_DEFINED;
}

QString GDimension::toString() const
{
    return xprintF("($, $)", format1000(width), format1000(height));
}

GDimension GDimension::fromString(const char* text)
{
    long long v[2];
    if (!parseSimple2D(text, 2, v))
        return getNotdefined();
    return GDimension(v[0], v[1]);
}

GDimension GDimension::getNotdefined()
{
    return GDimension(G_NOT_DEFINED, G_NOT_DEFINED);
}

} // namespace orv
