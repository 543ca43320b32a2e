/*
 * Checks that quaternions, rotation matrices and coordinate systems describe the same rotations
 * and agree on order and sign. Rotations are built from an axis and an angle, turned into matrices
 * and back, and compared with matrices built directly. Since a quaternion and its negative stand
 * for the same rotation, round trips have to settle the sign before comparing components. The
 * coordinate system tests separate the setters, which restore unit perpendicular axes, from plain
 * copies, which do not.
 */
#include "base/math/MathLogLines.h"

#include <orv/CoordinateSystem3.h>
#include <orv/GMath.h>
#include <orv/Matrix3.h>
#include <orv/Pose3.h>
#include <orv/Quaternion.h>
#include <orv/Vector3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using orv::CoordinateSystem3;
using orv::GMath;
using orv::Matrix3;
using orv::Pose3;
using orv::Quaternion;
using orv::Vector3;

namespace {

// Compares component by component in the order w, x, y, z, so q and its negative count as
// different even though they rotate alike. A failure is reported at a line in here, and the
// printed quaternion helps to tell which call it came from.
void expectQuaternion(const Quaternion& q, float w, float x, float y, float z, float tol)
{
    EXPECT_NEAR(q.getW(), w, tol) << q.toString().toStdString();
    EXPECT_NEAR(q.getX(), x, tol) << q.toString().toStdString();
    EXPECT_NEAR(q.getY(), y, tol) << q.toString().toStdString();
    EXPECT_NEAR(q.getZ(), z, tol) << q.toString().toStdString();
}

void expectMatrix(const Matrix3& a, const Matrix3& b, float tol)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << a.toString().toStdString() << " vs " << b.toString().toStdString();
}

} // namespace

TEST(Quaternion, QuarterTurnAboutZ)
{
    const Quaternion q(Vector3::UNIT_Z_POSITIVE, GMath::HALF_PI);
    // The components use half the angle: for a quarter turn, w is cos 45° and z is sin 45°, both
    // about 0.7071.
    expectQuaternion(q, 0.7071068f, 0, 0, 0.7071068f, 1e-6f);
    Matrix3 fromQ;
    fromQ.setRotation(q);
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    expectMatrix(fromQ, rz, 1e-6f);
    // No sign has to be settled here, because w is clearly positive and comes back positive.
    const Quaternion back = fromQ.getQuaternion();
    expectQuaternion(back, q.getW(), q.getX(), q.getY(), q.getZ(), 1e-6f);
    EXPECT_EQ(q.toString(), QString("[+0.707, +0.000, +0.000, +0.707]"));
    EXPECT_EQ(Quaternion::INVALID.toString(), QString("Quaternion-INVALID"));
    EXPECT_TRUE(q.isValid());
    EXPECT_TRUE(q.isNormalized());
}

TEST(Quaternion, AxisEdgeCasesAndTheirMessages)
{
    LogCapture log;
    const Quaternion zero(Vector3(0, 0, 0), 1.0f);
    // A zero axis yields the identity exactly, along with a message, so the angle of 1 is ignored.
    expectQuaternion(zero, 1, 0, 0, 0, 0.0f);
    Quaternion longAxis;
    // The axis is used as given: z is 2 times sin 90°, which is 2, and w is cos 90°, close to 0.
    // The quaternion keeps the length 2, which is why converting it to a matrix below adds the
    // third message.
    longAxis.set(Vector3(0, 0, 2), GMath::PI);
    expectQuaternion(longAxis, 0, 0, 0, 2, 1e-6f);
    EXPECT_FALSE(longAxis.isNormalized());
    Matrix3 m;
    m.setRotation(longAxis);
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, 0x4u);
    EXPECT_EQ(lines[0].text, QString("Quaternion::set: The given axis vector is a zero vector."));
    EXPECT_EQ(lines[1].level, 0x8u);
    EXPECT_EQ(
        lines[1].text,
        QString("Quaternion::set: The given axis vector with length 2.000000000000000000000000 is not normalized."));
    EXPECT_EQ(lines[2].level, 0x20u);
    EXPECT_EQ(lines[2].text, QString("Matrix3::setRotation: The quaternion with length 2.000000000000000000000000 is "
                                     "not normalized"));
}

TEST(Quaternion, MatrixToQuaternionBranches)
{
    struct Case
    {
        const char* name;
        Matrix3 m;
        Quaternion q;
    };
    // The half turns have a diagonal sum of 1 - 1 - 1 = -1 and therefore w = 0, so a conversion
    // that divides by w cannot handle them. Each one has its largest diagonal entry on a different
    // axis, which exercises the choice of x, y or z as the divisor.
    const Case cases[] = {
        {"identity", Matrix3(), Quaternion(1, 0, 0, 0)},
        {"half turn x", Matrix3(1, 0, 0, 0, -1, 0, 0, 0, -1), Quaternion(0, 1, 0, 0)},
        {"half turn y", Matrix3(-1, 0, 0, 0, 1, 0, 0, 0, -1), Quaternion(0, 0, 1, 0)},
        {"half turn z", Matrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1), Quaternion(0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectQuaternion(c.m.getQuaternion(), c.q.getW(), c.q.getX(), c.q.getY(), c.q.getZ(), 1e-6f);
    }
}

TEST(Quaternion, RandomRotationsRoundTripUpToSign)
{
    // The fixed seed repeats the same generator output on each run, so a failure can be reproduced
    // with the same build.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int i = 0; i < 1000; ++i) {
        // C++ leaves the order of these three draws open, so another compiler may test other axes.
        Vector3 axis(d(rng), d(rng), d(rng));
        // Normalizing a very short vector magnifies its rounding errors, so such axes are left out
        // and fewer than 1000 rotations may be checked.
        if (axis.getLength() < 1e-2f)
            continue;
        axis.normalize();
        // Spans -pi to pi, which includes turns close to a half turn, where w is near zero.
        const float angle = d(rng) * GMath::PI;
        const Quaternion q(axis, angle);
        Matrix3 m;
        m.setRotation(q);
        EXPECT_TRUE(m.isRotationMatrix());
        Matrix3 byAxis;
        byAxis.setRotation(axis, angle);
        expectMatrix(m, byAxis, 2e-6f);

        const Quaternion back = m.getQuaternion();
        // The product of two quaternions is a plain number here, their dot product. When it is
        // negative the matrix gave back the opposite quaternion, so the expected components are
        // flipped before the comparison.
        const float sign = back * q < 0 ? -1.0f : 1.0f;
        expectQuaternion(back, sign * q.getW(), sign * q.getX(), sign * q.getY(), sign * q.getZ(), 2e-5f);
    }
}

TEST(Quaternion, HamiltonProductOrder)
{
    const Quaternion a(Vector3::UNIT_X_POSITIVE, GMath::HALF_PI);
    const Quaternion b(Vector3::UNIT_Y_POSITIVE, GMath::HALF_PI);
    Quaternion ab = a;
    ab.multiplyBy(b);
    Quaternion ba = a;
    // Despite its name this inverts the order, not the quaternion: multiplyBy gives a times b, and
    // this gives b times a.
    ba.multiplyInverseBy(b);
    Quaternion expectedAB;
    Quaternion::multiplication(expectedAB, a, b);
    Quaternion expectedBA;
    Quaternion::multiplication(expectedBA, b, a);
    // The comparison is exact, not within a tolerance, so the member and the static form have to
    // arrive at identical floats.
    EXPECT_EQ(ab.compareMemory(expectedAB), 0);
    EXPECT_EQ(ba.compareMemory(expectedBA), 0);
    EXPECT_NE(ab.compareMemory(ba), 0);
    // (cos, sin, 0, 0) ⊗ (cos, 0, sin, 0) with cos = sin = √½
    expectQuaternion(ab, 0.5f, 0.5f, 0.5f, 0.5f, 1e-6f);
    // Each component is a product of two roots of one half, hence 0.5. Just the sign of z shows
    // which factor came first.
    expectQuaternion(ba, 0.5f, 0.5f, 0.5f, -0.5f, 1e-6f);

    Quaternion r;
    // This overload writes into r and returns a reference to it, leaving the constant a as it was.
    EXPECT_EQ(&a.multiplyBy(r, b), &r);
    EXPECT_EQ(r.compareMemory(expectedAB), 0);

    // the product of rotations is the rotation of the matrix product (column vectors)
    Matrix3 ma, mb, mab;
    ma.setRotation(a);
    mb.setRotation(b);
    mab.setRotation(ab);
    // With column vectors the right-hand factor acts first, so ma times mb turns by b and then by
    // a.
    Matrix3 prod = ma;
    prod *= mb;
    expectMatrix(prod, mab, 1e-6f);
}

TEST(CoordinateSystem3, SettersRestoreOrthonormality)
{
    struct Case
    {
        const char* name;
        Vector3 a, o, p;
        Vector3 ea, eo, ep;
    };
    // In the sheared row the ordinate (1, 1, 0) loses its part along the abscissa, (1, 0, 0), and
    // becomes (0, 1, 0). The last row shows that set keeps a left-handed system left-handed
    // instead of turning the applicate round.
    const Case cases[] = {
        {"scaled axes", Vector3(2, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 4), Vector3::UNIT_X_POSITIVE,
         Vector3::UNIT_Y_POSITIVE, Vector3::UNIT_Z_POSITIVE},
        {"sheared ordinate", Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 1), Vector3::UNIT_X_POSITIVE,
         Vector3::UNIT_Y_POSITIVE, Vector3::UNIT_Z_POSITIVE},
        {"left-handed", Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1), Vector3::UNIT_X_POSITIVE,
         Vector3::UNIT_Y_POSITIVE, Vector3::UNIT_Z_NEGATIVE},
    };
    for (const auto& c : cases) {
        CoordinateSystem3 cs;
        cs.set(c.a, c.o, c.p);
        EXPECT_TRUE(cs.getAbscissa().isNearly(c.ea, 1e-6f)) << c.name << cs.toString().toStdString();
        EXPECT_TRUE(cs.getOrdinate().isNearly(c.eo, 1e-6f)) << c.name << cs.toString().toStdString();
        EXPECT_TRUE(cs.getApplicate().isNearly(c.ep, 1e-6f)) << c.name << cs.toString().toStdString();
    }

    CoordinateSystem3 rh;
    // The third axis is computed as the cross product of the first two: (0, 1, 0) × (1, 0, 0) =
    // (0, 0, -1). Swapping the arguments would flip it.
    rh.setAfterRightHandRule(Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(rh.getApplicate(), Vector3(0, 0, -1));

    CoordinateSystem3 turned;
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    turned.setRotation(rz);
    // For column vectors a quarter turn about z has the first row (0, -1, 0) and the first column
    // (0, 1, 0). The abscissa is the row, so the axes are not the columns of the matrix.
    EXPECT_TRUE(turned.getAbscissa().isNearly(Vector3(0, -1, 0), 1e-6f));

    // plain copies keep whatever the source held
    CoordinateSystem3 raw;
    // Assigning the field directly bypasses the setters, so the axis keeps its length of 5.
    raw.abscissa = Vector3(5, 0, 0);
    CoordinateSystem3 copy;
    copy._assign(raw);
    EXPECT_EQ(copy.getAbscissa(), Vector3(5, 0, 0));
}

TEST(CoordinateSystem3, ParallelAxesReportTheApplicate)
{
    LogCapture log;
    CoordinateSystem3 cs;
    // The cross product of parallel axes is zero and cannot be brought to unit length. The call
    // logs that and leaves a zero applicate, so the system is not usable until other axes are set.
    cs.setAfterRightHandRule(Vector3(1, 0, 0), Vector3(2, 0, 0));
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 0x4u);
    EXPECT_EQ(lines[0].text, QString("CoordinateSystem3::orthonormalizeAfterRightHandRule: The calling vector with "
                                     "length 0.000000 is not normalized."));
    EXPECT_TRUE(cs.getApplicate().isZero());
}

TEST(Pose3, TextForm)
{
    EXPECT_EQ(Pose3().toString(), QString("posMemory:[+0.000, +0.000, +0.000], orn:abscissa:[+1.000, +0.000, +0.000], "
                                          "ordinate:[+0.000, +1.000, +0.000], applicate:[+0.000, +0.000, +1.000]"));
    const Pose3 p(Vector3(1, 2, 3), CoordinateSystem3());
    Pose3 q;
    q.set(p);
    EXPECT_EQ(q.position, Vector3(1, 2, 3));
}
