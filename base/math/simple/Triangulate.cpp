/*
 * Splits a simple polygon into triangles by cutting off ears: corners whose triangle contains no
 * other remaining vertex. makeMesh walks a list of vertex indices, asks snip about three
 * neighbours at a time and appends three points per ear to the result.
 */
#include <orv/Triangulate.h>

namespace orv {

// The sum is positive for a counter-clockwise contour. Starting p at the last point includes the
// closing edge; the unit square sums to 2 and returns 1, an empty contour 0.
float Triangulate::getArea(const std::vector<Vector2>& contour)
{
    const int n = static_cast<int>(contour.size());
    float a = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++)
        a += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    return a * 0.5f;
}

// Expects A, B, C counter-clockwise; points on an edge count as inside.
bool Triangulate::isInsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px, float Py)
{
    if ((Cx - Bx) * (Py - By) - (Cy - By) * (Px - Bx) < 0.0f)
        return false;
    if ((Ax - Cx) * (Py - Cy) - (Ay - Cy) * (Px - Cx) < 0.0f)
        return false;
    return (Bx - Ax) * (Py - Ay) - (By - Ay) * (Px - Ax) >= 0.0f;
}

// u, v, w and n refer to positions in V, the vertices still left, not to the contour.
bool Triangulate::snip(const std::vector<Vector2>& contour, int u, int v, int w, int n, int* V)
{
    const Vector2& A = contour[V[u]];
    const Vector2& B = contour[V[v]];
    const Vector2& C = contour[V[w]];
    // reflex, straight or too flat at B
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < 1e-10f)
        return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w)
            continue;
        const Vector2& P = contour[V[p]];
        if (isInsideTriangle(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y))
            return false;
    }
    return true;
}

// Success appends n - 2 triangles behind what result already holds; failure leaves its former
// contents.
bool Triangulate::makeMesh(const std::vector<Vector2>& contour, std::vector<Vector2>& result)
{
    const int n = static_cast<int>(contour.size());
    if (n < 3)
        return false;

    // walked counter-clockwise whatever the contour's sense
    std::vector<int> V(static_cast<size_t>(n));
    const bool ccw = getArea(contour) > 0.0f;
    for (int i = 0; i < n; ++i)
        V[static_cast<size_t>(i)] = ccw ? i : n - 1 - i;

    const size_t before = result.size();
    int nv = n;
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // a whole pass without an ear: not a simple polygon
        if (count <= 0) {
            result.resize(before);
            return false;
        }
        --count;
        // Erasing the last entry can leave v equal to nv, hence the wrap.
        int u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        int w = v + 1;
        if (w >= nv)
            w = 0;
        if (snip(contour, u, v, w, nv, V.data())) {
            result.push_back(contour[static_cast<size_t>(V[static_cast<size_t>(u)])]);
            result.push_back(contour[static_cast<size_t>(V[static_cast<size_t>(v)])]);
            result.push_back(contour[static_cast<size_t>(V[static_cast<size_t>(w)])]);
            // Dropping the ear's tip moves the next vertex to position v, where the walk goes on.
            // For a square the first ear is 3, 0, 1 and the second 1, 2, 3.
            V.erase(V.begin() + v);
            --nv;
            count = 2 * nv;
        }
    }
    return true;
}

} // namespace orv
