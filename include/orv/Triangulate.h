#ifndef ORV_TRIANGULATE_H
#define ORV_TRIANGULATE_H

#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <vector>

namespace orv {

// Ear-clipping triangulation of a simple polygon.
class ORV_BASE_EXPORT Triangulate
{
public:
    Triangulate() = delete;

    // Signed area, positive for a counter-clockwise contour.
    static float getArea(const std::vector<Vector2>& contour);
    // P inside or on the edges of the counter-clockwise triangle A B C.
    static bool isInsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px, float Py);
    // Appends n - 2 counter-clockwise triangles (three points each) to result. False, with
    // result as it was, for fewer than three points or a polygon that is not simple.
    static bool makeMesh(const std::vector<Vector2>& contour, std::vector<Vector2>& result);

private:
    static bool snip(const std::vector<Vector2>& contour, int u, int v, int w, int n, int* V);
};

} // namespace orv

#endif
