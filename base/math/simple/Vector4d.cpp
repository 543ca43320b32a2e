/*
 * Implements a vector of four doubles that can be multiplied by float or double matrices. The
 * products are summed in double from a copy of the components and stored together through set, so
 * no result is built from a half-updated vector. INVALID is recognised by its bytes, and toString
 * asks isValid before it formats numbers.
 */
#include <orv/Vector4d.h>

#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Matrix4d.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>

#include <cstring>
#include <type_traits>

namespace orv {

// The memcmp in compareMemory covers the whole object, so it must hold nothing but the four
// components.
static_assert(sizeof(Vector4d) == 4 * sizeof(double) && std::is_standard_layout_v<Vector4d>,
              "Vector4d is stored as four raw doubles");

namespace {
constexpr double kMaxFloat = static_cast<double>(GMath::MAX_FLOAT);

template <typename E>
void multiplyRows(Vector4d& v, const E* e)
{
    const double in[4] = {v.x, v.y, v.z, v.w};
    double out[4];
    for (int r = 0; r < 4; ++r) {
        // The last element of each row is weighted with w, so it acts as a plain offset when w is
        // 1.
        out[r] = double(e[r * 4]) * in[0] + double(e[r * 4 + 1]) * in[1] + double(e[r * 4 + 2]) * in[2]
               + double(e[r * 4 + 3]) * in[3];
    }
    v.set(out[0], out[1], out[2], out[3]);
}
} // namespace

const Vector4d Vector4d::INVALID(kMaxFloat, kMaxFloat, kMaxFloat, kMaxFloat);

Vector4d::Vector4d(const Vector2& v, double z_, double w_) : x(v.x), y(v.y), z(z_), w(w_) {}

Vector4d::Vector4d(const Vector3& v, double w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

Vector4d& Vector4d::set(double x_, double y_, double z_, double w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
    return *this;
}

double Vector4d::operator[](int i) const
{
    switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: return w;
    }
}

int Vector4d::compareMemory(const Vector4d& v) const
{
    return std::memcmp(this, &v, sizeof(Vector4d));
}

bool Vector4d::isValid() const
{
    return compareMemory(INVALID) != 0;
}

// Scales by the reciprocal of w, which has to be non-zero: (4, 8, 2, 4) ends as (1, 2, 0.5, 1).
void Vector4d::computeNDC()
{
    const double r = 1.0 / w;
    x *= r;
    y *= r;
    z *= r;
    w = 1.0;
}

Vector4d& Vector4d::multiply(const Matrix4& m)
{
    multiplyRows(*this, m.getElements());
    return *this;
}

Vector4d& Vector4d::multiply(const Matrix4d& m)
{
    multiplyRows(*this, m.getElements());
    return *this;
}

// Takes the vector as a row on the left, so each result sums one column: (1, 0, 0, 0) yields e[0]
// to e[3].
Vector4d& Vector4d::multiply_left(const Matrix4& m)
{
    const float* e = m.getElements();
    const double in[4] = {x, y, z, w};
    double out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = in[0] * e[c] + in[1] * e[4 + c] + in[2] * e[8 + c] + in[3] * e[12 + c];
    return set(out[0], out[1], out[2], out[3]);
}

QString Vector4d::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector4d-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", x, y, z, w);
}

} // namespace orv
