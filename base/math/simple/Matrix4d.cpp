/*
 * Implements a 4×4 matrix of doubles by handing its m_e array to the shared row-major algorithms.
 * Products are formed in double, but angles, the root used by lookAt and the result of getRotation
 * go through float. Translations and products are appended on the right, so their order matters:
 * translating and then multiplying gives another matrix than the reverse. Apart from transpose,
 * the methods that change the object return *this for chaining.
 */
#include <orv/Matrix4d.h>

#include <orv/Matrix3.h>
#include <orv/Vector3.h>
#include <orv/XPrint.h>

#include "Matrix4Ops_p.h"

#include <cstring>
#include <type_traits>

namespace orv {

// Guards the layout that lets an object be read as sixteen consecutive doubles.
static_assert(sizeof(Matrix4d) == 16 * sizeof(double) && std::is_standard_layout_v<Matrix4d>,
              "Matrix4d is stored as sixteen raw elements");

namespace ops = matrix4_ops;

const Matrix4d Matrix4d::IDENTITY(true);
const Matrix4d Matrix4d::ZERO(false);

// Both branches write all sixteen elements, so no element is left uninitialised; false gives the
// zero matrix, not an empty state.
Matrix4d::Matrix4d(bool identity)
{
    if (identity)
        ops::setIdentity(m_e);
    else
        ops::setAll(m_e, double(0));
}

Matrix4d::Matrix4d(const double* src, bool transposed)
{
    ops::fromArray(m_e, src, transposed);
}

Matrix4d::Matrix4d(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24, double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44)
{
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

Matrix4d& Matrix4d::set(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24, double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44)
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

Matrix4d& Matrix4d::setZero()
{
    ops::setAll(m_e, double(0));
    return *this;
}

Matrix4d& Matrix4d::setIdentity()
{
    ops::setIdentity(m_e);
    return *this;
}

// Sets this to this · b. Passing the matrix itself is allowed and squares it, because the product
// is built in a buffer first.
Matrix4d& Matrix4d::multiply(const Matrix4d& b)
{
    ops::multiply(m_e, b.m_e);
    return *this;
}

Matrix4d& Matrix4d::operator*=(const Matrix4d& b)
{
    return multiply(b);
}

// On an identity matrix, t = (1, 2, 3) ends up in m_e[3], m_e[7] and m_e[11]; otherwise it is
// first transformed by the existing 3×3 part.
Matrix4d& Matrix4d::translate(const Vector3& t)
{
    ops::translate<double>(m_e, t.x, t.y, t.z);
    return *this;
}

Matrix4d& Matrix4d::operator+=(const Vector3& t)
{
    return translate(t);
}

// Multiplies the diagonal of the 3×3 part and nothing else: two calls with 2 on an identity give
// 4, 4, 4 there, and m_e[15] stays 1.
Matrix4d& Matrix4d::scale(double s)
{
    m_e[0] *= s;
    m_e[5] *= s;
    m_e[10] *= s;
    return *this;
}

void Matrix4d::transpose()
{
    double t[16];
    ops::transposed(m_e, t);
    std::memcpy(m_e, t, sizeof(m_e));
}

// The caller provides sixteen doubles outside this object. The result is this matrix in
// column-major order, with the translation in out[12..14].
const double* Matrix4d::getTransposed(double* out) const
{
    ops::transposed(m_e, out);
    return out;
}

// Returns the zero matrix when the determinant, narrowed to float, does not exceed GMath::EPSILON
// in magnitude. For a pure uniform scale s the determinant is s cubed, so 0.1 already gives 0.001.
Matrix4d Matrix4d::getInverse() const
{
    Matrix4d r(false);
    ops::inverse(m_e, r.m_e);
    return r;
}

Matrix4d& Matrix4d::invert()
{
    // Going through a temporary keeps the source intact until the last element of the inverse is
    // computed.
    return *this = getInverse();
}

Matrix4d& Matrix4d::setIdentityRotation()
{
    ops::setIdentityRotation(m_e);
    return *this;
}

// Elements 3, 7, 11 and 12 to 15 keep their values, so on a fresh matrix call setIdentity first if
// those matter.
Matrix4d& Matrix4d::setRotation(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32, double m33)
{
    ops::setRotation3(m_e, m11, m12, m13, m21, m22, m23, m31, m32, m33);
    return *this;
}

Matrix4d& Matrix4d::setRotationX(double angle)
{
    ops::setRotationX(m_e, static_cast<float>(angle));
    return *this;
}

Matrix4d& Matrix4d::setRotationY(double angle)
{
    ops::setRotationY(m_e, static_cast<float>(angle));
    return *this;
}

Matrix4d& Matrix4d::setRotationZ(double angle)
{
    ops::setRotationZ(m_e, static_cast<float>(angle));
    return *this;
}

Matrix3 Matrix4d::getRotation() const
{
    return Matrix3(static_cast<float>(m_e[0]), static_cast<float>(m_e[1]), static_cast<float>(m_e[2]), static_cast<float>(m_e[4]), static_cast<float>(m_e[5]), static_cast<float>(m_e[6]), static_cast<float>(m_e[8]), static_cast<float>(m_e[9]), static_cast<float>(m_e[10]));
}

// Replaces the whole matrix; nothing of its former contents enters the view.
Matrix4d& Matrix4d::lookAt(const Vector3& eye, const Vector3& center, const Vector3& up)
{
    ops::lookAt(m_e, eye, center, up);
    return *this;
}

QString Matrix4d::format(double value)
{
    return ops::format(value);
}

void Matrix4d::print(unsigned int space) const
{
    ops::print(m_e, space);
}

void Matrix4d::show(unsigned int space, bool columns) const
{
    ops::show(m_e, space, columns, "Matrix4d");
}

QString Matrix4d::toString() const
{
    return ops::exactText(m_e);
}

} // namespace orv
