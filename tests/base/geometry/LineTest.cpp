/*
 * Checks lines, segments, planes and circles in two and three dimensions with inputs simple enough
 * to solve by hand. Several functions accept directions that are not of unit length, and the tests
 * record which of them compensate and which log a message and carry the length into the result.
 * Impossible geometry comes back as an invalid vector, a non-finite number or a fallback point, so
 * callers have to look at the result. Tests that compare messages open the log capture first and
 * check the number of lines before reading them.
 */
#include "base/math/MathLogLines.h"

#include <orv/Circle.h>
#include <orv/GMath.h>
#include <orv/Line2.h>
#include <orv/Line3.h>
#include <orv/LineSegment2.h>
#include <orv/LineSegment3.h>
#include <orv/Plane.h>

#include <gtest/gtest.h>

#include <cmath>

using orv::Circle;
using orv::GMath;
using orv::Line2;
using orv::Line3;
using orv::LineSegment2;
using orv::LineSegment3;
using orv::Plane;
using orv::Vector2;
using orv::Vector3;

TEST(Line2, FeetOfPerpendiculars)
{
    // The ByLine form takes a point and a direction, the ByPoints form two points on the line.
    // Mixing them up compiles, as both take three vectors.
    EXPECT_EQ(Line2::getFootOfPerpendicularByLine(Vector2(0, 0), Vector2(1, 0), Vector2(3, 4)), Vector2(3, 0));
    EXPECT_TRUE(Line2::getFootOfPerpendicularByPoints(Vector2(0, 0), Vector2(4, 4), Vector2(4, 0))
                    .isNearly(Vector2(2, 2), 1e-5f));

    LogCapture log;
    // Two equal points leave a zero direction. The call ends in the ByLine form, whose name
    // appears in the message, and the first point comes back because a zero direction adds nothing
    // to it.
    EXPECT_EQ(Line2::getFootOfPerpendicularByPoints(Vector2(1, 1), Vector2(1, 1), Vector2(5, 5)), Vector2(1, 1));
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 0x4u);
    EXPECT_EQ(lines[0].text, QString("Line2::getFootOfPerpendicularByLine: The line direction vector with length "
                                     "0.000000 is not normalized."));
    // The second bracket is the direction, not a second point on the line.
    EXPECT_EQ(Line2(Vector2(1, 2), Vector2(0, 1)).toString(), QString("[1.000000, 2.000000] - [0.000000, 1.000000]"));
}

TEST(Line3, Intersections)
{
    struct Case
    {
        const char* name;
        Line3 a;
        Line3 b;
        Vector3 expected;
    };
    // Directions need not be normalized here: the second row uses length 2 and the third the
    // square root of 3. In the third, (1, 1, 1) plus twice its direction and (3, 0, 3) plus three
    // times its own both reach (3, 3, 3). The row without x catches a solver that divides by the x
    // component of the first direction.
    const Case cases[] = {
        {"crossing", Line3(Vector3(0, 0, 0), Vector3(1, 0, 0)), Line3(Vector3(2, -1, 0), Vector3(0, 1, 0)),
         Vector3(2, 0, 0)},
        {"crossing, first direction without x", Line3(Vector3(0, 0, 0), Vector3(0, 0, 2)),
         Line3(Vector3(0, 5, 3), Vector3(0, 1, 0)), Vector3(0, 0, 3)},
        {"crossing off the axes", Line3(Vector3(1, 1, 1), Vector3(1, 1, 1)), Line3(Vector3(3, 0, 3), Vector3(0, 1, 0)),
         Vector3(3, 3, 3)},
    };
    for (const auto& c : cases) {
        const Vector3 r = Line3::getIntersection(c.a, c.b);
        EXPECT_TRUE(r.isNearly(c.expected, 1e-5f)) << c.name << ": " << r.toString(false).toStdString();
    }
}

TEST(Line3, SkewAndParallelLinesGiveInvalidWithTheirLines)
{
    struct Case
    {
        const char* name;
        Line3 a;
        Line3 b;
        std::vector<QString> lines;
    };
    // Skew lines get as far as solving, and the two sides of the equation then differ, 0 against
    // 1, which gives three messages. Parallel and zero directions are refused earlier with a
    // single message.
    const Case cases[] = {
        {"skew",
         Line3(Vector3(0, 0, 0), Vector3(1, 0, 0)),
         Line3(Vector3(0, 0, 1), Vector3(0, 1, 0)),
         {"Line3::_getIntersectionInternally, no intersection possible - lines are skewed, distance lines=1.000000",
          "Line3::_getIntersectionInternally,   result equation left  = 0.000000",
          "Line3::_getIntersectionInternally,   result equation right = 1.000000"}},
        {"parallel",
         Line3(Vector3(0, 0, 0), Vector3(1, 0, 0)),
         Line3(Vector3(0, 1, 0), Vector3(2, 0, 0)),
         {"Line3::getIntersection, main conditions failed."}},
        {"zero direction",
         Line3(Vector3(0, 0, 0), Vector3(0, 0, 0)),
         Line3(Vector3(0, 1, 0), Vector3(1, 0, 0)),
         {"Line3::getIntersection, main conditions failed."}},
    };
    // One capture spans the whole loop, so the expected texts are joined in case order: 3 + 1 + 1
    // = 5 lines. Reordering the cases is harmless, but a stray message from one of them fails the
    // count.
    LogCapture log;
    std::vector<QString> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(Line3::getIntersection(c.a, c.b), Vector3::INVALID) << c.name;
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, 0x4u);
        EXPECT_EQ(lines[i].text, expected[i]);
    }
}

TEST(Line3, DistancesFeetAndCollinearity)
{
    const Line3 x(Vector3(0, 0, 0), Vector3(1, 0, 0));
    const Line3 y(Vector3(0, 0, 1), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(x.getDistance(y), 1.0f);
    EXPECT_FLOAT_EQ(Line3::getDistance(x, y), 1.0f);
    // Parallel directions give a value that is not finite, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(std::isfinite(x.getDistance(Line3(Vector3(0, 1, 0), Vector3(3, 0, 0)))));
    // The line runs along z through (1, 0, 0), so z = 9 plays no part and the distance is the root
    // of 3² + 4², which is 5. The direction's length of 5 must not scale it.
    EXPECT_FLOAT_EQ(Line3(Vector3(1, 0, 0), Vector3(0, 0, 5)).getDistance(Vector3(4, 4, 9)), 5.0f);
    // The line through the points is unbounded: x = 7 lies past the second point at 2, and the
    // distance is still the perpendicular 3.
    EXPECT_FLOAT_EQ(Line3::getDistanceByPoints(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(7, 0, 3)), 3.0f);

    EXPECT_EQ(Line3::getFootOfPerpendicularByPoints(Vector3(1, 1, 1), Vector3(1, 1, 5), Vector3(4, 1, 3)),
              Vector3(1, 1, 3));
    // The result is the unit vector from the line towards the third point: (2, 0, 7) less its foot
    // (2, 0, 0) is (0, 0, 7), shortened to length 1. A cross product would point along y instead.
    EXPECT_EQ(Line3::getNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 7)), Vector3(0, 0, 1));
    // Of the two nearest points, this returns the one on the first line. The one on y would be (0,
    // 0, 1).
    const Vector3 nearest = Line3::getFootOfPerpendicular(x, y);
    EXPECT_TRUE(nearest.isNearly(Vector3(0, 0, 0), 1e-6f)) << nearest.toString(false).toStdString();

    // Just the directions are compared. The shifted line shares no point with x and still passes,
    // while the same line with its direction reversed does not.
    const Line3 shifted(Vector3(5, 5, 5), Vector3(1, 0, 0));
    EXPECT_TRUE(Line3::is_collinear_equal(x, shifted));
    EXPECT_FALSE(Line3::is_collinear_equal(x, Line3(Vector3(0, 0, 0), Vector3(-1, 0, 0))));
    // A deviation of 5e-6 is within the tolerance of the nearly form and enough to fail the exact
    // one.
    EXPECT_TRUE(Line3::is_collinear_nearly(x, Line3(Vector3(0, 0, 0), Vector3(1, 5e-6f, 0))));
    EXPECT_FALSE(Line3::is_collinear_equal(x, Line3(Vector3(0, 0, 0), Vector3(1, 5e-6f, 0))));

    LogCapture log;
    // The length is reported but not divided out: the dot product of (1, 1, 0) and (2, 0, 0) is 2,
    // and 2 times the direction gives x = 4. With a unit direction the foot would be (1, 0, 0).
    EXPECT_EQ(Line3::getFootOfPerpendicularByLine(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 1, 0)),
              Vector3(4, 0, 0));
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 0x20u);
    EXPECT_EQ(lines[0].text, QString("Line3::getFootOfPerpendicularByLine: The line direction vector with length "
                                     "2.000000000000000000000000 is not normalized."));
}

TEST(LineSegment3, FootInside)
{
    const LineSegment3 s(Vector3(0, 0, 0), Vector3(2, 0, 0));
    struct Case
    {
        const char* name;
        Line3 line;
        bool inside;
    };
    // The start of the segment is excluded and its end included. In a chain of segments running
    // the same way, a foot on a shared joint therefore belongs to one of them, not both.
    const Case cases[] = {
        {"middle", Line3(Vector3(1, 5, 3), Vector3(0, 0, 1)), true},
        {"beyond point2", Line3(Vector3(3, 5, 0), Vector3(0, 0, 1)), false},
        {"at point1", Line3(Vector3(0, 5, 0), Vector3(0, 0, 1)), false},
        {"before point1", Line3(Vector3(-1, 5, 0), Vector3(0, 0, 1)), false},
        {"at point2", Line3(Vector3(2, 5, 0), Vector3(0, 0, 1)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.isFootOfPerpendicularInside(c.line), c.inside) << c.name;
    // The given line runs along z, so its z of 3 does not matter, and the gap to the segment is
    // the y offset of 5.
    EXPECT_FLOAT_EQ(s.getDistance(Line3(Vector3(1, 5, 3), Vector3(0, 0, 1))), 5.0f);
    EXPECT_EQ(s.toString(), QString("[+0.000, +0.000, +0.000]-[+2.000, +0.000, +0.000], deltaX:2.000000, "
                                    "deltaY:0.000000, deltaZ:0.000000"));
}

TEST(Plane, DistancesIntersectionsAndProjections)
{
    // The sign tells the side of the plane, negative being against the normal. The normal has
    // length 2, and the result is -3 rather than the raw dot product of -6, so its length is
    // divided out.
    EXPECT_FLOAT_EQ(Plane::getDistanceDirected(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(0, 0, -3)), -3.0f);
    EXPECT_FLOAT_EQ(Plane::getDistance(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(0, 0, -3)), 3.0f);
    const Plane p(Vector3(0, 0, 1), Vector3(0, 0, 1));
    EXPECT_TRUE(p.getIntersection(Line3(Vector3(0, 0, 0), Vector3(1, 1, 1))).isNearly(Vector3(1, 1, 1), 1e-6f));
    // This line runs parallel to the plane z = 1 and never meets it. The result is a vector whose
    // z is not finite, so callers have to check it.
    EXPECT_FALSE(std::isfinite(p.getIntersection(Line3(Vector3(0, 0, 0), Vector3(1, 0, 0))).z));
    EXPECT_TRUE(Plane::getProjectedVector(Vector3(0, 0, 1), Vector3(1, 2, 3)).isNearly(Vector3(1, 2, 0), 0.0f));
    EXPECT_EQ(Plane::getNormal(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    // The raw cross product is (0, 0, 6); the result is brought to unit length whatever the
    // lengths of the inputs.
    EXPECT_EQ(Plane::getNormal(Vector3(3, 0, 0), Vector3(0, 2, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(p.toString(), QString("[+0.000, +0.000, +1.000], [+0.000, +0.000, +1.000]"));
}

TEST(LineSegment2AndCircle, StatesAndTexts)
{
    EXPECT_EQ(LineSegment2().toString(),
              QString("[0.000000, 0.000000]-[0.000000, 0.000000], deltaX:0.000000, deltaY:0.000000"));
    // A segment built with false is not defined and prints a fixed text, unlike the default one,
    // which is a valid segment of zero length.
    EXPECT_EQ(LineSegment2(false).toString(), QString("NOT DEFINED"));
    EXPECT_FALSE(LineSegment2(false).isDefined());
    // Two numbers set the first point and leave the second at the origin, so the delta is 0 - 1 =
    // -1.
    const LineSegment2 s(1.0f, 2.0f);
    EXPECT_EQ(s.getPoint2(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(s.getDeltaX(), -1.0f);
    LineSegment2 half(Vector2(1, 1), Vector2(3, 3));
    EXPECT_TRUE(half.isDefined());
    half.setNotDefined();
    EXPECT_TRUE(half.getPoint1().isNotDefined());

    // The ratio stays 0 until a radius is set through the setter, even though the radius itself
    // starts at 1.
    Circle c;
    EXPECT_EQ(c.getRadius(), 1.0f);
    EXPECT_EQ(c.getPiDiameterRatio(), 0.0f);
    EXPECT_EQ(c.setRadius(2.0f), 2.0f);
    // This is pi divided by the diameter: 3.14159 / 4.
    EXPECT_FLOAT_EQ(c.getPiDiameterRatio(), 0.7853982f);
    // Writing the field directly does not refresh the stored ratio. It keeps the value for radius
    // 2, where radius 4 would give about 0.3927, so code that needs the ratio has to go through
    // setRadius.
    c.radius = 4.0f;
    EXPECT_FLOAT_EQ(c.getPiDiameterRatio(), 0.7853982f);
    EXPECT_EQ(Circle().toString(), QString("vCenter:[0.000000, 0.000000], radius:1.000000, capRadius:1.000000, "
                                           "capHeight:1.000000, piDiameterRatio:0.000000"));
}
