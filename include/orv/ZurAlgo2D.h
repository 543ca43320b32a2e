#ifndef ORV_ZURALGO2D_H
#define ORV_ZURALGO2D_H

#include <orv/GLine.h>
#include <orv/GPoint.h>
#include <orv/GRect.h>
#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <vector>

namespace orv {

struct PointIterator2;

// Stateless 2-D routines on integer and float points (y grows downwards).
class ORV_BASE_EXPORT ZurAlgo2D
{
public:
    ZurAlgo2D() = delete;

    // Float bounds, each value truncated towards zero.
    static GRect calculateBounds(const std::vector<Vector2>& points);
    static GRect calculateBounds(int* const xs, int* const ys, int n);
    // From the iterator's current position to its end.
    static GRect calculateBounds(PointIterator2& points);

    // +1 counter-clockwise, -1 clockwise, collinear: see the source.
    static int ccw(const GPoint& p0, const GPoint& p1, const GPoint& p2);
    // The closed segments meet.
    static bool intersect(GLine a, GLine b);
    static int inside(const GPoint& t, const std::vector<GPoint>& polygon);
    // Even-odd test; the edges at the smaller x and y belong to the polygon.
    static bool contains(double x, double y, int* xs, int* ys, int n);
    static bool contains(const Vector2& p, const std::vector<Vector2>& polygon);
    static bool contains(const Vector2& p, PointIterator2& polygon);
    // Pseudo-angle of p1 → p2 in [0, 360), monotonic in the true angle.
    static float theta(const GPoint& p1, const GPoint& p2);
    // Foot of the perpendicular from p on the line a b; with within, not defined outside the box of a and b.
    static Vector2 getBasePoint(const Vector2& a, const Vector2& b, const Vector2& p, bool within);
};

} // namespace orv

#endif
