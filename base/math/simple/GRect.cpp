/*
 * Does integer rectangle geometry on a position and a size, taking the right and bottom edges as x
 * + width and y + height. The plain containment tests count these edges as inside, the Exclude
 * variants leave the whole border out. Intersection can yield a negative width or height, which
 * getUnionRect reads as empty. G_NOT_DEFINED in a field marks an undefined rectangle, which is
 * also what fromString returns for text it cannot parse.
 */
#include <orv/GRect.h>

#include <orv/StringTools.h>
#include <orv/XPrint.h>

#include "Simple2DParse_p.h"

#include <algorithm>

namespace orv {

namespace {

// Truncation towards zero; false for values that no 64-bit integer holds.
bool truncated(double v, long long& out)
{
    // The negated form also rejects NaN. The upper bound is 2^63, one more than the largest long
    // long; converting a value outside the range would be undefined behaviour.
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return false;
    out = static_cast<long long>(v);
    return true;
}

} // namespace

void GRect::setValues(const GRect& r)
{
    setValues(r.x, r.y, r.width, r.height);
}

void GRect::setValues(long long x_, long long y_, long long width_, long long height_)
{
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}

bool GRect::operator==(const GRect& r) const
{
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

const GRect& GRect::operator+=(const GPoint& p)
{
    x += p.x;
    y += p.y;
    return *this;
}

GPoint GRect::getTopLeft() const
{
    return GPoint(x, y);
}

GPoint GRect::getPosition() const
{
    return GPoint(x, y);
}

GPoint GRect::getTopRight() const
{
    return GPoint(x + width, y);
}

GPoint GRect::getBottomLeft() const
{
    return GPoint(x, y + height);
}

GPoint GRect::getBottomRight() const
{
    return GPoint(x + width, y + height);
}

GPoint GRect::getMiddle() const
{
    // Integer division drops the half: a width of 5 puts the middle at x + 2.
    return GPoint(x + width / 2, y + height / 2);
}

GDimension GRect::getSize() const
{
    return GDimension(width, height);
}

void GRect::setPosition(const GPoint& p)
{
    setPosition(p.x, p.y);
}

void GRect::setPosition(long long x_, long long y_)
{
    x = x_;
    y = y_;
}

void GRect::setSize(const GDimension& d)
{
    setSize(d.width, d.height);
}

void GRect::setSize(long long width_, long long height_)
{
    width = width_;
    height = height_;
}

void GRect::setRight(long long r)
{
    width = r - x;
    // An edge left of x swaps the roles: with x = 10, setRight(4) first gives width -6, then width
    // 6 and x = 4. The width has to be computed before x is overwritten.
    if (width < 0) {
        width = x - r;
        x = r;
    }
}

void GRect::setBottom(long long b)
{
    height = b - y;
    if (height < 0) {
        height = y - b;
        y = b;
    }
}

void GRect::addValues(long long dx, long long dy, long long dwidth, long long dheight)
{
    x += dx;
    y += dy;
    width += dwidth;
    height += dheight;
}

void GRect::shrink(long long n)
{
    // Opposite edges both move, hence twice n off the size: (0, 0, 100, 50) shrunk by 10 becomes
    // (10, 10, 80, 30). A negative n grows the rectangle.
    addValues(n, n, -2 * n, -2 * n);
}

void GRect::setRect2Middle(GRect& r) const
{
    // Moves r and keeps its size; a larger r gets a negative offset and sticks out on both sides.
    r.x = x + (width - r.width) / 2;
    r.y = y + (height - r.height) / 2;
}

bool GRect::containsPoint(const GPoint& p) const
{
    return containsPoint(p.x, p.y);
}

bool GRect::containsPoint(long long px, long long py) const
{
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

bool GRect::containsPoint(float px, float py) const
{
    return containsPoint(static_cast<double>(px), static_cast<double>(py));
}

bool GRect::containsPoint(double px, double py) const
{
    long long ix = 0;
    long long iy = 0;
    // Fractions are cut before the test, so 10.9 counts as 10 and still lies inside a rectangle
    // whose right edge is 10.
    return truncated(px, ix) && truncated(py, iy) && containsPoint(ix, iy);
}

bool GRect::containsPointExclude(const GPoint& p) const
{
    return containsPointExclude(p.x, p.y);
}

bool GRect::containsPointExclude(long long px, long long py) const
{
    // No integer lies strictly inside a width or height of 1, so such a rectangle contains nothing
    // here.
    return x < px && px < x + width && y < py && py < y + height;
}

bool GRect::containsLineHorz(long long y0) const
{
    // The line is taken as endless, so x and width play no part.
    return y <= y0 && y0 <= y + height;
}

bool GRect::containsRect(const GRect& r) const
{
    return containsPoint(r.x, r.y) && containsPoint(r.x + r.width, r.y + r.height);
}

bool GRect::containsRectExclude(const GRect& r) const
{
    return containsPointExclude(r.x, r.y) && containsPointExclude(r.x + r.width, r.y + r.height);
}

bool GRect::intersects(const GRect& r) const
{
    return containsPoint(r.getTopLeft()) || containsPoint(r.getBottomRight()) || containsPoint(r.getTopRight())
           || containsPoint(r.getBottomLeft());
}

bool GRect::intersectsExclude(const GRect& r) const
{
    return containsPointExclude(r.getTopLeft()) || containsPointExclude(r.getBottomRight())
           || containsPointExclude(r.getTopRight()) || containsPointExclude(r.getBottomLeft());
}

bool GRect::isNormal() const
{
    return x >= 0 && y >= 0 && width >= 1 && height >= 1;
}

bool GRect::isValid() const
{
    return x != G_NOT_DEFINED && y != G_NOT_DEFINED && width != G_NOT_DEFINED && height != G_NOT_DEFINED;
}

bool GRect::isDefined() const
{
    return isValid();
}

bool GRect::isNotDefined() const
{
    return !isValid();
}

void GRect::setInvalid()
{
    setNotDefined();
}

void GRect::setNotDefined()
{
    setValues(G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED);
}

GRect GRect::getIntersectedRect(const GRect& a, const GRect& b)
{
    GRect r;
    getIntersectedRect(r, a, b);
    return r;
}

void GRect::getIntersectedRect(GRect& out, const GRect& a, const GRect& b)
{
    const long long ix = std::max(a.x, b.x);
    const long long iy = std::max(a.y, b.y);
    // Disjoint input gives a negative size: left edges 0 and 20 with right edges 10 and 30 make
    // the width 10 - 20 = -10. The arguments are evaluated before out is written, so out may be a
    // or b itself.
    out.setValues(ix, iy, std::min(a.right(), b.right()) - ix, std::min(a.bottom(), b.bottom()) - iy);
}

GRect GRect::getUnionRect(const GRect& a, const GRect& b)
{
    // A size of zero is not empty here and still extends the union. If both are empty, b is
    // returned.
    const auto empty = [](const GRect& r) { return r.width < 0 || r.height < 0; };
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    const long long ux = std::min(a.x, b.x);
    const long long uy = std::min(a.y, b.y);
    return GRect(ux, uy, std::max(a.right(), b.right()) - ux, std::max(a.bottom(), b.bottom()) - uy);
}

QString GRect::toString() const
{
    return xprintF("($, $, $, $)", format1000(x), format1000(y), format1000(width), format1000(height));
}

GRect GRect::fromString(const char* text)
{
    long long v[4];
    if (!parseSimple2D(text, 4, v))
        return getNotdefined();
    return GRect(v[0], v[1], v[2], v[3]);
}

GRect GRect::getNotdefined()
{
    return GRect(G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED, G_NOT_DEFINED);
}

} // namespace orv
