/*
 * Tests the matrix classes and their products with vectors, partly with random matrices against
 * algebraic laws and partly with values worked out by hand. Elements are indexed row by row, so a
 * translation sits at 3, 7 and 11 of a 4x4 matrix, and multiply puts its argument on the right.
 * Templates run the same laws for float and double with different tolerances. Plain copies are
 * compared exactly, computed results within a tolerance.
 */
#include "base/math/MathLogLines.h"

#include <orv/GMath.h>
#include <orv/Matrix2.h>
#include <orv/Matrix3.h>
#include <orv/Matrix4.h>
#include <orv/Matrix4d.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/Vector4.h>
#include <orv/Vector4d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using orv::GMath;
using orv::Matrix2;
using orv::Matrix3;
using orv::Matrix4;
using orv::Matrix4d;
using orv::Vector2;
using orv::Vector3;
using orv::Vector4;
using orv::Vector4d;

namespace {

// Uses only operator[], so it serves the float and the double matrix; the text names the law that
// failed.
template <typename M>
void expectNear(const M& a, const M& b, double tol, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << what << " element " << i;
}

// Random, well-conditioned: entries in [-1, 1] plus a dominant diagonal of random sign.
template <typename M, typename T>
M randomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<T> d(-1, 1);
    T e[16];
    for (T& v : e)
        v = d(rng);
    // The index i * 5 walks the diagonal 0, 5, 10, 15. A diagonal entry ends up with a size of at
    // least 4, while the other three in its row add up to at most 3, so the matrix is never
    // singular and the inverse stays accurate.
    for (int i = 0; i < 4; ++i)
        e[i * 5] += d(rng) < 0 ? -5 : 5;
    return M(e, false);
}

template <typename M, typename T>
void checkInverseAndTranspose(double tol)
{
    // A fixed seed, so a failure comes back with the same matrices on the next run.
    std::mt19937 rng(1234);
    for (int i = 0; i < 300; ++i) {
        const M m = randomMatrix<M, T>(rng);
        M p = m;
        p.multiply(m.getInverse());
        expectNear(p, M::IDENTITY, tol, "M·M⁻¹");
        // Now the inverse is the left factor; together with the product above this checks both
        // sides.
        M q = m.getInverse();
        q *= m;
        expectNear(q, M::IDENTITY, tol, "M⁻¹·M");
        M inv = m;
        inv.invert();
        // Inverting twice adds up the rounding of both steps, hence the wider tolerance.
        expectNear(inv.getInverse(), m, tol * 10, "(M⁻¹)⁻¹");

        // the column-major array read back with the flag is the same matrix, without it the transposed one
        T cm[16];
        m.getTransposed(cm);
        const M back(cm, true);
        const M asRows(cm, false);
        M t = m;
        t.transpose();
        // Exact comparison is right here, since transposing and reading back only move elements
        // and compute nothing.
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(back[k], m[k]);
            EXPECT_EQ(asRows[k], t[k]);
        }
        t.transpose();
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(t[k], m[k]);

        // (A·B)ᵀ = Bᵀ·Aᵀ
        const M b = randomMatrix<M, T>(rng);
        M ab = m;
        ab.multiply(b);
        ab.transpose();
        M bt = b;
        bt.transpose();
        M at = m;
        at.transpose();
        bt.multiply(at);
        expectNear(ab, bt, tol * 10, "(AB)ᵀ");
    }
}

} // namespace

TEST(Matrix4, RandomInversesAndTransposes)
{
    // Float keeps about seven digits and double about sixteen, which is why the two tolerances lie
    // so far apart.
    checkInverseAndTranspose<Matrix4, float>(2e-5);
}

TEST(Matrix4d, RandomInversesAndTransposes)
{
    checkInverseAndTranspose<Matrix4d, double>(1e-12);
}

TEST(Matrix4, ConstructionAndConstants)
{
    EXPECT_EQ(Matrix4(true), Matrix4::IDENTITY);
    EXPECT_EQ(Matrix4(false), Matrix4::ZERO);
    EXPECT_EQ(Matrix4(), Matrix4::IDENTITY);
    Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m[4], 5.0f);
    // Element names count rows and columns from 1: row 4, column 3 is index 3 * 4 + 2 = 14. The
    // setter returns the value it stored.
    EXPECT_EQ(m.setElement43(-1.0f), -1.0f);
    EXPECT_EQ(m[14], -1.0f);
    m.setZero();
    EXPECT_EQ(m, Matrix4::ZERO);
    EXPECT_NE(Matrix4::IDENTITY, Matrix4::ZERO);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix4d::IDENTITY[i], i % 5 == 0 ? 1.0 : 0.0);
}

TEST(Matrix4, TransformEdgeCases)
{
    Matrix4 t;
    // The offsets land in the fourth column, so points are multiplied as columns on the right of
    // the matrix.
    t.translate(Vector3(1, 2, 3));
    EXPECT_EQ(t, Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));

    // on a rotation R, translate gives R·T: the fourth column becomes R·(1, 2, 3)
    Matrix4 r;
    r.setRotationZ(GMath::HALF_PI);
    // The operator does the same as translate. A quarter turn about z takes (1, 2, 3) to (-2, 1,
    // 3), and that becomes the fourth column.
    r += Vector3(1, 2, 3);
    EXPECT_NEAR(r[3], -2.0f, 1e-6f);
    EXPECT_NEAR(r[7], 1.0f, 1e-6f);
    EXPECT_NEAR(r[11], 3.0f, 1e-6f);

    Matrix4 s;
    s.scale(2.0f);
    // Scaling leaves the last diagonal element at 1, so w is not scaled along.
    EXPECT_EQ(s, Matrix4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1));

    Matrix4 keep;
    keep.setRotationX(0.3f);
    keep.translate(Vector3(1, 2, 3));
    keep.setElement41(7.0f);
    // Resets the bottom row too, so the 7 set above disappears, but keeps the translation.
    keep.setIdentityRotation();
    // The expected matrix borrows 3, 7 and 11 from the result itself, so this line says nothing
    // about them; the next one checks that the translation survived.
    EXPECT_EQ(keep, Matrix4(1, 0, 0, keep[3], 0, 1, 0, keep[7], 0, 0, 1, keep[11], 0, 0, 0, 1));
    EXPECT_NEAR(keep[3], 1.0f, 1e-6f);

    Matrix4 rot(false);
    rot.setElement14(9.0f);
    // Writes the upper left 3x3 block only: the 9 in the first row and the zeros in the last row
    // and column stay.
    rot.setRotation(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(rot, Matrix4(1, 2, 3, 9, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0));
    const Matrix3 block = rot.getRotation();
    EXPECT_EQ(block.getElement23(), 6.0f);
}

TEST(Matrix4, LookAtAndItsInverse)
{
    // Filled with other values first, to show that lookAt replaces every element and does not
    // multiply onto the old ones.
    Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(m, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1));
    // The inverse leads from the camera back to the world, so its fourth column holds the eye
    // position, here z = 5.
    EXPECT_EQ(m.getInverse()[11], 5.0f);

    Matrix4d d;
    d.lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    expectNear(d, Matrix4d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1), 0.0, "Matrix4d lookAt");

    // a point in front of the camera lands on its -z axis
    Matrix4 v;
    // The eye is 3 units from the origin and looks at it, so the origin appears at z = -3 in the
    // camera's space.
    v.lookAt(Vector3(3, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1));
    Vector4 p(0, 0, 0, 1);
    p.multiply(v);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -3.0f, 1e-6f);

    // eye on center: zero rows instead of a failure
    Matrix4 degenerate;
    degenerate.lookAt(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(0, 1, 0));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(std::isfinite(degenerate[i]));
}

TEST(Matrix4, SingularMatricesInvertToZero)
{
    // The determinant is 0.01^4 = 1e-8. The matrix could be inverted on paper, but such a small
    // determinant counts as singular and gives the zero matrix, for double as well.
    const Matrix4 small(0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.01f);
    EXPECT_EQ(small.getInverse(), Matrix4::ZERO);
    // The second row is twice the first, so the determinant is 0.
    const Matrix4 rank3(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(rank3.getInverse(), Matrix4::ZERO);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Matrix4 broken(nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // A NaN must end in the zero matrix as well and not spread into the result; NaN elements would
    // fail this comparison, as NaN equals nothing.
    EXPECT_EQ(broken.getInverse(), Matrix4::ZERO);
    const Matrix4d smallD(0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 0.01);
    expectNear(smallD.getInverse(), Matrix4d::ZERO, 0.0, "Matrix4d singular");
}

TEST(Matrix4, SelfProductReadsOldElements)
{
    Matrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix4 copy = a;
    Matrix4 expected = copy;
    expected.multiply(copy);
    // Argument and target are the same object, so the product must not read elements it has
    // already overwritten. The first element is 1*1 + 2*5 + 3*9 + 4*13 = 90.
    a.multiply(a);
    EXPECT_EQ(a, expected);
    EXPECT_EQ(a[0], 90.0f);

    Matrix3 r;
    r.setRotationZ(0.4f);
    // Two turns of 0.4 make one of 0.8, which checks the same overlap for the 3x3 matrix.
    r *= r;
    Matrix3 twice;
    twice.setRotationZ(0.8f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(r[i], twice[i], 1e-6f);
}

TEST(Matrix4, VectorProductsInBothDirections)
{
    Matrix4 t;
    t.translate(Vector3(10, 20, 30));
    Vector4 v(1, 2, 3, 1);
    // The vector is a column here, so the translation is added: (1, 2, 3) becomes (11, 22, 33).
    v.multiply(t);
    EXPECT_EQ(v.compareMemory(Vector4(11, 22, 33, 1)), 0);
    Vector4 l(1, 2, 3, 1);
    // The vector is a row here. x, y and z stay, and w collects 1*10 + 2*20 + 3*30 + 1 = 141.
    l.multiply_left(t);
    EXPECT_EQ(l.compareMemory(Vector4(1, 2, 3, 141)), 0);

    Matrix4d td;
    td.translate(Vector3(10, 20, 30));
    // The remaining cases mix float and double between vector and matrix; small whole numbers are
    // exact in both, so the comparison by bytes still holds.
    Vector4 vf(1, 2, 3, 1);
    vf.multiply(td);
    EXPECT_EQ(vf.compareMemory(Vector4(11, 22, 33, 1)), 0);
    Vector4d vd(1, 2, 3, 1);
    vd.multiply(td);
    EXPECT_EQ(vd.compareMemory(Vector4d(11, 22, 33, 1)), 0);
    Vector4d vd2(1, 2, 3, 1);
    vd2.multiply(t);
    EXPECT_EQ(vd2.compareMemory(Vector4d(11, 22, 33, 1)), 0);
    Vector4d ld(1, 2, 3, 1);
    ld.multiply_left(t);
    EXPECT_EQ(ld.compareMemory(Vector4d(1, 2, 3, 141)), 0);
}

TEST(Matrix3, RotationsAndTheirDirections)
{
    Matrix3 z;
    z.setRotationZ(GMath::HALF_PI);
    Vector3 v = Vector3::UNIT_X_POSITIVE;
    // A quarter turn takes the x axis to -y here, while the 2D rotate below takes it to +y for the
    // same angle. Code moving between the two has to keep this difference in mind.
    v.rotate(z);
    EXPECT_TRUE(v.isNearly(Vector3(0, -1, 0), 1e-6f)) << v.toString(false).toStdString();

    Vector2 w = Vector2::UNIT_X_POSITIVE;
    w.rotate(Matrix2(GMath::HALF_PI));
    EXPECT_TRUE(w.isNearly(Vector2(0, 1), 1e-6f)) << w.toString().toStdString();

    // Opened before the first axis rotation, so the single captured line also proves that a unit
    // axis logs no warning.
    LogCapture log;
    Matrix3 axis;
    axis.setRotation(Vector3::UNIT_Z_POSITIVE, 0.7f);
    Matrix3 direct;
    direct.setRotationZ(0.7f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(axis[i], direct[i], 1e-6f);
    Matrix3 longAxis;
    // An axis of length 2 is only reported with a warning; the call does not fail.
    longAxis.setRotation(Vector3(0, 0, 2), 0.7f);
    const auto lines = mathLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 0x8u);
    EXPECT_EQ(lines[0].text, QString("Matrix3::setRotation: The axis vector with length 2.000000 is not normalized"));
}

TEST(Matrix3, RotationTest)
{
    struct Case
    {
        const char* name;
        Matrix3 m;
        bool rotation;
    };
    Matrix3 rx, ry, rz, scaled, reflection;
    rx.setRotationX(1.1f);
    ry.setRotationY(-0.4f);
    rz.setRotationZ(2.9f);
    scaled.setRotationZ(0.5f);
    // The third element of this row is 0 in a turn about z, so scaling two elements makes the
    // whole row 2 percent too long.
    scaled.setElement21(scaled.getElement21() * 1.02f);
    scaled.setElement22(scaled.getElement22() * 1.02f);
    // The rows are of unit length and at right angles, but the determinant is -1. Testing lengths
    // and angles alone would let this mirror image pass.
    reflection.set(1, 0, 0, 0, 1, 0, 0, 0, -1);
    const Case cases[] = {
        {"identity", Matrix3(), true},
        {"x", rx, true},
        {"y", ry, true},
        {"z", rz, true},
        {"scaled row", scaled, false},
        {"reflection", reflection, false},
        {"zero", Matrix3(0, 0, 0, 0, 0, 0, 0, 0, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m.isRotationMatrix(), c.rotation) << c.name;

    std::mt19937 rng(99);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int i = 0; i < 200; ++i) {
        Vector3 a(d(rng), d(rng), d(rng));
        // Setting a rotation expects a unit axis, and the random vector has an arbitrary length.
        a.normalize();
        Matrix3 m;
        m.setRotation(a, d(rng) * GMath::PI);
        EXPECT_TRUE(m.isRotationMatrix());
        EXPECT_NEAR(m.getDeterminant(), 1.0f, 1e-5f);
    }
}

TEST(Matrix2, ElementsDeterminantAndText)
{
    Matrix2 m(1, 2, 3, 4);
    EXPECT_EQ(m.getElement21(), 3.0f);
    EXPECT_EQ(m.getDeterminant(), -2.0f);
    EXPECT_EQ(Matrix2().toString(), QString("[+1.00 +0.00] [+0.00 +1.00]"));
    EXPECT_EQ(m.setElement12(-0.5f), -0.5f);
    EXPECT_EQ(m.toString(), QString("[+1.00 -0.50] [+3.00 +4.00]"));
    EXPECT_EQ(Matrix3().toString(), QString("[+1.00 +0.00 +0.00] [+0.00 +1.00 +0.00] [+0.00 +0.00 +1.00]"));
    Vector3 row;
    EXPECT_EQ(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9).getRow2(row), Vector3(4, 5, 6));
    // By the first row: 1*(50-48) - 2*(40-42) + 3*(32-35) = 2 + 4 - 9 = -3. With 9 as the last
    // element it would be 0.
    EXPECT_EQ(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 10).getDeterminant(), -3.0f);
}

TEST(Matrix4, TextForms)
{
    // Cells are 13 characters wide and a zero is left blank, which makes the other elements stand
    // out in the printed table.
    EXPECT_EQ(Matrix4::format(0.0f), QString(13, ' '));
    EXPECT_EQ(Matrix4::format(1.5f), QString("         1.50"));
    EXPECT_EQ(Matrix4d::format(-12.345), QString("       -12.35"));

    EXPECT_EQ(Matrix4().toString(false), QString("[1.000000,0.000000,0.000000,0.000000]"
                                                 "[0.000000,1.000000,0.000000,0.000000]"
                                                 "[0.000000,0.000000,1.000000,0.000000]"
                                                 "[0.000000,0.000000,0.000000,1.000000]"));
    // The leading blank keeps the place of a minus sign, so columns stay aligned.
    const QString one = QString(" 1.") + QString(30, '0');
    const QString zero = QString(" 0.") + QString(30, '0');
    const QString firstRow = "\n\t[" + one + " " + zero + " " + zero + " " + zero + "]";
    EXPECT_TRUE(Matrix4().toString(true).startsWith(firstRow)) << Matrix4().toString(true).toStdString();
    EXPECT_EQ(Matrix4().toString(true), Matrix4d().toString());
    // One line break stands in front of each row and none after the last.
    EXPECT_EQ(Matrix4d().toString().count('\n'), 4);
}

TEST(Matrix4, PrintAndShowLines)
{
    LogCapture log;
    Matrix4 m;
    m.setElement14(-2.5f);
    m.print(3);
    m.show(2, true);
    Matrix4d().show(1, false);
    const auto lines = mathLines(log);
    // The table has two head lines and four rows; show with true prints two blocks, column order
    // and row order, of a title and four lines each; with false it prints the row order only.
    ASSERT_EQ(lines.size(), 6u + 10u + 5u);
    EXPECT_EQ(lines[0].text, QString("  |       1       |       2       |       3       |       4       |"));
    EXPECT_EQ(lines[1].text, QString("--+---------------+---------------+---------------+---------------+"));
    EXPECT_EQ(lines[2].text, QString("1 |          1.00 |               |               |         -2.50 |"));
    for (int i = 0; i < 6; ++i) {
        // The row label and its bar take 3 characters and each of the four cells 16: 13 for the
        // number, a blank on both sides and the bar.
        EXPECT_EQ(lines[i].text.size(), 67);
        EXPECT_EQ(lines[i].space, 3u);
        EXPECT_EQ(lines[i].level, 0x20u);
    }
    EXPECT_EQ(lines[6].text, QString("Matrix4 - view column order"));
    EXPECT_EQ(lines[6].level, 0x40u);
    EXPECT_EQ(lines[7].text, QString("+1.00, +0.00, +0.00, +0.00"));
    // In column order the fourth line holds the fourth column, so the -2.5 from row 1 opens it; in
    // row order it closes the first line.
    EXPECT_EQ(lines[10].text, QString("-2.50, +0.00, +0.00, +1.00"));
    EXPECT_EQ(lines[11].text, QString("Matrix4 - view row order"));
    EXPECT_EQ(lines[12].text, QString("+1.00, +0.00, +0.00, -2.50"));
    EXPECT_EQ(lines[12].space, 2u);
    EXPECT_EQ(lines[16].text, QString("Matrix4d - view row order"));
}
