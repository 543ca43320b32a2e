#include <orv/Matrix4.h>

#include <orv/Matrix3.h>
#include <orv/Vector3.h>
#include <orv/XPrint.h>

#include "Matrix4Ops_p.h"

#include <cstring>
#include <type_traits>

namespace orv {

static_assert(sizeof(Matrix4) == 16 * sizeof(float) && std::is_standard_layout_v<Matrix4>,
              "Matrix4 is stored as sixteen raw elements");

namespace ops = matrix4_ops;

const Matrix4 Matrix4::IDENTITY(true);
const Matrix4 Matrix4::ZERO(false);

Matrix4::Matrix4(bool identity)
{
    if (identity)
        ops::setIdentity(m_e);
    else
        ops::setAll(m_e, float(0));
}

Matrix4::Matrix4(const float* src, bool transposed)
{
    ops::fromArray(m_e, src, transposed);
}

Matrix4::Matrix4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

Matrix4& Matrix4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    m_e[0] = m11;
    m_e[1] = m12;
    m_e[2] = m13;
    m_e[3] = m14;
    m_e[4] = m21;
    m_e[5] = m22;
    m_e[6] = m23;
    m_e[7] = m24;
    m_e[8] = m31;
    m_e[9] = m32;
    m_e[10] = m33;
    m_e[11] = m34;
    m_e[12] = m41;
    m_e[13] = m42;
    m_e[14] = m43;
    m_e[15] = m44;
    return *this;
}

Matrix4& Matrix4::setZero()
{
    ops::setAll(m_e, float(0));
    return *this;
}

Matrix4& Matrix4::setIdentity()
{
    ops::setIdentity(m_e);
    return *this;
}

bool Matrix4::operator==(const Matrix4& m) const
{
    return std::memcmp(m_e, m.m_e, sizeof(m_e)) == 0;
}

bool Matrix4::operator!=(const Matrix4& m) const
{
    return !(*this == m);
}

Matrix4& Matrix4::multiply(const Matrix4& b)
{
    ops::multiply(m_e, b.m_e);
    return *this;
}

Matrix4& Matrix4::operator*=(const Matrix4& b)
{
    return multiply(b);
}

Matrix4& Matrix4::translate(const Vector3& t)
{
    ops::translate<float>(m_e, t.x, t.y, t.z);
    return *this;
}

Matrix4& Matrix4::operator+=(const Vector3& t)
{
    return translate(t);
}

Matrix4& Matrix4::scale(float s)
{
    m_e[0] *= s;
    m_e[5] *= s;
    m_e[10] *= s;
    return *this;
}

void Matrix4::transpose()
{
    float t[16];
    ops::transposed(m_e, t);
    std::memcpy(m_e, t, sizeof(m_e));
}

const float* Matrix4::getTransposed(float* out) const
{
    ops::transposed(m_e, out);
    return out;
}

Matrix4 Matrix4::getInverse() const
{
    Matrix4 r(false);
    ops::inverse(m_e, r.m_e);
    return r;
}

Matrix4& Matrix4::invert()
{
    return *this = getInverse();
}

Matrix4& Matrix4::setIdentityRotation()
{
    ops::setIdentityRotation(m_e);
    return *this;
}

Matrix4& Matrix4::setRotation(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33)
{
    ops::setRotation3(m_e, m11, m12, m13, m21, m22, m23, m31, m32, m33);
    return *this;
}

Matrix4& Matrix4::setRotationX(float angle)
{
    ops::setRotationX(m_e, angle);
    return *this;
}

Matrix4& Matrix4::setRotationY(float angle)
{
    ops::setRotationY(m_e, angle);
    return *this;
}

Matrix4& Matrix4::setRotationZ(float angle)
{
    ops::setRotationZ(m_e, angle);
    return *this;
}

Matrix3 Matrix4::getRotation() const
{
    return Matrix3(static_cast<float>(m_e[0]), static_cast<float>(m_e[1]), static_cast<float>(m_e[2]), static_cast<float>(m_e[4]), static_cast<float>(m_e[5]), static_cast<float>(m_e[6]), static_cast<float>(m_e[8]), static_cast<float>(m_e[9]), static_cast<float>(m_e[10]));
}

Matrix4& Matrix4::lookAt(const Vector3& eye, const Vector3& center, const Vector3& up)
{
    ops::lookAt(m_e, eye, center, up);
    return *this;
}

QString Matrix4::format(float value)
{
    return ops::format(value);
}

void Matrix4::print(unsigned int space) const
{
    ops::print(m_e, space);
}

void Matrix4::show(unsigned int space, bool columns) const
{
    ops::show(m_e, space, columns, "Matrix4");
}

QString Matrix4::toString(bool exact) const
{
    if (exact)
        return ops::exactText(m_e);
    QString out;
    for (int r = 0; r < 4; ++r)
        out += xprintF("[$,$,$,$]", m_e[r * 4], m_e[r * 4 + 1], m_e[r * 4 + 2], m_e[r * 4 + 3]);
    return out;
}

} // namespace orv
