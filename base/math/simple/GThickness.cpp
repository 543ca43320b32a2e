/*
 * Stores four edge widths in the order top, left, bottom, right, which set, toString and
 * fromString share. The one-value set fills the four sides alike, and setNotDefined uses it to
 * write G_NOT_DEFINED everywhere.
 */
#include <orv/GThickness.h>

#include <orv/XPrint.h>

#include "Simple2DParse_p.h"

namespace orv {

void GThickness::set(long long n)
{
    set(n, n, n, n);
}

void GThickness::set(long long top_, long long left_, long long bottom_, long long right_)
{
    top = top_;
    left = left_;
    bottom = bottom_;
    right = right_;
}

void GThickness::set(const GThickness& other)
{
    set(other.top, other.left, other.bottom, other.right);
}

bool GThickness::isZero() const
{
    return top == 0 && left == 0 && bottom == 0 && right == 0;
}

bool GThickness::isDefined() const
{
    // One undefined side makes the whole thickness undefined, so isNotDefined, the negation, can
    // be true while other sides still hold numbers.
    return top != G_NOT_DEFINED && left != G_NOT_DEFINED && bottom != G_NOT_DEFINED && right != G_NOT_DEFINED;
}

bool GThickness::isNotDefined() const
{
    return !isDefined();
}

void GThickness::setNotDefined()
{
    set(G_NOT_DEFINED);
}

QString GThickness::toString() const
{
    return xprintF("(top:$, left:$, bottom:$, right:$)", top, left, bottom, right);
}

GThickness GThickness::fromString(const char* text)
{
    long long v[4];
    if (!parseSimple2D(text, 4, v))
        return getNotdefined();
    return GThickness(v[0], v[1], v[2], v[3]);
}

GThickness GThickness::getNotdefined()
{
    return GThickness(G_NOT_DEFINED);
}

} // namespace orv
