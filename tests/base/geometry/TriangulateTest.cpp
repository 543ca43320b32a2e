/*
 * Checks the splitting of polygons into triangles, first on small contours with known answers and
 * then on random ones. The signed area ties the tests together: it gives the sense of a contour,
 * proves that each output triangle is counter-clockwise, and shows that the triangles add up to
 * the polygon. Output is a flat list with three points per triangle, appended to what the caller
 * passes in. On failure that list has to stay as it was.
 */
#include <orv/GMath.h>
#include <orv/Triangulate.h>
#include <orv/ZurAlgo2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using orv::GMath;
using orv::Triangulate;
using orv::Vector2;

namespace {

// Takes its argument by value, so the caller's contour keeps its order.
std::vector<Vector2> reversed(std::vector<Vector2> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// A random polygon star-shaped around the origin (every angle gap below PI for n >= 4),
// so simple and counter-clockwise.
std::vector<Vector2> randomStarPolygon(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float step = GMath::TWO_PI / static_cast<float>(n);
    std::vector<Vector2> poly;
    for (int i = 0; i < n; ++i) {
        // Point i stays within the first nine tenths of its own sector, so the angles strictly
        // increase and two points cannot share one. The widest gap is 1.9 sectors, 171 degrees for
        // four points; with three it can exceed 180 degrees, and the contour may then be
        // clockwise.
        const float a = step * (static_cast<float>(i) + 0.9f * unit(rng));
        const float r = 20.0f + 80.0f * unit(rng);
        poly.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return poly;
}

bool tooClose(const std::vector<Vector2>& poly)
{
    const size_t n = poly.size();
    // The index wraps round, so the corners at the last two points are tested too. The cross
    // product is twice the area of the triangle at a corner.
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % n];
        const Vector2& c = poly[(i + 2) % n];
        // nearly straight corners or nearly equal points make the check meaningless in float
        if (std::fabs((b - a).getCrossProduct(c - b).z) < 1e-2f || (b - a).getLength() < 1e-2f)
            return true;
    }
    return false;
}

} // namespace

TEST(Triangulate, SquareInBothSenses)
{
    const std::vector<Vector2> square{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    EXPECT_FLOAT_EQ(Triangulate::getArea(square), 1.0f);
    // The sign carries the sense: positive for counter-clockwise, negative for clockwise.
    EXPECT_FLOAT_EQ(Triangulate::getArea(reversed(square)), -1.0f);
    EXPECT_EQ(Triangulate::getArea({}), 0.0f);

    std::vector<Vector2> result;
    ASSERT_TRUE(Triangulate::makeMesh(square, result));
    // The exact order is compared, starting with the last point of the contour, so clipping the
    // ears in another order would fail here even with a correct mesh.
    const std::vector<Vector2> expected{Vector2(0, 1), Vector2(0, 0), Vector2(1, 0),
                                        Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    EXPECT_EQ(result, expected);

    std::vector<Vector2> cw;
    ASSERT_TRUE(Triangulate::makeMesh(reversed(square), cw));
    ASSERT_EQ(cw.size(), 6u);
    // A clockwise contour still yields counter-clockwise triangles, each half of the unit square.
    for (size_t t = 0; t < cw.size(); t += 3)
        EXPECT_FLOAT_EQ(Triangulate::getArea({cw[t], cw[t + 1], cw[t + 2]}), 0.5f);

    // appends, never clears
    ASSERT_TRUE(Triangulate::makeMesh(square, result));
    EXPECT_EQ(result.size(), 12u);
}

TEST(Triangulate, DegenerateContoursLeaveTheResultAsItWas)
{
    // Two points that belong to no contour make both a cleared list and a partly appended one
    // visible.
    const std::vector<Vector2> before{Vector2(7, 7), Vector2(8, 8)};
    struct Case
    {
        const char* name;
        std::vector<Vector2> contour;
    };
    // The crossing contours yield some triangles before they fail, so those must not remain in the
    // caller's list.
    const Case cases[] = {
        {"empty", {}},
        {"two points", {Vector2(0, 0), Vector2(1, 1)}},
        {"collinear", {Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)}},
        // one ear is clipped before the crossing edges stop the walk
        {"bow tie", {Vector2(0, 0), Vector2(2, 2), Vector2(2, 0), Vector2(0, 2)}},
        // three ears are clipped before the crossing edges stop the walk
        {"crossed pentagon",
         {Vector2(0, 0), Vector2(4, 0), Vector2(4, 4), Vector2(2, 5), Vector2(5, 2), Vector2(0, 4)}},
        {"all equal", {Vector2(1, 1), Vector2(1, 1), Vector2(1, 1), Vector2(1, 1)}},
    };
    for (const auto& c : cases) {
        std::vector<Vector2> result = before;
        EXPECT_FALSE(Triangulate::makeMesh(c.contour, result)) << c.name;
        EXPECT_EQ(result, before) << c.name;
    }
}

TEST(Triangulate, InsideTriangleCountsTheEdges)
{
    // The first six numbers are the corners and the last two the point. The slanted side is x + y
    // = 4, so (3, 3) with its sum of 6 is outside, while points on a side or a corner count as
    // inside.
    EXPECT_TRUE(Triangulate::isInsideTriangle(0, 0, 4, 0, 0, 4, 1, 1));
    EXPECT_TRUE(Triangulate::isInsideTriangle(0, 0, 4, 0, 0, 4, 2, 0));
    EXPECT_TRUE(Triangulate::isInsideTriangle(0, 0, 4, 0, 0, 4, 0, 0));
    EXPECT_FALSE(Triangulate::isInsideTriangle(0, 0, 4, 0, 0, 4, 3, 3));
    EXPECT_FALSE(Triangulate::isInsideTriangle(0, 0, 4, 0, 0, 4, -0.1f, 1));
}

TEST(Triangulate, RandomSimplePolygonsGiveNMinusTwoTrianglesCoveringTheArea)
{
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int> sizes(3, 40);
    int tested = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Vector2> poly = randomStarPolygon(rng, sizes(rng));
        if (tooClose(poly))
            continue;
        // Odd rounds run clockwise, so both senses are covered.
        if (round % 2)
            poly = reversed(poly);
        ++tested;
        const float area = Triangulate::getArea(poly);
        // The list starts with one extra point to show that results are appended. That is why the
        // size has a 1 added and the loop below starts at 1: five points give 1 + 3 * 3 = 10
        // entries.
        std::vector<Vector2> result{Vector2(-1, -1)};
        ASSERT_TRUE(Triangulate::makeMesh(poly, result)) << "round " << round << ", " << poly.size() << " points";
        ASSERT_EQ(result.size(), 1 + 3 * (poly.size() - 2));
        // Summed in double so that adding up to 38 float areas brings little rounding of its own.
        double sum = 0.0;
        for (size_t t = 1; t < result.size(); t += 3) {
            const float a = Triangulate::getArea({result[t], result[t + 1], result[t + 2]});
            EXPECT_GT(a, 0.0f) << "every triangle is counter-clockwise";
            sum += a;
        }
        // The absolute value is needed because clockwise contours have a negative area. The
        // tolerance grows with the polygon, one thousandth of its area.
        EXPECT_NEAR(sum, std::fabs(area), 1e-3 * std::fabs(area)) << "round " << round;
    }
    // Skipped rounds check nothing, so this guards against a filter that rejects nearly all of the
    // 400 and lets the test pass without work.
    EXPECT_GT(tested, 100);
}
