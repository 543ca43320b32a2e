/*
 * Implements a vector of four elements as a template and instantiates it for float and double.
 * Both matrix directions run through one helper, multiplyVector4, which picks rows or columns at
 * compile time and writes the result back with set. A vector that equals INVALID byte for byte
 * counts as not valid and is printed by name.
 */
#include <orv/Vector4T.h>

#include <orv/GMath.h>
#include <orv/Matrix4T.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>

#include <cstring>
#include <type_traits>

namespace orv {

static_assert(sizeof(Vector4) == 4 * sizeof(float) && std::is_standard_layout_v<Vector4>,
              "Vector4 is stored as four raw floats");
static_assert(sizeof(Vector4d) == 4 * sizeof(double) && std::is_standard_layout_v<Vector4d>,
              "Vector4d is stored as four raw doubles");

namespace {

// v := e · v (rows) or v := vᵀ · e (columns), computed in the wider of the two element types
template <bool Rows, typename T, typename E>
void multiplyVector4(Vector4T<T>& v, const E* e)
{
    using C = std::common_type_t<T, E>;
    // Holds the components in the wider type, so a float vector times a double matrix is summed in
    // double and narrowed once per component.
    const C in[4] = {v.x, v.y, v.z, v.w};
    T out[4];
    for (int i = 0; i < 4; ++i) {
        // Elements are addressed row by row: row 1 is e[4] to e[7], column 1 is e[1], e[5], e[9]
        // and e[13].
        if constexpr (Rows)
            out[i] =
                static_cast<T>(e[i * 4] * in[0] + e[i * 4 + 1] * in[1] + e[i * 4 + 2] * in[2] + e[i * 4 + 3] * in[3]);
        else
            out[i] = static_cast<T>(in[0] * e[i] + in[1] * e[4 + i] + in[2] * e[8 + i] + in[3] * e[12 + i]);
    }
    v.set(out[0], out[1], out[2], out[3]);
}

} // namespace

// Both instantiations convert the same GMath::MAX_FLOAT, so the double marker is not a limit of
// double itself.
template <typename T>
const Vector4T<T> Vector4T<T>::INVALID{static_cast<T>(GMath::MAX_FLOAT), static_cast<T>(GMath::MAX_FLOAT),
                                       static_cast<T>(GMath::MAX_FLOAT), static_cast<T>(GMath::MAX_FLOAT)};

template <typename T>
Vector4T<T>::Vector4T(const Vector2& v, T z_, T w_) : x(v.x), y(v.y), z(z_), w(w_)
{}

template <typename T>
Vector4T<T>::Vector4T(const Vector3& v, T w_) : x(v.x), y(v.y), z(v.z), w(w_)
{}

template <typename T>
Vector4T<T>& Vector4T<T>::set(T x_, T y_, T z_, T w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
    return *this;
}

template <typename T>
T Vector4T<T>::operator[](int i) const
{
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    // Any index outside 0 to 2 reads w.
    default:
        return w;
    }
}

template <typename T>
int Vector4T<T>::compareMemory(const Vector4T& v) const
{
    return std::memcmp(this, &v, sizeof(Vector4T));
}

template <typename T>
bool Vector4T<T>::isValid() const
{
    return compareMemory(INVALID) != 0;
}

// Divides by w, which must not be zero: (2, 4, 6, 2) becomes (1, 2, 3, 1).
template <typename T>
void Vector4T<T>::computeNDC()
{
    const T r = T(1) / w;
    x *= r;
    y *= r;
    z *= r;
    w = T(1);
}

template <typename T>
Vector4T<T>& Vector4T<T>::multiply(const Matrix4& m)
{
    multiplyVector4<true>(*this, m.getElements());
    return *this;
}

template <typename T>
Vector4T<T>& Vector4T<T>::multiply(const Matrix4d& m)
{
    multiplyVector4<true>(*this, m.getElements());
    return *this;
}

template <typename T>
Vector4T<T>& Vector4T<T>::multiply_left(const Matrix4& m)
{
    multiplyVector4<false>(*this, m.getElements());
    return *this;
}

template <typename T>
QString Vector4T<T>::toString() const
{
    if (!isValid())
        return std::is_same_v<T, float> ? QStringLiteral("Vector4-INVALID") : QStringLiteral("Vector4d-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", double(x), double(y), double(z), double(w));
}

// The member definitions are in this source file, so another element type would need its own line
// here to link.
template class Vector4T<float>;
template class Vector4T<double>;

} // namespace orv
