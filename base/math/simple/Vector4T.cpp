#include <orv/Vector4.h>

#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Matrix4d.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>

#include <cstring>
#include <type_traits>

namespace orv {

static_assert(sizeof(Vector4) == 4 * sizeof(float) && std::is_standard_layout_v<Vector4>,
              "Vector4 is stored as four raw floats");

const Vector4 Vector4::INVALID(GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT);

Vector4::Vector4(const Vector2& v, float z_, float w_) : x(v.x), y(v.y), z(z_), w(w_) {}

Vector4::Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

Vector4& Vector4::set(float x_, float y_, float z_, float w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
    return *this;
}

float Vector4::operator[](int i) const
{
    switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: return w;
    }
}

int Vector4::compareMemory(const Vector4& v) const
{
    return std::memcmp(this, &v, sizeof(Vector4));
}

bool Vector4::isValid() const
{
    return compareMemory(INVALID) != 0;
}

void Vector4::computeNDC()
{
    const float r = 1.0f / w;
    x *= r;
    y *= r;
    z *= r;
    w = 1.0f;
}

Vector4& Vector4::multiply(const Matrix4& m)
{
    const float* e = m.getElements();
    const float v[4] = {x, y, z, w};
    float* out[4] = {&x, &y, &z, &w};
    for (int r = 0; r < 4; ++r)
        *out[r] = e[r * 4] * v[0] + e[r * 4 + 1] * v[1] + e[r * 4 + 2] * v[2] + e[r * 4 + 3] * v[3];
    return *this;
}

Vector4& Vector4::multiply(const Matrix4d& m)
{
    const double* e = m.getElements();
    const double v[4] = {x, y, z, w};
    float* out[4] = {&x, &y, &z, &w};
    for (int r = 0; r < 4; ++r)
        *out[r] = static_cast<float>(e[r * 4] * v[0] + e[r * 4 + 1] * v[1] + e[r * 4 + 2] * v[2]
                                     + e[r * 4 + 3] * v[3]);
    return *this;
}

Vector4& Vector4::multiply_left(const Matrix4& m)
{
    const float* e = m.getElements();
    const float v[4] = {x, y, z, w};
    float* out[4] = {&x, &y, &z, &w};
    for (int c = 0; c < 4; ++c)
        *out[c] = v[0] * e[c] + v[1] * e[4 + c] + v[2] * e[8 + c] + v[3] * e[12 + c];
    return *this;
}

QString Vector4::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector4-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", double(x), double(y), double(z), double(w));
}

} // namespace orv
