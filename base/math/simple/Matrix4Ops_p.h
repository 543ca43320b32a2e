/*
 * Works on raw pointers to sixteen elements, so a matrix class need only pass its storage. Element
 * (row, column) lies at row * 4 + column, and vectors are columns, which puts a translation in
 * elements 3, 7 and 11. translate and lookAt build a factor and let multiply append it on the
 * right, while the axis rotations end in setRotation3. No state is kept between calls and no
 * pointer is checked; print, show and exactText only read.
 */
#ifndef ORV_MATRIX4OPS_P_H
#define ORV_MATRIX4OPS_P_H

// Row-major 4×4 algorithms shared by the float and the double matrix.

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/Vector3.h>

#include <QString>

#include <cmath>

namespace orv {
namespace matrix4_ops {

template <typename T>
void setAll(T* e, T v)
{
    for (int i = 0; i < 16; ++i)
        e[i] = v;
}

template <typename T>
void setIdentity(T* e)
{
    setAll(e, T(0));
    e[0] = e[5] = e[10] = e[15] = T(1);
}

// With transposed set, a column-major source is brought into row order: its translation in
// src[12..14] lands in e[3], e[7] and e[11]. src is still read while e is written, so the two must
// not overlap.
template <typename T>
void fromArray(T* e, const T* src, bool transposed)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            e[r * 4 + c] = transposed ? src[c * 4 + r] : src[r * 4 + c];
    }
}

// a := a · b; b may be a.
template <typename T>
void multiply(T* a, const T* b)
{
    // The product is collected apart because later sums still need the old elements of a, and of b
    // when both are the same matrix.
    T r[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r[row * 4 + col] = a[row * 4] * b[col] + a[row * 4 + 1] * b[4 + col] + a[row * 4 + 2] * b[8 + col]
                               + a[row * 4 + 3] * b[12 + col];
        }
    }
    for (int i = 0; i < 16; ++i)
        a[i] = r[i];
}

// e := e · T(t)
template <typename T>
void translate(T* e, T tx, T ty, T tz)
{
    // Only column 3 of e changes, and the offset passes through e's own 3×3 part: with row 0 = (2,
    // 0, 0, 1), tx = 3 makes e[3] = 2 * 3 + 1 = 7.
    T t[16];
    setIdentity(t);
    t[3] = tx;
    t[7] = ty;
    t[11] = tz;
    multiply(e, t);
}

// out must not be e, since elements are written before their mirror partners are read.
template <typename T>
void transposed(const T* e, T* out)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = e[r * 4 + c];
    }
}

// Inverse by the twelve 2×2 minors of the upper and lower row pairs; all zero when
// |det| (as float) is not above GMath::EPSILON.
template <typename T>
void inverse(const T* m, T* out)
{
    const T s0 = m[0] * m[5] - m[4] * m[1];
    const T s1 = m[0] * m[6] - m[4] * m[2];
    const T s2 = m[0] * m[7] - m[4] * m[3];
    const T s3 = m[1] * m[6] - m[5] * m[2];
    const T s4 = m[1] * m[7] - m[5] * m[3];
    const T s5 = m[2] * m[7] - m[6] * m[3];

    const T c0 = m[8] * m[13] - m[12] * m[9];
    const T c1 = m[8] * m[14] - m[12] * m[10];
    const T c2 = m[8] * m[15] - m[12] * m[11];
    const T c3 = m[9] * m[14] - m[13] * m[10];
    const T c4 = m[9] * m[15] - m[13] * m[11];
    const T c5 = m[10] * m[15] - m[14] * m[11];

    // Each minor of rows 0 and 1 meets the minor of rows 2 and 3 over the other two columns, as s0
    // (columns 0, 1) with c5 (columns 2, 3). For the diagonal 2, 3, 4, 1 only s0 = 6 and c5 = 4
    // are non-zero, so det = 24.
    const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The negated comparison also catches a NaN determinant, which a plain <= test would let
    // through.
    if (!(std::fabs(static_cast<float>(det)) > GMath::EPSILON)) {
        setAll(out, T(0));
        return;
    }
    const T inv = T(1) / det;

    // m is read up to the last assignment, so out must be another buffer. For the diagonal 2, 3,
    // 4, 1 this element is 3 * 4 / 24 = 0.5.
    out[0] = (m[5] * c5 - m[6] * c4 + m[7] * c3) * inv;
    out[1] = (-m[1] * c5 + m[2] * c4 - m[3] * c3) * inv;
    out[2] = (m[13] * s5 - m[14] * s4 + m[15] * s3) * inv;
    out[3] = (-m[9] * s5 + m[10] * s4 - m[11] * s3) * inv;

    out[4] = (-m[4] * c5 + m[6] * c2 - m[7] * c1) * inv;
    out[5] = (m[0] * c5 - m[2] * c2 + m[3] * c1) * inv;
    out[6] = (-m[12] * s5 + m[14] * s2 - m[15] * s1) * inv;
    out[7] = (m[8] * s5 - m[10] * s2 + m[11] * s1) * inv;

    out[8] = (m[4] * c4 - m[5] * c2 + m[7] * c0) * inv;
    out[9] = (-m[0] * c4 + m[1] * c2 - m[3] * c0) * inv;
    out[10] = (m[12] * s4 - m[13] * s2 + m[15] * s0) * inv;
    out[11] = (-m[8] * s4 + m[9] * s2 - m[11] * s0) * inv;

    out[12] = (-m[4] * c3 + m[5] * c1 - m[6] * c0) * inv;
    out[13] = (m[0] * c3 - m[1] * c1 + m[2] * c0) * inv;
    out[14] = (-m[12] * s3 + m[13] * s1 - m[14] * s0) * inv;
    out[15] = (m[8] * s3 - m[9] * s1 + m[10] * s0) * inv;
}

// Leaves elements 3, 7, 11 and the whole bottom row untouched, so a translation survives a new
// rotation.
template <typename T>
void setRotation3(T* e, T m11, T m12, T m13, T m21, T m22, T m23, T m31, T m32, T m33)
{
    e[0] = m11;
    e[1] = m12;
    e[2] = m13;
    e[4] = m21;
    e[5] = m22;
    e[6] = m23;
    e[8] = m31;
    e[9] = m32;
    e[10] = m33;
}

template <typename T>
void setIdentityRotation(T* e)
{
    setRotation3<T>(e, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    // Beyond the 3×3 part only these three are reset; the translation column and e[15] keep their
    // values.
    e[12] = e[13] = e[14] = T(0);
}

// Angles are taken in single precision for both element types.
template <typename T>
void setRotationX(T* e, float a)
{
    // A positive angle turns y towards z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
    const T c = std::cos(a), s = std::sin(a);
    setRotation3<T>(e, 1, 0, 0, 0, c, -s, 0, s, c);
}

template <typename T>
void setRotationY(T* e, float a)
{
    // Here the minus sign sits below the diagonal, so a quarter turn takes z to x: (0, 0, 1)
    // becomes (1, 0, 0).
    const T c = std::cos(a), s = std::sin(a);
    setRotation3<T>(e, c, 0, s, 0, 1, 0, -s, 0, c);
}

template <typename T>
void setRotationZ(T* e, float a)
{
    const T c = std::cos(a), s = std::sin(a);
    setRotation3<T>(e, c, -s, 0, s, c, 0, 0, 0, 1);
}

template <typename T>
struct V3
{
    T x, y, z;
    V3 cross(const V3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    // length through the single-precision root
    T length() const { return static_cast<T>(GMath::sqrt(static_cast<float>(x * x + y * y + z * z))); }
    void divideByLength()
    {
        const T len = length();
        if (len != T(0)) {
            x /= len;
            y /= len;
            z /= len;
        }
    }
};

template <typename T>
void lookAt(T* e, const Vector3& eye, const Vector3& center, const Vector3& up)
{
    // f points from center back to eye, so the view looks along its negative z axis. When eye
    // equals center, f, s and u are all zero and divideByLength leaves them so, which gives a zero
    // 3×3 part instead of NaN.
    V3<T> f{T(eye.x) - T(center.x), T(eye.y) - T(center.y), T(eye.z) - T(center.z)};
    f.divideByLength();
    const V3<T> upv{T(up.x), T(up.y), T(up.z)};
    V3<T> s = upv.cross(f);
    // Taken before s has unit length, which is harmless because only the direction of u counts
    // until both are divided below.
    V3<T> u = f.cross(s);
    s.divideByLength();
    u.divideByLength();

    setIdentity(e);
    const T r[16] = {s.x, s.y, s.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, 0, 0, 0, 1};
    multiply(e, r);
    // Appended on the right, the shift moves eye to the origin before the turn. For eye (0, 0, 5),
    // center at the origin and up (0, 1, 0) the 3×3 part is the identity and e[11] becomes -5.
    translate(e, -T(eye.x), -T(eye.y), -T(eye.z));
}

template <typename T>
QString format(T value)
{
    // Zero becomes blanks of the same width as %13.2f, so the table in print stays aligned and
    // non-zero entries stand out.
    if (value == T(0))
        return QString(13, QLatin1Char(' '));
    return QString::asprintf("%13.2f", static_cast<double>(value));
}

template <typename T>
void print(const T* e, unsigned int space)
{
    logDebug(space, "  |       1       |       2       |       3       |       4       |");
    logDebug(space, "--+---------------+---------------+---------------+---------------+");
    for (int r = 0; r < 4; ++r) {
        QString line = QString::number(r + 1) + QStringLiteral(" |");
        for (int c = 0; c < 4; ++c)
            line += QLatin1Char(' ') + format(e[r * 4 + c]) + QStringLiteral(" |");
        logDebug(space, line);
    }
}

// columns adds a listing by columns ahead of the one by rows; the rows are logged either way.
template <typename T>
void show(const T* e, unsigned int space, bool columns, const char* name)
{
    const auto text = [e](int i) { return formatFloat(static_cast<float>(e[i])); };
    if (columns) {
        logTest(space, QString::fromLatin1(name) + QStringLiteral(" - view column order"));
        for (int c = 0; c < 4; ++c)
            logDebug(space, "$, $, $, $", text(c), text(4 + c), text(8 + c), text(12 + c));
    }
    logTest(space, QString::fromLatin1(name) + QStringLiteral(" - view row order"));
    for (int r = 0; r < 4; ++r)
        logDebug(space, "$, $, $, $", text(r * 4), text(r * 4 + 1), text(r * 4 + 2), text(r * 4 + 3));
}

// Rows "\n\t[ e e e e]" with every element as " %.30lf".
template <typename T>
QString exactText(const T* e)
{
    QString out;
    for (int r = 0; r < 4; ++r) {
        out += QStringLiteral("\n\t[");
        for (int c = 0; c < 4; ++c) {
            // Comes on top of the blank in the format, so elements stand two blanks apart.
            if (c)
                out += QLatin1Char(' ');
            out += QString::asprintf(" %.30lf", static_cast<double>(e[r * 4 + c]));
        }
        out += QLatin1Char(']');
    }
    return out;
}

} // namespace matrix4_ops
} // namespace orv

#endif
