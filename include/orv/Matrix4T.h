#ifndef ORV_MATRIX4T_H
#define ORV_MATRIX4T_H

#include <orv/base_export.h>

#include <QString>

#include <type_traits>

namespace orv {

class Vector3;
class Matrix3;

// 4×4 transform of float (Matrix4) or double (Matrix4d) elements, row by row; the translation
// is the fourth column. Column-major consumers (OpenGL) use getTransposed and the transposing
// constructor. Rotation angles and the lengths of lookAt are taken in single precision.
template <typename T>
class ORV_BASE_EXPORT Matrix4T
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "float or double elements");

public:
    constexpr explicit Matrix4T(bool identity = true) : m_e{}
    {
        if (identity)
            m_e[0] = m_e[5] = m_e[10] = m_e[15] = T(1);
    }
    // With transposed, element (r, c) is src[(c - 1) * 4 + (r - 1)].
    Matrix4T(const T* src, bool transposed);
    Matrix4T(T m11, T m12, T m13, T m14, T m21, T m22, T m23, T m24, T m31, T m32, T m33, T m34, T m41, T m42, T m43,
             T m44);

    static const Matrix4T IDENTITY;
    static const Matrix4T ZERO;

    Matrix4T& set(T m11, T m12, T m13, T m14, T m21, T m22, T m23, T m24, T m31, T m32, T m33, T m34, T m41, T m42,
                  T m43, T m44);
    Matrix4T& setZero();
    Matrix4T& setIdentity();

    // element by element, to the bit
    bool operator==(const Matrix4T& m) const;
    bool operator!=(const Matrix4T& m) const;

    // this := this · b
    Matrix4T& multiply(const Matrix4T& b);
    Matrix4T& operator*=(const Matrix4T& b);
    // this := this · T(t)
    Matrix4T& translate(const Vector3& t);
    Matrix4T& operator+=(const Vector3& t);
    // m11, m22 and m33 times s
    Matrix4T& scale(T s);
    void transpose();
    // The column-major array of this matrix, written into out[16].
    const T* getTransposed(T* out) const;
    // ZERO when |det| (as float) <= GMath::EPSILON.
    Matrix4T getInverse() const;
    Matrix4T& invert();

    Matrix4T& setIdentityRotation();
    Matrix4T& setRotation(T m11, T m12, T m13, T m21, T m22, T m23, T m31, T m32, T m33);
    Matrix4T& setRotationX(T angle);
    Matrix4T& setRotationY(T angle);
    Matrix4T& setRotationZ(T angle);
    // the upper-left 3×3 block, in float
    Matrix3 getRotation() const;
    // View matrix R · T(−eye), looking from eye towards center.
    Matrix4T& lookAt(const Vector3& eye, const Vector3& center, const Vector3& up);

    T operator[](int i) const { return m_e[i]; }
    const T* getElements() const { return m_e; }
    T setElement11(T v) { return m_e[0] = v; }
    T setElement12(T v) { return m_e[1] = v; }
    T setElement13(T v) { return m_e[2] = v; }
    T setElement14(T v) { return m_e[3] = v; }
    T setElement21(T v) { return m_e[4] = v; }
    T setElement22(T v) { return m_e[5] = v; }
    T setElement23(T v) { return m_e[6] = v; }
    T setElement24(T v) { return m_e[7] = v; }
    T setElement31(T v) { return m_e[8] = v; }
    T setElement32(T v) { return m_e[9] = v; }
    T setElement33(T v) { return m_e[10] = v; }
    T setElement34(T v) { return m_e[11] = v; }
    T setElement41(T v) { return m_e[12] = v; }
    T setElement42(T v) { return m_e[13] = v; }
    T setElement43(T v) { return m_e[14] = v; }
    T setElement44(T v) { return m_e[15] = v; }

    // Thirteen blanks for 0, else "%13.2f".
    static QString format(T value);
    // Element table as DEBUG lines.
    void print(unsigned int space) const;
    // Elements by columns (optional) and by rows.
    void show(unsigned int space, bool columns) const;
    // exact: every element with thirty decimals; else "[$,$,$,$]" per row
    QString toString(bool exact) const;
    // Matrix4d's text is the exact one.
    template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, double>>>
    QString toString() const
    {
        return toString(true);
    }

private:
    T m_e[16];
};

extern template class Matrix4T<float>;
extern template class Matrix4T<double>;

using Matrix4 = Matrix4T<float>;
using Matrix4d = Matrix4T<double>;

} // namespace orv

#endif
