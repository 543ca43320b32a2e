/*
 * Answers geometric questions in the plane: bounding rectangles, turning direction, crossing
 * segments, point in polygon, a sortable angle and the foot of a perpendicular. The contains
 * methods work in two stages: calculateBounds and outsideBox reject far points, then Crossings
 * counts the edges to one side of the point, and an odd count means inside. The segment test is
 * built on the sign returned by ccw.
 */
#include <orv/ZurAlgo2D.h>

#include <orv/Line2.h>
#include <orv/PointIterator2.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

// Truncation towards zero, saturated to the target range; not a number gives 0.
template <typename I>
I truncated(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast, because casting a double outside the target range is
    // undefined in C++. For int, -2.7 becomes -2 and 1e12 becomes 2147483647.
    if (v <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (v >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

struct FloatBounds
{
    // Minima start high and maxima low, so the first point within this range replaces both. With
    // no point at all, width and height come out negative.
    float minX = 2147483648.0f;
    float minY = 2147483648.0f;
    float maxX = -2147483648.0f;
    float maxY = -2147483648.0f;

    void add(const Vector2& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }

    // The width is the truncated difference, not the difference of truncated edges: x from 0.6 to
    // 2.5 gives left 0 and width 1.
    GRect rect() const
    {
        return GRect(truncated<long long>(minX), truncated<long long>(minY), truncated<long long>(maxX - minX),
                     truncated<long long>(maxY - minY));
    }
};

// Even-odd crossing count, one edge (last → cur) at a time. An edge counts for y from its
// smaller end (included) to its larger end (excluded), and only left of its right end.
template <typename P>
class Crossings
{
public:
    Crossings(P x, P y, P lastx, P lasty) : m_x(x), m_y(y), m_lastx(lastx), m_lasty(lasty) {}

    void edgeTo(P curx, P cury)
    {
        if (crosses(curx, cury))
            ++m_hits;
        m_lastx = curx;
        m_lasty = cury;
    }

    bool inside() const { return (m_hits & 1) != 0; }

private:
    bool crosses(P curx, P cury) const
    {
        if (cury == m_lasty)
            return false;
        P leftx;
        if (curx < m_lastx) {
            if (m_x >= m_lastx)
                return false;
            leftx = curx;
        } else {
            if (m_x >= curx)
                return false;
            leftx = m_lastx;
        }
        P test1;
        P test2;
        if (cury < m_lasty) {
            // The half-open range lets only one of two edges count when a boundary rises or falls
            // through their shared vertex.
            if (m_y < cury || m_y >= m_lasty)
                return false;
            if (m_x < leftx)
                return true;
            test1 = m_x - curx;
            test2 = m_y - cury;
        } else {
            if (m_y < m_lasty || m_y >= cury)
                return false;
            if (m_x < leftx)
                return true;
            test1 = m_x - m_lastx;
            test2 = m_y - m_lasty;
        }
        // Compares the point with the edge's x at the point's height. For the edge (0, 0) to (4,
        // 4) and the point (1, 2), 1 < 2 / -4 * -4 = 2 holds, so the edge lies to the right and
        // counts.
        const double dy = static_cast<double>(m_lasty) - static_cast<double>(cury);
        const double dx = static_cast<double>(m_lastx) - static_cast<double>(curx);
        return static_cast<double>(test1) < static_cast<double>(test2) / dy * dx;
    }

    P m_x;
    P m_y;
    P m_lastx;
    P m_lasty;
    unsigned int m_hits = 0;
};

// A float vertex as the crossing count sees it: truncated to a 32-bit integer.
float gridded(float v)
{
    return static_cast<float>(truncated<int>(v));
}

bool outsideBox(const GRect& box, double x, double y)
{
    const long long ix = truncated<long long>(x);
    const long long iy = truncated<long long>(y);
    return ix < box.x || ix > box.x + box.width || iy < box.y || iy > box.y + box.height;
}

} // namespace

GRect ZurAlgo2D::calculateBounds(const std::vector<Vector2>& points)
{
    FloatBounds b;
    for (const Vector2& p : points)
        b.add(p);
    return b.rect();
}

GRect ZurAlgo2D::calculateBounds(int* const xs, int* const ys, int n)
{
    // Held in 64 bits, since the width between the two int extremes is 4294967295, more than an
    // int can hold.
    long long minX = 2147483647, minY = 2147483647;
    long long maxX = -2147483648LL, maxY = -2147483648LL;
    for (int i = 0; i < n; ++i) {
        minX = std::min<long long>(minX, xs[i]);
        minY = std::min<long long>(minY, ys[i]);
        maxX = std::max<long long>(maxX, xs[i]);
        maxY = std::max<long long>(maxY, ys[i]);
    }
    return GRect(minX, minY, maxX - minX, maxY - minY);
}

// Reads from the iterator's current position to its end and does not reset it.
GRect ZurAlgo2D::calculateBounds(PointIterator2& points)
{
    FloatBounds b;
    while (points.hasMorePoints())
        b.add(points.nextPoint());
    return b.rect();
}

// The sign tells on which side of the line from p0 to p1 the point p2 lies. On the line itself,
// with p0 (0, 0) and p1 (2, 0), the point (-1, 0) behind p0 gives -1, (3, 0) beyond p1 gives 1 and
// (1, 0) between them gives 0.
int ZurAlgo2D::ccw(const GPoint& p0, const GPoint& p1, const GPoint& p2)
{
    // 128-bit products: any two 64-bit coordinates compare without overflow
    using Wide = __int128;
    const Wide dx1 = Wide(p1.x) - p0.x;
    const Wide dy1 = Wide(p1.y) - p0.y;
    const Wide dx2 = Wide(p2.x) - p0.x;
    const Wide dy2 = Wide(p2.y) - p0.y;
    if (dx1 * dy2 > dy1 * dx2)
        return 1;
    if (dx1 * dy2 < dy1 * dx2)
        return -1;
    if ((dx1 * dx2 < 0) || (dy1 * dy2 < 0))
        return -1;
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2)
        return 1;
    return 0;
}

// For both segments, the ends of the other must lie on different sides. A zero from ccw makes the
// product 0, so touching counts as intersecting.
bool ZurAlgo2D::intersect(GLine a, GLine b)
{
    return ccw(a.p1, a.p2, b.p2) * ccw(a.p1, a.p2, b.p1) <= 0 && ccw(b.p1, b.p2, a.p2) * ccw(b.p1, b.p2, a.p1) <= 0;
}

// Polygon coordinates are narrowed to int, so they have to fit that range.
int ZurAlgo2D::inside(const GPoint& t, const std::vector<GPoint>& polygon)
{
    std::vector<int> xs;
    std::vector<int> ys;
    xs.reserve(polygon.size());
    ys.reserve(polygon.size());
    for (const GPoint& p : polygon) {
        xs.push_back(static_cast<int>(p.x));
        ys.push_back(static_cast<int>(p.y));
    }
    return contains(static_cast<double>(t.x), static_cast<double>(t.y), xs.data(), ys.data(),
                    static_cast<int>(polygon.size()))
               ? 1
               : 0;
}

bool ZurAlgo2D::contains(double x, double y, int* xs, int* ys, int n)
{
    if (n <= 2)
        return false;
    if (outsideBox(calculateBounds(xs, ys, n), x, y))
        return false;
    // Starting from the last vertex makes the first edge the one that closes the polygon.
    Crossings<double> c(x, y, xs[n - 1], ys[n - 1]);
    for (int i = 0; i < n; ++i)
        c.edgeTo(xs[i], ys[i]);
    return c.inside();
}

bool ZurAlgo2D::contains(const Vector2& p, const std::vector<Vector2>& polygon)
{
    const size_t n = polygon.size();
    if (n <= 2)
        return false;
    if (outsideBox(calculateBounds(polygon), p.x, p.y))
        return false;
    // The vertices are cut to whole numbers while p keeps its fraction.
    Crossings<float> c(p.x, p.y, gridded(polygon[n - 1].x), gridded(polygon[n - 1].y));
    for (const Vector2& v : polygon)
        c.edgeTo(gridded(v.x), gridded(v.y));
    return c.inside();
}

bool ZurAlgo2D::contains(const Vector2& p, PointIterator2& polygon)
{
    if (polygon.size() <= 2)
        return false;
    if (outsideBox(calculateBounds(polygon), p.x, p.y))
        return false;
    const Vector2 last = polygon.lastPoint();
    Crossings<float> c(p.x, p.y, gridded(last.x), gridded(last.y));
    // calculateBounds has run the iterator to its end, so the second pass has to start anew.
    polygon.reset();
    while (polygon.hasMorePoints()) {
        const Vector2 v = polygon.nextPoint();
        c.edgeTo(gridded(v.x), gridded(v.y));
    }
    return c.inside();
}

// Gives a value between 0 and 360 that grows with the direction's angle but needs no trigonometry.
// It matches degrees at multiples of 45: the offset (-1, -1) gives t = 2 + 0.5, so 225. In between
// it deviates: (1, 2) gives 60, while the true angle is about 63.4.
float ZurAlgo2D::theta(const GPoint& p1, const GPoint& p2)
{
    const double dx = static_cast<double>(p2.x) - static_cast<double>(p1.x);
    const double dy = static_cast<double>(p2.y) - static_cast<double>(p1.y);
    const double s = std::fabs(dx) + std::fabs(dy);
    float t = s == 0.0 ? 0.0f : static_cast<float>(dy) / static_cast<float>(s);
    if (dx < 0)
        t = 2.0f - t;
    else if (dy < 0)
        t = 4.0f + t;
    return static_cast<float>(static_cast<double>(t) * 90.0);
}

Vector2 ZurAlgo2D::getBasePoint(const Vector2& a, const Vector2& b, const Vector2& p, bool within)
{
    Vector2 f = Line2::getFootOfPerpendicularByPoints(a, b, p);
    if (!within)
        return f;
    const float minX = std::min(a.x, b.x);
    const float maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxY = std::max(a.y, b.y);
    const GRect box(truncated<long long>(minX), truncated<long long>(minY), truncated<long long>(maxX - minX),
                    truncated<long long>(maxY - minY));
    // Foot and box are both truncated, so the test is made on whole numbers.
    if (!box.containsPoint(truncated<long long>(f.x), truncated<long long>(f.y)))
        f.setNotDefined();
    return f;
}

} // namespace orv
