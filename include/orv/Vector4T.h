#ifndef ORV_VECTOR4T_H
#define ORV_VECTOR4T_H

#include <orv/base_export.h>

#include <QString>

#include <type_traits>

namespace orv {

class Vector2;
class Vector3;
template <typename T>
class Matrix4T;
using Matrix4 = Matrix4T<float>;
using Matrix4d = Matrix4T<double>;

// Four-component vector (homogeneous coordinates) of float (Vector4) or double (Vector4d)
// elements. Products with a matrix are computed in the wider of the two element types.
template <typename T>
class ORV_BASE_EXPORT Vector4T
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "float or double elements");

public:
    Vector4T() = default;
    constexpr Vector4T(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4T(const Vector2& v, T z_, T w_);
    Vector4T(const Vector3& v, T w_);

    // Every element holds the largest float (widened, for Vector4d).
    static const Vector4T INVALID;

    Vector4T& set(T x_, T y_, T z_, T w_);

    T operator[](int i) const;
    T getX() const { return x; }
    T getY() const { return y; }
    T getZ() const { return z; }
    T getW() const { return w; }
    // x, y, z, w as one array
    const T* getTuple() const { return &x; }

    int compareMemory(const Vector4T& v) const;
    bool isValid() const;

    // x, y, z divided by w, then w = 1; no guard against w = 0.
    void computeNDC();

    // v := m · v
    Vector4T& multiply(const Matrix4& m);
    Vector4T& multiply(const Matrix4d& m);
    // v := vᵀ · m
    Vector4T& multiply_left(const Matrix4& m);

    QString toString() const;

    T x = T(0);
    T y = T(0);
    T z = T(0);
    T w = T(0);
};

extern template class Vector4T<float>;
extern template class Vector4T<double>;

using Vector4 = Vector4T<float>;
using Vector4d = Vector4T<double>;

} // namespace orv

#endif
