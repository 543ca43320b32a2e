/*
 * Checks the orv vector types with two, three and four components: their arithmetic, their marker
 * values, their text form and the log lines of getAngle. Many expected values are exact, so inputs
 * are chosen that floats hold without rounding; where rounding can show, a tolerance or
 * EXPECT_FLOAT_EQ is used. The tests that pass vectors of other than unit length to getAngle
 * create a LogCapture first and fetch the lines through mathLines afterwards.
 * GMath::CHECK_NORMALIZING is shared by the whole process, so the test that clears it has to set
 * it again.
 */
#include "base/math/MathLogLines.h"

#include <orv/GMath.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/Vector4.h>
#include <orv/Vector4d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using orv::GMath;
using orv::Vector2;
using orv::Vector3;
using orv::Vector4;
using orv::Vector4d;

TEST(Vector2, LengthNormalizeAndDivision)
{
    const Vector2 v(3.0f, 4.0f);
    // Operator ~ gives the length: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(~v, 5.0f);
    Vector2 n = v;
    n.normalize();
    EXPECT_TRUE(n.isNearly(Vector2(0.6f, 0.8f), 1e-6f));
    EXPECT_TRUE(n.isNormalized());

    // too short to normalise: left exactly as it was
    Vector2 tiny(1e-8f, 0.0f);
    // Operator ! works on the vector in place, so its result can be ignored here.
    !tiny;
    EXPECT_EQ(tiny, Vector2(1e-8f, 0.0f));

    // Division by zero gives the INVALID marker instead of infinite components, and toString
    // spells the marker out.
    EXPECT_EQ(v / 0.0f, Vector2::INVALID);
    EXPECT_EQ((v / 0.0f).toString(), QString("Vector2-INVALID"));
    EXPECT_EQ(v / 2.0f, Vector2(1.5f, 2.0f));
    Vector2 s = v;
    // The direction is kept: the length goes from 5 to 10, so both components double.
    s.setLength(10.0f);
    EXPECT_TRUE(s.isNearly(Vector2(6.0f, 8.0f), 1e-5f));
    Vector2 zero;
    zero.setLength(1.0f);
    // A vector of length zero has no direction to stretch, and the result is not finite. Callers
    // have to rule out zero length beforehand.
    EXPECT_FALSE(std::isfinite(zero.x));
}

TEST(Vector2, MarkersAreTestedBitwise)
{
    struct Case
    {
        Vector2 v;
        bool valid;
        bool defined;
    };
    // A marker counts only when both components carry it, so (MAX_FLOAT, 0) is an ordinary vector.
    // The two markers are independent: INVALID is still defined, and the not-defined marker is
    // still valid.
    const Case cases[] = {
        {Vector2(0.0f, 0.0f), true, true},
        {Vector2::INVALID, false, true},
        {Vector2(GMath::MAX_FLOAT, 0.0f), true, true},
        {Vector2(GMath::MIN_FLOAT, GMath::MIN_FLOAT), true, false},
        {Vector2(GMath::MIN_FLOAT, 0.0f), true, true},
        // close to the marker is not the marker
        {Vector2(GMath::MAX_FLOAT, std::nextafter(GMath::MAX_FLOAT, 0.0f)), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.isValid(), c.valid) << c.v.toString().toStdString();
        EXPECT_EQ(c.v.isDefined(), c.defined) << c.v.toString().toStdString();
        EXPECT_EQ(c.v.isNotDefined(), !c.defined) << c.v.toString().toStdString();
    }
    Vector2 n(1.0f, 2.0f);
    n.setNotDefined();
    EXPECT_TRUE(n.isNotDefined());
    EXPECT_FALSE(n.isDefined());
    EXPECT_EQ(n.x, GMath::MIN_FLOAT);
}

TEST(Vector2, AngleClampsAndReportsVectorsThatAreNotUnit)
{
    struct Case
    {
        Vector2 a;
        Vector2 b;
        float angle;
        // Number of log lines the call must cause, one for each of the two vectors that is not of
        // unit length.
        int errors;
    };
    // The dot product is clamped to -1..1 before the angle is taken: (2,0) with (1,0) gives 2,
    // clamped to 1, angle 0; (1,0) with (-3,0) gives -3, clamped to -1, angle PI. Two zero vectors
    // give 0, hence HALF_PI, and both are reported.
    const Case cases[] = {
        {Vector2(1, 0), Vector2(-1, 0), GMath::PI, 0},     {Vector2(1, 0), Vector2(1, 0), 0.0f, 0},
        {Vector2(1, 0), Vector2(0, 1), GMath::HALF_PI, 0}, {Vector2(2, 0), Vector2(1, 0), 0.0f, 1},
        {Vector2(1, 0), Vector2(-3, 0), GMath::PI, 1},     {Vector2(0, 0), Vector2(0, 0), GMath::HALF_PI, 2},
    };
    LogCapture log;
    int expectedErrors = 0;
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.a.getAngle(c.b), c.angle) << c.a.toString().toStdString() << c.b.toString().toStdString();
        expectedErrors += c.errors;
    }
    // With the check off the angle is still clamped, from 6 to 1, but nothing is logged. That is
    // why this call adds nothing to expectedErrors, which stays at 1 + 1 + 2 = 4.
    GMath::CHECK_NORMALIZING = false;
    EXPECT_FLOAT_EQ(Vector2(2, 0).getAngle(Vector2(3, 0)), 0.0f);
    GMath::CHECK_NORMALIZING = true;
    const auto lines = mathLines(log);
    int errors = 0;
    for (const auto& l : lines)
        errors += l.level == 0x4u ? 1 : 0;
    EXPECT_EQ(errors, expectedErrors);
    // The total must match as well, so no line of another level can go unnoticed.
    EXPECT_EQ(lines.size(), static_cast<size_t>(expectedErrors));
    EXPECT_NE(log.find(lines, "Vector2::getAngle: The calling vector with length 2.000000 is not normalized."),
              nullptr);
    EXPECT_NE(log.find(lines, "Vector2::getAngle: The passed vector with length 3.000000 is not normalized."), nullptr);
}

TEST(Vector2, ComparisonsAndProducts)
{
    const Vector2 a(1.0f, 0.0f);
    const Vector2 b(0.0f, 1.0f);
    // Operator % is the cross product. Two flat vectors give a Vector3 along z, and swapping the
    // operands flips its sign.
    EXPECT_EQ(a % b, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(b % a, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(a * b, 0.0f);

    // tolerance bound included
    EXPECT_TRUE(Vector2(0, 0).isNearly(Vector2(0.5f, -0.5f), 0.5f));
    // The tolerance holds for each component on its own: the pair above lies about 0.707 apart and
    // still passes with 0.5.
    EXPECT_FALSE(Vector2(0, 0).isNearly(Vector2(0.5f, 0.0f), 0.25f));
    EXPECT_TRUE(Vector2(1, 1).isEqual(Vector2(1, 1 + GMath::EPSILON)));
    // distance strictly less
    EXPECT_FALSE(Vector2(0, 0).isInTheNearOf(Vector2(3, 4), 5.0f));
    EXPECT_TRUE(Vector2(0, 0).isInTheNearOf(Vector2(3, 4), 5.01f));
    // not a strict ordering
    EXPECT_TRUE(Vector2(0, 1).isSmaller_within_RBTree(Vector2(1, 0), 0.0f));
    // One smaller component is enough: x in the line above, y in this one. So both orders of the
    // same pair answer true.
    EXPECT_TRUE(Vector2(1, 0).isSmaller_within_RBTree(Vector2(0, 1), 0.0f));
    // A difference of 0.1 stays within the tolerance of 0.2 and does not count as smaller.
    EXPECT_FALSE(Vector2(0, 0).isSmaller_within_RBTree(Vector2(0.1f, 0.1f), 0.2f));

    // bitwise equality tells -0 from 0
    EXPECT_NE(Vector2(0.0f, 0.0f), Vector2(-0.0f, 0.0f));

    Vector2 c(1, 2);
    // The add methods change the vector itself and can be chained: 1 + 2 = 3 and 2 - 1 = 1.
    c.addX(2).addY(-1);
    EXPECT_EQ(c, Vector2(3, 1));
    EXPECT_EQ(c[0], 3.0f);
    EXPECT_EQ(c[1], 1.0f);
    const float raw[2] = {7, 8};
    EXPECT_EQ(Vector2(raw), Vector2(7, 8));
    EXPECT_EQ(Vector2(&c), c);
}

TEST(Vector3, EdgeCases)
{
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v / 0.0f, Vector3::INVALID);
    EXPECT_EQ((v / 0.0f).toString(false), QString("Vector3-INVALID"));
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(Vector3::UNIT_X_POSITIVE % Vector3::UNIT_Y_POSITIVE, Vector3::UNIT_Z_POSITIVE);
    EXPECT_EQ(Vector3(1.0f, -0.5f, 0.0f).toString(false), QString("[+1.000, -0.500, +0.000]"));
    EXPECT_FALSE(Vector3::INVALID.isValid());
    // Two of three components at MAX_FLOAT do not make the marker; all three are needed.
    EXPECT_TRUE(Vector3(GMath::MAX_FLOAT, GMath::MAX_FLOAT, 0).isValid());

    Vector3 tiny(0.0f, 1e-8f, 0.0f);
    tiny.normalize();
    EXPECT_EQ(tiny, Vector3(0.0f, 1e-8f, 0.0f));
    EXPECT_TRUE(Vector3(0, 0, 0).isZero());
    // isZero has no tolerance: even -1e-30 is not zero.
    EXPECT_FALSE(Vector3(0, 0, -1e-30f).isZero());
}

TEST(Vector3, ElementAccessAndInPlaceForms)
{
    Vector3 v(1, 2, 3);
    v[0] = 4;
    v[2] += 1;
    EXPECT_EQ(v, Vector3(4, 2, 4));
    EXPECT_EQ(v[1], 2.0f);
    // Prefix -- negates in place, while unary minus returns a negated copy. The cross product
    // below therefore still starts from (-4, -2, -4).
    --v;
    EXPECT_EQ(v, Vector3(-4, -2, -4));
    EXPECT_EQ(-v, Vector3(4, 2, 4));
    v.cross(Vector3::UNIT_X_POSITIVE);
    // cross() has overwritten v with the product, so the expected value is built from the old
    // components written out.
    EXPECT_EQ(v, Vector3(-4, -2, -4) % Vector3::UNIT_X_POSITIVE);
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    // The fourth component is dropped, not divided by.
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    const float raw[3] = {5, 6, 7};
    v = raw;
    EXPECT_EQ(v, Vector3(5, 6, 7));
    EXPECT_EQ(Vector3(1, 2, 3).average(Vector3(3, 4, 5)), Vector3(2, 3, 4));
    EXPECT_EQ(Vector3::interpolateLinear(0.5f, Vector3(0, 0, 0), Vector3(2, 4, 6)), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(Vector3::UNIT_X_POSITIVE.getScalarTripleProduct(Vector3::UNIT_Y_POSITIVE, Vector3::UNIT_Z_POSITIVE),
                    1.0f);
    EXPECT_TRUE(Vector3(0, 1, 2).isSmaller_within_RBTree(Vector3(0, 1, 3), 0.5f));
    // Here z differs by 0.4, inside the tolerance of 0.5; in the line above it differs by 1.
    EXPECT_FALSE(Vector3(0, 1, 2).isSmaller_within_RBTree(Vector3(0, 1, 2.4f), 0.5f));
}

TEST(Vector3, AngleLogsBothVectors)
{
    LogCapture log;
    // The dot product is 0 whatever the lengths are, so the angle is right even though both
    // vectors get reported.
    EXPECT_FLOAT_EQ(Vector3(2, 0, 0).getAngle(Vector3(0, 0, 3)), GMath::HALF_PI);
    const auto lines = mathLines(log);
    EXPECT_NE(log.find(lines, "Vector3::getAngle: The calling vector with length 2.000000 is not normalized."),
              nullptr);
    EXPECT_NE(log.find(lines, "Vector3::getAngle: The passed vector with length 3.000000 is not normalized."), nullptr);
}

TEST(Vector3, RandomCrossProductsArePerpendicularAndNormalsAreUnit)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    for (int i = 0; i < 500; ++i) {
        const Vector3 a(d(rng), d(rng), d(rng));
        const Vector3 b(d(rng), d(rng), d(rng));
        const Vector3 c = a % b;
        // Rounding errors grow with the size of the inputs. Dividing c * a by the lengths of a, b
        // and a again makes one tolerance fit all pairs, and the added 1e-6 keeps the divisor
        // above zero.
        const float scale = ~a * ~b;
        EXPECT_NEAR(c * a / (scale * ~a + 1e-6f), 0.0f, 1e-5f);
        EXPECT_NEAR(c * b / (scale * ~b + 1e-6f), 0.0f, 1e-5f);
        // Very short vectors are left out, because normalising may leave them as they are.
        if (~a > 1e-3f) {
            EXPECT_TRUE(a.getNormal().isNormalized()) << a.toString(false).toStdString();
        }
    }
}

TEST(Vector4, NdcTextAndMarkers)
{
    Vector4 v(2, 4, 6, 2);
    // Divides by the fourth component: (2, 4, 6, 2) becomes (1, 2, 3, 1).
    v.computeNDC();
    EXPECT_EQ(v.compareMemory(Vector4(1, 2, 3, 1)), 0);
    EXPECT_EQ(v.toString(), QString("[+1.000, +2.000, +3.000, +1.000]"));
    EXPECT_EQ(Vector4::INVALID.toString(), QString("Vector4-INVALID"));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4).getTuple()[3], 4.0f);
    EXPECT_EQ(Vector4(Vector2(1, 2), 3, 4)[2], 3.0f);

    Vector4d d(2, 4, 6, 2);
    d.computeNDC();
    EXPECT_EQ(d.compareMemory(Vector4d(1, 2, 3, 1)), 0);
    EXPECT_EQ(d.toString(), QString("[+1.000, +2.000, +3.000, +1.000]"));
    EXPECT_EQ(Vector4d::INVALID.toString(), QString("Vector4d-INVALID"));
    // the float marker widened, not the largest double
    EXPECT_EQ(Vector4d::INVALID.x, 3.4028234663852886e38);
    // A double beyond the float range is an ordinary value, not a marker.
    EXPECT_TRUE(Vector4d(1e300, 0, 0, 0).isValid());
    EXPECT_EQ(Vector4d(Vector3(1, 2, 3), 4).getW(), 4.0);
}
