/*
 * Checks the integer and float 2D helpers against tables of worked answers, looping over each
 * table and printing the inputs when a row fails. The polygon tests run the same query through
 * several overloads and expect one answer, so a change to one form has to be carried to the
 * others. The iterator tests depend on call order, because the iterator keeps a cursor that reads
 * move forward. Where a call is expected to report a problem, a log capture has to exist before
 * that call.
 */
#include "base/math/MathLogLines.h"

#include <orv/GMath.h>
#include <orv/PointIteratorByArray.h>
#include <orv/ZurAlgo2D.h>

#include <gtest/gtest.h>

#include <vector>

using orv::GLine;
using orv::GPoint;
using orv::GRect;
using orv::PointIteratorByArray;
using orv::Vector2;
using orv::ZurAlgo2D;

TEST(ZurAlgo2D, Orientation)
{
    struct Case
    {
        GPoint p0, p1, p2;
        int expected;
    };
    // 4e18 fits in a signed 64-bit integer, but the product of two such coordinates is 1.6e37,
    // which does not. An implementation that multiplied in long long would overflow and could
    // return the wrong sign.
    const long long big = 4000000000000000000LL;
    // The collinear rows fix a convention: 1 when p2 lies beyond p1, 0 when it lies between p0 and
    // p1 or on p1, and -1 when it lies behind p0. With p0 at 0 and p1 at 1, p2 at 2 gives 1 and p2
    // at -1 gives -1.
    const Case cases[] = {
        {GPoint(0, 0), GPoint(1, 0), GPoint(0, 1), 1},
        {GPoint(0, 0), GPoint(0, 1), GPoint(1, 0), -1},
        {GPoint(0, 0), GPoint(1, 0), GPoint(2, 0), 1},
        {GPoint(0, 0), GPoint(2, 0), GPoint(1, 0), 0},
        {GPoint(0, 0), GPoint(1, 0), GPoint(-1, 0), -1},
        {GPoint(0, 0), GPoint(1, 0), GPoint(1, 0), 0},
        {GPoint(0, 0), GPoint(0, 0), GPoint(0, 0), 0},
        // products beyond 64 bits still compare right
        {GPoint(0, 0), GPoint(big, 0), GPoint(0, big), 1},
        {GPoint(0, 0), GPoint(0, big), GPoint(big, 0), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZurAlgo2D::ccw(c.p0, c.p1, c.p2), c.expected)
            << c.p0.toString().toStdString() << c.p1.toString().toStdString() << c.p2.toString().toStdString();
    }
}

TEST(ZurAlgo2D, SegmentIntersection)
{
    struct Case
    {
        GLine a, b;
        bool meet;
    };
    // Touching counts as meeting: the second row shares just the end point (1, 0), and the fourth
    // overlaps on one line from x 1 to 2. In the last row the second segment lies on x + y = 3,
    // while the first stops at (1, 1), where the sum is 2.
    const Case cases[] = {
        {GLine(0, 0, 2, 2), GLine(0, 2, 2, 0), true},  {GLine(0, 0, 1, 0), GLine(1, 0, 1, 5), true},
        {GLine(0, 0, 1, 0), GLine(2, 0, 3, 0), false}, {GLine(0, 0, 2, 0), GLine(1, 0, 3, 0), true},
        {GLine(0, 0, 2, 2), GLine(3, 0, 0, 3), true},  {GLine(0, 0, 1, 1), GLine(3, 0, 2, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZurAlgo2D::intersect(c.a, c.b), c.meet) << c.a.p1.x << "," << c.a.p1.y << " " << c.b.p1.x;
}

TEST(ZurAlgo2D, PointInPolygonInAllForms)
{
    std::vector<Vector2> square{Vector2(0, 0), Vector2(10, 0), Vector2(10, 10), Vector2(0, 10)};
    const std::vector<GPoint> squareI{GPoint(0, 0), GPoint(10, 0), GPoint(10, 10), GPoint(0, 10)};
    int xs[] = {0, 10, 10, 0};
    int ys[] = {0, 0, 10, 10};
    struct Case
    {
        float x, y;
        bool inside;
    };
    // The edges are half open: points on the low edges x = 0 and y = 0 are inside, points on the
    // high edges x = 10 and y = 10 are not. Two squares laid side by side therefore do not both
    // claim a point on their shared edge.
    const Case cases[] = {
        {5, 5, true},   {0, 5, true},   {5, 0, true},   {0, 0, true},       {10, 5, false},
        {5, 10, false}, {11, 5, false}, {-1, 5, false}, {9.5f, 9.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(ZurAlgo2D::contains(c.x, c.y, xs, ys, 4), c.inside);
        EXPECT_EQ(ZurAlgo2D::contains(Vector2(c.x, c.y), square), c.inside);
        // Built anew for each row, since the answer depends on where the iterator stands when it
        // is passed in.
        PointIteratorByArray it(&square);
        EXPECT_EQ(ZurAlgo2D::contains(Vector2(c.x, c.y), it), c.inside);
        // The integer form gets whole coordinates only. Casting 9.5 would give 9 and ask about a
        // different point, so that row skips this check. The result is compared with 1 or 0
        // because this form returns a number.
        if (c.x == static_cast<float>(static_cast<int>(c.x)) && c.y == static_cast<float>(static_cast<int>(c.y))) {
            EXPECT_EQ(ZurAlgo2D::inside(GPoint(static_cast<long long>(c.x), static_cast<long long>(c.y)), squareI),
                      c.inside ? 1 : 0);
        }
    }

    // an L-shaped (concave) polygon: the notch is outside
    std::vector<Vector2> ell{Vector2(0, 0), Vector2(10, 0), Vector2(10, 4),
                             Vector2(4, 4), Vector2(4, 10), Vector2(0, 10)};
    EXPECT_TRUE(ZurAlgo2D::contains(Vector2(2, 8), ell));
    EXPECT_TRUE(ZurAlgo2D::contains(Vector2(8, 2), ell));
    // (8, 8) lies within the bounding box from 0 to 10, so a test of the bounds alone would accept
    // it. The edges have to be examined to reject it.
    EXPECT_FALSE(ZurAlgo2D::contains(Vector2(8, 8), ell));

    // Two points enclose no area. (5, 5) lies on the line between them and within their bounds,
    // yet the answer is still false.
    std::vector<Vector2> two{Vector2(0, 0), Vector2(10, 10)};
    EXPECT_FALSE(ZurAlgo2D::contains(Vector2(5, 5), two));
    // The count limits the arrays to their first two points, (0, 0) and (10, 0), although four are
    // stored.
    EXPECT_FALSE(ZurAlgo2D::contains(5.0, 5.0, xs, ys, 2));

    // an iterator already walked to its end fails the bounds test
    PointIteratorByArray walked(&square);
    while (walked.hasMorePoints())
        walked.nextPoint();
    EXPECT_FALSE(ZurAlgo2D::contains(Vector2(5, 5), walked));
}

TEST(ZurAlgo2D, PseudoAngle)
{
    struct Case
    {
        GPoint to;
        float angle;
    };
    // On these multiples of 45 degrees the result equals the true angle, running from 0 up towards
    // 360 without negative values. Two equal points have no direction and give 0.
    const Case cases[] = {
        {GPoint(1, 0), 0},  {GPoint(0, 1), 90},    {GPoint(-1, 0), 180}, {GPoint(0, -1), 270},
        {GPoint(1, 1), 45}, {GPoint(-1, -1), 225}, {GPoint(0, 0), 0},    {GPoint(1, -1), 315},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZurAlgo2D::theta(GPoint(0, 0), c.to), c.angle) << c.to.toString().toStdString();
    // monotonic in the true angle
    EXPECT_LT(ZurAlgo2D::theta(GPoint(0, 0), GPoint(3, 1)), ZurAlgo2D::theta(GPoint(0, 0), GPoint(1, 3)));
}

TEST(ZurAlgo2D, BasePointAndBounds)
{
    const Vector2 a(0, 0), b(10, 0);
    // The last argument limits the foot to the segment from a to b. For x = 15 the foot is (15,
    // 0), beyond b at 10, so the unlimited call returns it and the limited one returns a point
    // that is not defined.
    EXPECT_EQ(ZurAlgo2D::getBasePoint(a, b, Vector2(5, 3), false), Vector2(5, 0));
    EXPECT_EQ(ZurAlgo2D::getBasePoint(a, b, Vector2(5, 3), true), Vector2(5, 0));
    EXPECT_EQ(ZurAlgo2D::getBasePoint(a, b, Vector2(15, 3), false), Vector2(15, 0));
    EXPECT_TRUE(ZurAlgo2D::getBasePoint(a, b, Vector2(15, 3), true).isNotDefined());

    const std::vector<Vector2> pts{Vector2(1.5f, -2.5f), Vector2(4.25f, 3.0f)};
    // The position truncates towards zero: 1.5 becomes 1 and -2.5 becomes -2. The width truncates
    // the float difference, 4.25 - 1.5 = 2.75, to 2; subtracting truncated corners would give 4 -
    // 1 = 3.
    EXPECT_EQ(ZurAlgo2D::calculateBounds(pts), GRect(1, -2, 2, 5));
    // No points yield an inverted rectangle: the low corner is 2^31, and adding the width of -2^32
    // puts the high one at -2^31. Callers can tell the empty case by the negative size.
    EXPECT_EQ(ZurAlgo2D::calculateBounds(std::vector<Vector2>()),
              GRect(2147483648LL, 2147483648LL, -4294967296LL, -4294967296LL));
    int xs[] = {3, -1, 7};
    int ys[] = {0, 5, 2};
    EXPECT_EQ(ZurAlgo2D::calculateBounds(xs, ys, 3), GRect(-1, 0, 8, 5));

    std::vector<Vector2> v{Vector2(0, 0), Vector2(100, 0), Vector2(1, 1)};
    PointIteratorByArray it(&v);
    // Steps past (0, 0), leaving (100, 0) and (1, 1). Counting the skipped point would move the
    // left edge to 0 and the width to 100.
    it.nextPoint();
    // from the current position on
    EXPECT_EQ(ZurAlgo2D::calculateBounds(it), GRect(1, 0, 99, 1));
}

TEST(PointIteratorByArray, EmptyArrayAndLaterChanges)
{
    std::vector<Vector2> points;
    PointIteratorByArray it(&points);
    LogCapture log;
    EXPECT_FALSE(it.hasMorePoints());
    EXPECT_EQ(it.size(), 0);
    EXPECT_EQ(it.firstPoint(), Vector2(0, 0));
    EXPECT_EQ(it.lastPoint(), Vector2(0, 0));
    EXPECT_EQ(it.nextPoint(), Vector2(0, 0));
    // A failed read leaves the cursor where it was, so the iterator can still deliver the first
    // point once the vector has some.
    EXPECT_EQ(it.cursor, 0u);
    const auto lines = mathLines(log);
    // hasMorePoints and size report nothing on an empty vector; the three reads report one line
    // each, in call order. The assertion stops the test before the indexing below could run past
    // the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QString("PointIteratorByArray::firstPoint, out of bound"));
    EXPECT_EQ(lines[1].text, QString("PointIteratorByArray::lastPoint, out of bound"));
    EXPECT_EQ(lines[2].text, QString("PointIteratorByArray::nextPoint, out of bound"));
    for (const auto& l : lines)
        EXPECT_EQ(l.level, 0x20u);

    // the iterator sees the vector, not a copy
    points.push_back(Vector2(1, 2));
    points.push_back(Vector2(3, 4));
    EXPECT_EQ(it.size(), 2);
    EXPECT_EQ(it.nextPoint(), Vector2(1, 2));
    // Looking at the last or first point does not move the cursor, which is why the next read
    // still delivers the second point.
    EXPECT_EQ(it.lastPoint(), Vector2(3, 4));
    EXPECT_EQ(it.firstPoint(), Vector2(1, 2));
    EXPECT_EQ(it.nextPoint(), Vector2(3, 4));
    EXPECT_FALSE(it.hasMorePoints());
    it.reset();
    EXPECT_TRUE(it.hasMorePoints());
}

TEST(PointIteratorByArray, NullArrayIsFatal)
{
    // The process ends with code 1 instead of throwing. The statement runs in a child process, so
    // the test program itself survives.
    EXPECT_EXIT(PointIteratorByArray(nullptr), testing::ExitedWithCode(1), "");
}
