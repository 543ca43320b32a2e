/*
 * Stores a 3×3 float matrix row by row and builds rotations from angles, an axis, three row
 * vectors or a quaternion. The rotation setters replace the whole content rather than multiply
 * onto it; operator*= combines rotations. Setting from a unit quaternion and reading back with
 * getQuaternion returns the same rotation, though possibly with the opposite sign. Length checks
 * depend on GMath::CHECK_NORMALIZING and just log; the calculation goes on with the values as
 * given.
 */
#include <orv/Matrix3.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Quaternion.h>
#include <orv/StringTools.h>
#include <orv/Vector3.h>
#include <orv/XPrint.h>

#include <cmath>
#include <type_traits>

namespace orv {

static_assert(sizeof(Matrix3) == 9 * sizeof(float) && std::is_standard_layout_v<Matrix3>,
              "Matrix3 is stored as nine raw floats");

Matrix3::Matrix3()
{
    setIdentity();
}

Matrix3::Matrix3(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33)
{
    set(m11, m12, m13, m21, m22, m23, m31, m32, m33);
}

Matrix3& Matrix3::set(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33)
{
    m_e[0] = m11;
    m_e[1] = m12;
    m_e[2] = m13;
    m_e[3] = m21;
    m_e[4] = m22;
    m_e[5] = m23;
    m_e[6] = m31;
    m_e[7] = m32;
    m_e[8] = m33;
    return *this;
}

Matrix3& Matrix3::setZero()
{
    return set(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

Matrix3& Matrix3::setIdentity()
{
    return set(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

Matrix3& Matrix3::operator*=(const Matrix3& b)
{
    // this := this · b. The buffer is needed because later products still read the old elements,
    // and b may be this very matrix.
    float r[9];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r[row * 3 + col] =
                m_e[row * 3] * b.m_e[col] + m_e[row * 3 + 1] * b.m_e[3 + col] + m_e[row * 3 + 2] * b.m_e[6 + col];
        }
    }
    for (int i = 0; i < 9; ++i)
        m_e[i] = r[i];
    return *this;
}

float Matrix3::getDeterminant() const
{
    const float* m = m_e;
    return m[1] * m[5] * m[6] + m[0] * m[4] * m[8] + m[2] * m[3] * m[7] - m[0] * m[5] * m[7] - m[3] * m[1] * m[8]
           - m[2] * m[4] * m[6];
}

const Vector3& Matrix3::getRow1(Vector3& out) const
{
    return out.set(m_e[0], m_e[1], m_e[2]);
}

const Vector3& Matrix3::getRow2(Vector3& out) const
{
    return out.set(m_e[3], m_e[4], m_e[5]);
}

const Vector3& Matrix3::getRow3(Vector3& out) const
{
    return out.set(m_e[6], m_e[7], m_e[8]);
}

Matrix3& Matrix3::setRotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return set(1, 0, 0, 0, c, -s, 0, s, c);
}

Matrix3& Matrix3::setRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return set(c, 0, s, 0, 1, 0, -s, 0, c);
}

Matrix3& Matrix3::setRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return set(c, -s, 0, s, c, 0, 0, 0, 1);
}

Matrix3& Matrix3::setRotation(const Vector3& axis, float angle)
{
    if (GMath::CHECK_NORMALIZING && !axis.isNormalized())
        logWarning("Matrix3::setRotation: The axis vector with length $ is not normalized", axis.getLength());
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    // Rodrigues' formula with t = 1 - cos; the axis must have unit length for a pure rotation.
    // About (0, 0, 1) by π/2, c = 0, s = 1 and t = 1 give [0 -1 0] [1 0 0] [0 0 1], the same as
    // setRotationZ.
    return set(x * x * t + c, x * y * t - z * s, x * z * t + y * s, y * x * t + z * s, y * y * t + c, y * z * t - x * s,
               z * x * t - y * s, z * y * t + x * s, z * z * t + c);
}

Matrix3& Matrix3::setRotation(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The vectors become rows, so for orthonormal input the matrix maps column vector a to (1, 0,
    // 0), b to (0, 1, 0) and c to (0, 0, 1).
    return set(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
}

Matrix3& Matrix3::setRotation(const Quaternion& q)
{
    if (GMath::CHECK_NORMALIZING && !q.isNormalized()) {
        logDebug(QString::asprintf("Matrix3::setRotation: The quaternion with length %26.24f is not normalized",
                                   double(q.getLength())));
    }
    const float w = q.getW(), x = q.getX(), y = q.getY(), z = q.getZ();
    // The shortened diagonal terms rely on unit length. Components enter as products of two, so q
    // and -q give the same matrix.
    return set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y), 2.0f * (x * y + w * z),
               1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x), 2.0f * (x * z - w * y), 2.0f * (y * z + w * x),
               1.0f - 2.0f * (x * x + y * y));
}

Quaternion Matrix3::getQuaternion() const
{
    const float m11 = m_e[0], m12 = m_e[1], m13 = m_e[2];
    const float m21 = m_e[3], m22 = m_e[4], m23 = m_e[5];
    const float m31 = m_e[6], m32 = m_e[7], m33 = m_e[8];
    const float trace = m11 + m22 + m33;
    float w, x, y, z;
    // The branches pick a component far enough from 0 to divide by: for a rotation matrix the
    // root's argument is at least 1, apart from rounding. Here s = 2w, and m32 - m23 = 4wx times f
    // = 1 / (4w) yields x. The identity has trace 3, so s = 2 and w = 1.
    if (trace >= 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        w = 0.5f * s;
        const float f = 0.5f / s;
        x = (m32 - m23) * f;
        y = (m13 - m31) * f;
        z = (m21 - m12) * f;
    } else if (m11 > m22 && m11 > m33) {
        // A half turn about x, diag(1, -1, -1), has trace -1 and lands here: s = 2, x = 1, the
        // rest 0. The formulas of the trace branch would divide by 0 for it.
        const float s = std::sqrt(m11 + 1.0f - m22 - m33);
        x = 0.5f * s;
        const float f = 0.5f / s;
        y = (m21 + m12) * f;
        z = (m31 + m13) * f;
        w = (m32 - m23) * f;
    } else if (m22 > m33) {
        const float s = std::sqrt(m22 + 1.0f - m11 - m33);
        y = 0.5f * s;
        const float f = 0.5f / s;
        x = (m12 + m21) * f;
        z = (m32 + m23) * f;
        w = (m13 - m31) * f;
    } else {
        // Also reached when m33 ties with the largest other diagonal element; both would serve
        // equally well as the divisor.
        const float s = std::sqrt(m33 + 1.0f - m11 - m22);
        z = 0.5f * s;
        const float f = 0.5f / s;
        x = (m31 + m13) * f;
        y = (m32 + m23) * f;
        w = (m21 - m12) * f;
    }
    return Quaternion(w, x, y, z);
}

bool Matrix3::isRotationMatrix() const
{
    const auto off = [](float v) { return std::fabs(static_cast<double>(v)); };
    Vector3 r1, r2, r3;
    getRow1(r1);
    getRow2(r2);
    getRow3(r3);
    if (off(r1 * r2) > 0.01)
        return false;
    if (off(r3 * r1) > 0.01)
        return false;
    if (off(r2 * r3) > 0.01)
        return false;
    // These are squared lengths, so a row's length may be off by about 0.005.
    if (off(r1 * r1 - 1.0f) > 0.01 || off(r2 * r2 - 1.0f) > 0.01)
        return false;
    if (off(r3 * r3 - 1.0f) > 0.01)
        return false;
    // Sorts out reflections: diag(1, 1, -1) passes the row tests but has determinant -1. NaN
    // elements slip through the comparisons above and fail here, since the determinant is then NaN
    // as well.
    return off(getDeterminant() - 1.0f) < 0.01;
}

QString Matrix3::toString() const
{
    return xprintF("[$ $ $] [$ $ $] [$ $ $]", formatFloat(m_e[0]), formatFloat(m_e[1]), formatFloat(m_e[2]),
                   formatFloat(m_e[3]), formatFloat(m_e[4]), formatFloat(m_e[5]), formatFloat(m_e[6]),
                   formatFloat(m_e[7]), formatFloat(m_e[8]));
}

} // namespace orv
