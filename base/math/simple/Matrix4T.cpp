/*
 * Implements the matrix class template by passing its m_e array to the shared element algorithms.
 * Methods that change the object work in place and return *this for chaining, except transpose,
 * which returns nothing. multiply, translate and their operators append the new factor on the
 * right, so with column vectors the factor added last acts first. The definitions live in a source
 * file, so the explicit instantiations at the end decide which element types can be linked.
 */
#include <orv/Matrix4T.h>

#include <orv/Matrix3.h>
#include <orv/Vector3.h>
#include <orv/XPrint.h>

#include "Matrix4Ops_p.h"

#include <cstring>
#include <type_traits>

namespace orv {

// Stops the build if the class gains another field or a virtual function, which would break
// reading its objects as plain runs of elements.
static_assert(sizeof(Matrix4) == 16 * sizeof(float) && std::is_standard_layout_v<Matrix4>,
              "Matrix4 is stored as sixteen raw elements");
static_assert(sizeof(Matrix4d) == 16 * sizeof(double) && std::is_standard_layout_v<Matrix4d>,
              "Matrix4d is stored as sixteen raw elements");

namespace ops = matrix4_ops;

template <typename T>
const Matrix4T<T> Matrix4T<T>::IDENTITY(true);
template <typename T>
const Matrix4T<T> Matrix4T<T>::ZERO(false);

template <typename T>
Matrix4T<T>::Matrix4T(const T* src, bool transposed)
{
    ops::fromArray(m_e, src, transposed);
}

template <typename T>
Matrix4T<T>::Matrix4T(T m11, T m12, T m13, T m14, T m21, T m22, T m23, T m24, T m31, T m32, T m33, T m34, T m41, T m42,
                      T m43, T m44)
{
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

// The arguments run row by row, so m14, m24 and m34 hold the translation.
template <typename T>
Matrix4T<T>& Matrix4T<T>::set(T m11, T m12, T m13, T m14, T m21, T m22, T m23, T m24, T m31, T m32, T m33, T m34, T m41,
                              T m42, T m43, T m44)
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

template <typename T>
Matrix4T<T>& Matrix4T<T>::setZero()
{
    ops::setAll(m_e, T(0));
    return *this;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::setIdentity()
{
    ops::setIdentity(m_e);
    return *this;
}

// Compares bits, not values: 0.0 and -0.0 differ, a NaN equals a NaN of the same pattern, and the
// smallest rounding difference makes two matrices unequal.
template <typename T>
bool Matrix4T<T>::operator==(const Matrix4T& m) const
{
    return std::memcmp(m_e, m.m_e, sizeof(m_e)) == 0;
}

template <typename T>
bool Matrix4T<T>::operator!=(const Matrix4T& m) const
{
    return !(*this == m);
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::multiply(const Matrix4T& b)
{
    ops::multiply(m_e, b.m_e);
    return *this;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::operator*=(const Matrix4T& b)
{
    return multiply(b);
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::translate(const Vector3& t)
{
    // The explicit T converts the components to the element type; left to deduction, pointer and
    // components would have to agree on one type.
    ops::translate<T>(m_e, t.x, t.y, t.z);
    return *this;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::operator+=(const Vector3& t)
{
    return translate(t);
}

// Touches just the three diagonal elements, so it equals appending a uniform scale as long as the
// 3×3 part is diagonal. The translation and m_e[15] stay.
template <typename T>
Matrix4T<T>& Matrix4T<T>::scale(T s)
{
    m_e[0] *= s;
    m_e[5] *= s;
    m_e[10] *= s;
    return *this;
}

template <typename T>
void Matrix4T<T>::transpose()
{
    // ops::transposed cannot work in place, hence the detour through a local copy.
    T t[16];
    ops::transposed(m_e, t);
    std::memcpy(m_e, t, sizeof(m_e));
}

// out needs room for sixteen elements and must not be this matrix's own storage. It is returned so
// that the call can serve directly as an argument.
template <typename T>
const T* Matrix4T<T>::getTransposed(T* out) const
{
    ops::transposed(m_e, out);
    return out;
}

// When the determinant is too close to zero the result is all zero; there is no other sign of
// failure, so a caller that may hold such a matrix has to test for it.
template <typename T>
Matrix4T<T> Matrix4T<T>::getInverse() const
{
    Matrix4T r(false);
    ops::inverse(m_e, r.m_e);
    return r;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::invert()
{
    // The inverse is complete in a separate object before it is assigned, as ops::inverse still
    // reads its source while it writes.
    return *this = getInverse();
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::setIdentityRotation()
{
    ops::setIdentityRotation(m_e);
    return *this;
}

// Takes the nine values as given, with no check that they form a rotation; translation and bottom
// row are kept.
template <typename T>
Matrix4T<T>& Matrix4T<T>::setRotation(T m11, T m12, T m13, T m21, T m22, T m23, T m31, T m32, T m33)
{
    ops::setRotation3(m_e, m11, m12, m13, m21, m22, m23, m31, m32, m33);
    return *this;
}

// With double elements the angle still drops to float precision before sine and cosine are taken.
// The same holds for the Y and Z variants.
template <typename T>
Matrix4T<T>& Matrix4T<T>::setRotationX(T angle)
{
    ops::setRotationX(m_e, static_cast<float>(angle));
    return *this;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::setRotationY(T angle)
{
    ops::setRotationY(m_e, static_cast<float>(angle));
    return *this;
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::setRotationZ(T angle)
{
    ops::setRotationZ(m_e, static_cast<float>(angle));
    return *this;
}

// Copies the upper-left 3×3 part narrowed to float, including whatever scale it contains.
template <typename T>
Matrix3 Matrix4T<T>::getRotation() const
{
    return Matrix3(static_cast<float>(m_e[0]), static_cast<float>(m_e[1]), static_cast<float>(m_e[2]),
                   static_cast<float>(m_e[4]), static_cast<float>(m_e[5]), static_cast<float>(m_e[6]),
                   static_cast<float>(m_e[8]), static_cast<float>(m_e[9]), static_cast<float>(m_e[10]));
}

template <typename T>
Matrix4T<T>& Matrix4T<T>::lookAt(const Vector3& eye, const Vector3& center, const Vector3& up)
{
    ops::lookAt(m_e, eye, center, up);
    return *this;
}

template <typename T>
QString Matrix4T<T>::format(T value)
{
    return ops::format(value);
}

template <typename T>
void Matrix4T<T>::print(unsigned int space) const
{
    ops::print(m_e, space);
}

template <typename T>
void Matrix4T<T>::show(unsigned int space, bool columns) const
{
    // The test knows only float and not float, which suits the two instantiations below; a further
    // element type would be logged as Matrix4d.
    ops::show(m_e, space, columns, std::is_same_v<T, float> ? "Matrix4" : "Matrix4d");
}

template <typename T>
QString Matrix4T<T>::toString(bool exact) const
{
    if (exact)
        return ops::exactText(m_e);
    QString out;
    // These rows follow each other with no separator, as [..][..][..][..], whereas the exact form
    // starts each one on a new line.
    for (int r = 0; r < 4; ++r)
        out += xprintF("[$,$,$,$]", m_e[r * 4], m_e[r * 4 + 1], m_e[r * 4 + 2], m_e[r * 4 + 3]);
    return out;
}

// Has to stay below the member definitions: an explicit instantiation emits only the members
// defined before it.
template class Matrix4T<float>;
template class Matrix4T<double>;

} // namespace orv
