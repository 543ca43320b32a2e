#ifndef ORV_VECTOR4_H
#define ORV_VECTOR4_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Vector2;
class Vector3;
class Matrix4;
class Matrix4d;

// Four-component float vector (homogeneous coordinates).
class ORV_BASE_EXPORT Vector4
{
public:
    Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4(const Vector2& v, float z_, float w_);
    Vector4(const Vector3& v, float w_);

    // Every element holds the largest float.
    static const Vector4 INVALID;

    Vector4& set(float x_, float y_, float z_, float w_);

    float operator[](int i) const;
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    float getW() const { return w; }
    // x, y, z, w as one array
    const float* getTuple() const { return &x; }

    int compareMemory(const Vector4& v) const;
    bool isValid() const;

    // x, y, z divided by w, then w = 1; no guard against w = 0.
    void computeNDC();

    // v := m · v
    Vector4& multiply(const Matrix4& m);
    // v := m · v in double, narrowed to float
    Vector4& multiply(const Matrix4d& m);
    // v := vᵀ · m
    Vector4& multiply_left(const Matrix4& m);

    QString toString() const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

} // namespace orv

#endif
