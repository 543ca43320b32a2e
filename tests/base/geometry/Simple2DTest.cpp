/*
 * Checks the integer rectangle, point, line, dimension and thickness types: their edge rules,
 * their marker for values that are not defined, and their conversion to and from text. A rectangle
 * is a position plus a size, and a negative size stands for an empty one, which the point tests
 * and the union both respect. The types differ in how many marked fields make the whole value not
 * defined. Text output groups digits for reading while input takes plain integers, so the two are
 * not inverse.
 */
#include "common/LogCapture.h"

#include <orv/GDimension.h>
#include <orv/GLine.h>
#include <orv/GPoint.h>
#include <orv/GRect.h>
#include <orv/GThickness.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orv::G_NOT_DEFINED;
using orv::GDimension;
using orv::GLine;
using orv::GPoint;
using orv::GRect;
using orv::GThickness;

namespace orv {

// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the same
// namespace as GRect. Without it a failed comparison would show the raw bytes of the object.
void PrintTo(const GRect& r, std::ostream* os)
{
    *os << r.toString().toStdString();
}

} // namespace orv

TEST(GRect, InclusiveAndExclusivePointTests)
{
    struct Case
    {
        GRect r;
        long long px, py;
        bool inclusive;
        bool exclusive;
    };
    // The inclusive test accepts the far edge, position plus size, so a width of 10 covers eleven
    // whole x values, 0 to 10. A rectangle of size zero still contains its own corner, but a
    // negative width contains nothing, not even x = -1.
    const Case cases[] = {
        {GRect(0, 0, 10, 10), 10, 10, true, false}, {GRect(0, 0, 10, 10), 0, 5, true, false},
        {GRect(0, 0, 10, 10), 5, 5, true, true},    {GRect(0, 0, 10, 10), 11, 5, false, false},
        {GRect(0, 0, 10, 10), 5, -2, false, false}, {GRect(0, 0, 0, 0), 0, 0, true, false},
        {GRect(0, 0, -1, 5), 0, 0, false, false},   {GRect(0, 0, -1, 5), -1, 2, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.r.containsPoint(c.px, c.py), c.inclusive) << c.r.toString().toStdString() << c.px << "," << c.py;
        EXPECT_EQ(c.r.containsPoint(GPoint(c.px, c.py)), c.inclusive);
        EXPECT_EQ(c.r.containsPointExclude(c.px, c.py), c.exclusive)
            << c.r.toString().toStdString() << c.px << "," << c.py;
        // The fraction must not change the answer: 10.75 truncates to 10. For negative input it
        // moves the value up, -1.25 to -1 and -0.25 to 0, and those rows remain outside.
        EXPECT_EQ(c.r.containsPoint(double(c.px) + 0.75, double(c.py) + 0.75), c.inclusive);
    }
    // coordinates truncate towards zero
    EXPECT_TRUE(GRect(0, 0, 10, 10).containsPoint(-0.5f, 10.9f));
    EXPECT_FALSE(GRect(0, 0, 10, 10).containsPoint(-1.0f, 5.0f));
    // no 64-bit integer holds these: outside
    EXPECT_FALSE(GRect(0, 0, 10, 10).containsPoint(std::numeric_limits<double>::quiet_NaN(), 1.0));
    // Converting a floating value that is out of range to an integer is undefined in C++, so the
    // range has to be tested before the cast.
    EXPECT_FALSE(GRect(-5, -5, 10, 10).containsPoint(1e30f, 1e30f));

    // The argument is a y value, and the bottom edge at 10 still counts.
    EXPECT_TRUE(GRect(0, 0, 10, 10).containsLineHorz(10));
    EXPECT_FALSE(GRect(0, 0, 10, 10).containsLineHorz(11));
}

TEST(GRect, RectangleTests)
{
    const GRect r(0, 0, 10, 10);
    struct Case
    {
        GRect other;
        bool contains, containsExclude, intersects, intersectsExclude;
    };
    // It matters which rectangle is asked, since r looks at the corners of the other one. The
    // large first row surrounds r and has no corner in it, while the fifth qualifies through (5,
    // 5) alone. Comparing r with an equal rectangle passes the inclusive tests but not the
    // exclusive ones, because the corners lie on the edges.
    const Case cases[] = {
        {GRect(-5, -5, 30, 30), false, false, false, false}, // only corners are tried
        {GRect(10, 10, 5, 5), false, false, true, false},    // a shared corner
        {GRect(2, 2, 3, 3), true, true, true, true},         {GRect(0, 0, 10, 10), true, false, true, false},
        {GRect(5, -5, 10, 10), false, false, true, true}, // its bottom-left corner
        {GRect(20, 20, 1, 1), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.toString().toStdString());
        EXPECT_EQ(r.containsRect(c.other), c.contains);
        EXPECT_EQ(r.containsRectExclude(c.other), c.containsExclude);
        EXPECT_EQ(r.intersects(c.other), c.intersects);
        EXPECT_EQ(r.intersectsExclude(c.other), c.intersectsExclude);
    }
}

TEST(GRect, DerivedRectangles)
{
    // The left edge is the larger start, 20, and the right edge the smaller end, 10, so the width
    // is -10. A negative size is how a missing overlap shows.
    EXPECT_EQ(GRect::getIntersectedRect(GRect(0, 0, 10, 10), GRect(20, 0, 5, 5)), GRect(20, 0, -10, 5));
    GRect out;
    GRect::getIntersectedRect(out, GRect(0, 0, 10, 10), GRect(5, 5, 10, 10));
    EXPECT_EQ(out, GRect(5, 5, 5, 5));

    // A rectangle with a negative size is ignored and the other returned; when both are negative
    // the second comes back. Size zero still counts as a place, so the last union stretches from
    // (0, 0) to (6, 6).
    EXPECT_EQ(GRect::getUnionRect(GRect(0, 0, -1, 5), GRect(3, 4, 5, 6)), GRect(3, 4, 5, 6));
    EXPECT_EQ(GRect::getUnionRect(GRect(0, 0, -1, 5), GRect(3, 4, -5, 6)), GRect(3, 4, -5, 6));
    EXPECT_EQ(GRect::getUnionRect(GRect(3, 4, 5, 6), GRect(0, 0, 1, -5)), GRect(3, 4, 5, 6));
    EXPECT_EQ(GRect::getUnionRect(GRect(0, 0, 0, 0), GRect(5, 5, 1, 1)), GRect(0, 0, 6, 6));

    GRect right(10, 0, 5, 5);
    // The new right edge 4 lies left of x = 10, so the rectangle turns over: x becomes 4 and the
    // width reaches to the old left edge, 10 - 4 = 6. Setting 12 afterwards moves just the right
    // edge.
    right.setRight(4);
    EXPECT_EQ(right, GRect(4, 0, 6, 5));
    right.setRight(12);
    EXPECT_EQ(right, GRect(4, 0, 8, 5));
    GRect bottom(0, 10, 5, 5);
    bottom.setBottom(4);
    EXPECT_EQ(bottom, GRect(0, 4, 5, 6));

    // Integer division truncates towards zero, so half of -3 is -1, not -2.
    EXPECT_EQ(GRect(0, 0, -3, 5).getMiddle().x, -1);
    EXPECT_EQ(GRect(0, 0, -3, 5).getMiddle().y, 2);
    GRect inner(100, 100, 4, 4);
    // The argument is moved and keeps its size: (10 - 4) / 2 = 3 on both axes.
    GRect(0, 0, 10, 10).setRect2Middle(inner);
    EXPECT_EQ(inner, GRect(3, 3, 4, 4));

    GRect s(0, 0, 10, 10);
    // The amount comes off each side, so the size drops by twice as much, 10 - 4 = 6. A negative
    // amount grows the rectangle again.
    s.shrink(2);
    EXPECT_EQ(s, GRect(2, 2, 6, 6));
    s.shrink(-2);
    EXPECT_EQ(s, GRect(0, 0, 10, 10));
    s += GPoint(1, 2);
    EXPECT_EQ(s, GRect(1, 2, 10, 10));
    EXPECT_EQ(s.getBottomRight().x, 11);
    EXPECT_EQ(s.getBottomRight().y, 12);
    EXPECT_TRUE(s.isNormal());
    // Normal asks for more than a positive size: a negative position fails as well, and so does a
    // width of zero.
    EXPECT_FALSE(GRect(-1, 0, 5, 5).isNormal());
    EXPECT_FALSE(GRect(0, 0, 0, 5).isNormal());
}

TEST(Simple2D, NotDefinedStates)
{
    // A point with one marked coordinate is in between: not valid, yet not reported as not
    // defined, which needs both. The dimension below behaves the same, whereas one marked field is
    // enough for the rectangle and the line.
    const GPoint half(G_NOT_DEFINED, 5);
    EXPECT_FALSE(half.isValid());
    EXPECT_FALSE(half.isNotDefined());
    EXPECT_TRUE(GPoint::getNotdefined().isNotDefined());
    GPoint p(1, 2);
    p.setNotDefined();
    EXPECT_TRUE(p.isNotDefined());

    GRect r(1, 2, 3, 4);
    r.setHeight(G_NOT_DEFINED);
    EXPECT_TRUE(r.isNotDefined());
    EXPECT_FALSE(r.isValid());
    EXPECT_TRUE(GRect::getNotdefined().isNotDefined());

    const GDimension d(G_NOT_DEFINED, 3);
    EXPECT_FALSE(d.isValid());
    EXPECT_FALSE(d.isNotDefined());

    GLine l(1, 2, 3, 4);
    EXPECT_TRUE(l.isDefined());
    l.p2.y = G_NOT_DEFINED;
    EXPECT_TRUE(l.isNotDefined());

    GThickness t(1, 2, 3, 4);
    EXPECT_TRUE(t.isDefined());
    t.setNotDefined();
    EXPECT_TRUE(t.isNotDefined());
    EXPECT_EQ(t.top, G_NOT_DEFINED);
    EXPECT_TRUE(GThickness().isZero());
    // A single number sets all four sides, and the width adds left and right, 5 + 5. With the
    // order top, left, bottom, right, the height in the next check is 1 + 3.
    EXPECT_EQ(GThickness(5).getWidth(), 10);
    EXPECT_EQ(GThickness(1, 2, 3, 4).getHeight(), 4);

    // Nearness is judged on each axis by itself, with the limit included. (3, -3) is about 4.24
    // away and still passes.
    EXPECT_TRUE(GPoint(0, 0).isInTheNearOf(GPoint(3, -3), 3));
    EXPECT_FALSE(GPoint(0, 0).isInTheNearOf(GPoint(4, 0), 3));
}

TEST(Simple2D, TextForms)
{
    // Rectangles, points and dimensions print a dot between groups of three digits, so 1.000 is
    // one thousand. Thickness prints plain digits.
    EXPECT_EQ(GRect(1000, 2, 3, 4).toString(), QString("(1.000, 2, 3, 4)"));
    EXPECT_EQ(GPoint(1024, 768).toString(), QString("(1.024, 768)"));
    EXPECT_EQ(GDimension(1234567, 0).toString(), QString("(1.234.567, 0)"));
    EXPECT_EQ(GThickness(1, 2, 3, 4).toString(), QString("(top:1, left:2, bottom:3, right:4)"));
    EXPECT_EQ(GThickness(1000, 0, 0, -1).toString(), QString("(top:1000, left:0, bottom:0, right:-1)"));
}

TEST(Simple2D, FromStringNeedsTheExactCountOfNumbers)
{
    struct Case
    {
        const char* text;
        bool defined;
        long long w, h;
    };
    // Commas, spaces and tabs separate numbers in any mix or run, also at the ends. One bad token,
    // a wrong count or a number beyond 64 bits makes the whole result not defined.
    // 9223372036854775807 is the largest value that still fits. The zeros in the rejected rows are
    // not read.
    const Case dims[] = {
        {"640, 480", true, 640, 480},
        {"640 480", true, 640, 480},
        {"640,,480", true, 640, 480},
        {" \t640\t480 ,", true, 640, 480},
        {"-3,9223372036854775807", true, -3, 9223372036854775807LL},
        {"640", false, 0, 0},
        {"1, 2, 3", false, 0, 0},
        {"", false, 0, 0},
        {"(640, 480)", false, 0, 0},
        {"640, 4x80", false, 0, 0},
        {"1.5, 2", false, 0, 0},
        {"99999999999999999999, 1", false, 0, 0},
    };
    for (const auto& c : dims) {
        const GDimension d = GDimension::fromString(c.text);
        if (c.defined) {
            EXPECT_TRUE(d.equals(GDimension(c.w, c.h))) << c.text << " -> " << d.toString().toStdString();
        } else {
            EXPECT_TRUE(d.isNotDefined()) << c.text << " -> " << d.toString().toStdString();
        }
    }

    EXPECT_EQ(GRect::fromString("1 2 3 4"), GRect(1, 2, 3, 4));
    EXPECT_TRUE(GRect::fromString("1 2 3").isNotDefined());
    // The output of toString cannot be read back, because of its brackets and the grouped 1.000.
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the call.
    EXPECT_TRUE(GRect::fromString(GRect(1000, 2, 3, 4).toString().toUtf8().constData()).isNotDefined());
    const GPoint p = GPoint::fromString("-7,8");
    EXPECT_EQ(p.x, -7);
    EXPECT_EQ(p.y, 8);
    EXPECT_TRUE(GPoint::fromString("a,b").isNotDefined());
    const GLine l = GLine::fromString("1,2,3,4");
    EXPECT_EQ(l.p2.x, 3);
    EXPECT_TRUE(GLine::fromString("1,2,3,4,5").isNotDefined());
    const GThickness t = GThickness::fromString("1 2 3 4");
    EXPECT_EQ(t.toString(), QString("(top:1, left:2, bottom:3, right:4)"));
    EXPECT_TRUE(GThickness::fromString("1 2 3 four").isNotDefined());
}

TEST(Simple2D, FromStringOfNullIsFatal)
{
    // A null pointer is treated as a programming error and ends the process with code 1, while
    // malformed text merely gives a value that is not defined.
    EXPECT_EXIT(GRect::fromString(nullptr), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(GPoint::fromString(nullptr), testing::ExitedWithCode(1), "");
}
