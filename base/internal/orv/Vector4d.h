#ifndef ORV_VECTOR4D_H
#define ORV_VECTOR4D_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Vector2;
class Vector3;
class Matrix4;
class Matrix4d;

// Four-component double vector.
class ORV_BASE_EXPORT Vector4d
{
public:
    Vector4d() = default;
    constexpr Vector4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4d(const Vector2& v, double z_, double w_);
    Vector4d(const Vector3& v, double w_);

    // Every element holds the largest float, widened.
    static const Vector4d INVALID;

    Vector4d& set(double x_, double y_, double z_, double w_);

    double operator[](int i) const;
    double getX() const { return x; }
    double getY() const { return y; }
    double getZ() const { return z; }
    double getW() const { return w; }
    // x, y, z, w as one array
    const double* getTuple() const { return &x; }

    int compareMemory(const Vector4d& v) const;
    bool isValid() const;

    // x, y, z divided by w, then w = 1; no guard against w = 0.
    void computeNDC();

    // v := m · v
    Vector4d& multiply(const Matrix4& m);
    Vector4d& multiply(const Matrix4d& m);
    // v := vᵀ · m
    Vector4d& multiply_left(const Matrix4& m);

    QString toString() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

} // namespace orv

#endif
