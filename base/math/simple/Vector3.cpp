/*
 * Implements the arithmetic, comparison and text output of a vector of three floats. The operators
 * hold the calculations, and named methods such as getSum, flip and normalize forward to them, so
 * a change to an operator also changes its named twin. Mutating methods return the object itself,
 * which lets calls be chained. Equality and validity look at the raw bytes, while the tolerance
 * methods compare axis by axis. Division by zero stores INVALID, which callers can detect with
 * isValid.
 */
#include <orv/Vector3.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Matrix3.h>
#include <orv/Vector2.h>
#include <orv/Vector4.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace orv {

// compareMemory runs memcmp over the whole object, so padding or an extra member could make equal
// vectors compare as different.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_standard_layout_v<Vector3>,
              "Vector3 is stored as three raw floats");

const Vector3 Vector3::POINT_OF_ORIGIN(0.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_X_POSITIVE(1.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_Y_POSITIVE(0.0f, 1.0f, 0.0f);
const Vector3 Vector3::UNIT_Z_POSITIVE(0.0f, 0.0f, 1.0f);
const Vector3 Vector3::UNIT_X_NEGATIVE(-1.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_Y_NEGATIVE(0.0f, -1.0f, 0.0f);
const Vector3 Vector3::UNIT_Z_NEGATIVE(0.0f, 0.0f, -1.0f);
const Vector3 Vector3::INVALID(GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT);
const float Vector3::TOLERANCE = 1e-5f;

Vector3::Vector3(const Vector2& v, float z_) : x(v.x), y(v.y), z(z_) {}

Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Reads three consecutive floats, so xyz must point to at least that many.
Vector3::Vector3(const float* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

Vector3& Vector3::operator=(const float* xyz)
{
    return set(xyz[0], xyz[1], xyz[2]);
}

Vector3& Vector3::set(float x_, float y_, float z_)
{
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

Vector3& Vector3::set(const Vector3& v)
{
    return *this = v;
}

int Vector3::compareMemory(const Vector3& v) const
{
    return std::memcmp(this, &v, sizeof(Vector3));
}

// Bytewise, not numeric: 0.0f and -0.0f differ here, and a NaN equals a NaN with the same bits.
bool Vector3::operator==(const Vector3& v) const
{
    return compareMemory(v) == 0;
}

bool Vector3::operator!=(const Vector3& v) const
{
    return compareMemory(v) != 0;
}

float Vector3::operator[](int i) const
{
    return i == 0 ? x : (i == 1 ? y : z);
}

// Returns a reference, so v[1] = 5 writes y. An index other than 0 or 1 selects z.
float& Vector3::operator[](int i)
{
    return i == 0 ? x : (i == 1 ? y : z);
}

Vector3& Vector3::setX(float v)
{
    x = v;
    return *this;
}

Vector3& Vector3::setY(float v)
{
    y = v;
    return *this;
}

Vector3& Vector3::setZ(float v)
{
    z = v;
    return *this;
}

Vector3& Vector3::setZero()
{
    return *this = POINT_OF_ORIGIN;
}

Vector3 Vector3::operator+(const Vector3& v) const
{
    return Vector3(x + v.x, y + v.y, z + v.z);
}

Vector3 Vector3::getSum(const Vector3& v) const
{
    return *this + v;
}

Vector3 Vector3::operator-(const Vector3& v) const
{
    return Vector3(x - v.x, y - v.y, z - v.z);
}

Vector3 Vector3::getDifference(const Vector3& v) const
{
    return *this - v;
}

Vector3& Vector3::operator+=(const Vector3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector3& Vector3::add(const Vector3& v)
{
    return *this += v;
}

Vector3& Vector3::operator-=(const Vector3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vector3& Vector3::subtract(const Vector3& v)
{
    return *this -= v;
}

Vector3 Vector3::operator-() const
{
    return Vector3(-x, -y, -z);
}

Vector3 Vector3::getAdditiveInverse() const
{
    return -*this;
}

// Negates the three components in place; despite the symbol, nothing is reduced by one.
Vector3& Vector3::operator--()
{
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

Vector3& Vector3::flip()
{
    return --*this;
}

Vector3 Vector3::operator*(float s) const
{
    return Vector3(x * s, y * s, z * s);
}

Vector3 Vector3::getScaling(float s) const
{
    return *this * s;
}

Vector3& Vector3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vector3& Vector3::scale(float s)
{
    return *this *= s;
}

// Works on a copy through operator/=, so a zero divisor yields INVALID here as well.
Vector3 Vector3::operator/(float s) const
{
    Vector3 r(*this);
    return r /= s;
}

Vector3 Vector3::getScalingInverse(float s) const
{
    return *this / s;
}

Vector3& Vector3::operator/=(float s)
{
    // A zero divisor of either sign stores the marker. Otherwise one division is done and its
    // result is multiplied into the three components.
    if (s == 0.0f)
        return *this = INVALID;
    return *this *= 1.0f / s;
}

Vector3& Vector3::scaleInverse(float s)
{
    return *this /= s;
}

float Vector3::operator*(const Vector3& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

float Vector3::getScalarProduct(const Vector3& v) const
{
    return *this * v;
}

// Cross product, perpendicular to both operands and dependent on their order: (1, 0, 0) % (0, 1,
// 0) is (0, 0, 1), and swapping the two gives (0, 0, -1).
Vector3 Vector3::operator%(const Vector3& v) const
{
    return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

Vector3 Vector3::getCrossProduct(const Vector3& v) const
{
    return *this % v;
}

Vector3& Vector3::operator%=(const Vector3& v)
{
    // The product is finished in a temporary before the assignment, so v may be this very vector.
    return *this = *this % v;
}

Vector3& Vector3::cross(const Vector3& v)
{
    return *this %= v;
}

// Signed volume of the parallelepiped spanned by the three vectors; it is zero when they lie in
// one plane.
float Vector3::getScalarTripleProduct(const Vector3& b, const Vector3& c) const
{
    return *this * (b % c);
}

Vector3 Vector3::average(const Vector3& v) const
{
    return Vector3((x + v.x) * 0.5f, (y + v.y) * 0.5f, (z + v.z) * 0.5f);
}

Vector3 Vector3::interpolateLinear(float t, const Vector3& a, const Vector3& b)
{
    return Vector3(GMath::interpolateLinear(t, a.x, b.x), GMath::interpolateLinear(t, a.y, b.y),
                   GMath::interpolateLinear(t, a.z, b.z));
}

float Vector3::operator~() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float Vector3::getLength() const
{
    return ~*this;
}

// Scales to length 1 in place. A vector no longer than GMath::EPSILON stays as it is, which avoids
// a division by zero, so callers cannot rely on unit length afterwards.
Vector3& Vector3::operator!()
{
    const float len = getLength();
    if (len > GMath::EPSILON)
        *this *= 1.0f / len;
    return *this;
}

Vector3& Vector3::normalize()
{
    return !*this;
}

Vector3 Vector3::getNormal() const
{
    Vector3 r(*this);
    return r.normalize();
}

Vector3& Vector3::setLength(float len)
{
    return *this *= len / getLength();
}

bool Vector3::isZero() const
{
    return x == 0.0f && y == 0.0f && z == 0.0f;
}

// Accepts a band around 1, because rounding rarely leaves a length of exactly 1.
bool Vector3::isNormalized() const
{
    const float len = getLength();
    return len >= GMath::MIN_ONE_ALLOWED && len <= GMath::MAX_ONE_ALLOWED;
}

float Vector3::getAngle(const Vector3& v) const
{
    // The dot product equals the cosine of the angle only when both lengths are 1. A failed check
    // is logged and the calculation still goes on.
    if (GMath::CHECK_NORMALIZING) {
        if (!isNormalized())
            logError("Vector3::getAngle: The calling vector with length $ is not normalized.", getLength());
        if (!v.isNormalized())
            logError("Vector3::getAngle: The passed vector with length $ is not normalized.", v.getLength());
    }
    return GMath::acos(*this * v);
}

// Each axis is tested on its own; the length of the difference vector is not looked at.
bool Vector3::compareWithTolerance(const Vector3& v, float tol) const
{
    return GMath::isNearly(x, v.x, tol) && GMath::isNearly(y, v.y, tol) && GMath::isNearly(z, v.z, tol);
}

bool Vector3::isEqual(const Vector3& v) const
{
    return compareWithTolerance(v, GMath::EPSILON);
}

bool Vector3::isNearly(const Vector3& v, float tol) const
{
    return compareWithTolerance(v, tol);
}

bool Vector3::isSmaller_within_RBTree(const Vector3& v, float tol) const
{
    return v.x > x + tol || v.y > y + tol || v.z > z + tol;
}

// Only the exact bit pattern of INVALID counts: if a single component differs, the vector is
// valid.
bool Vector3::isValid() const
{
    return compareMemory(INVALID) != 0;
}

bool Vector3::isInvalid() const
{
    return !isValid();
}

Vector3& Vector3::operator*=(const Matrix3& m)
{
    // The old components are kept because x is overwritten before y and z are computed from it.
    // The vector acts as a row on the left of the matrix: (1, 0, 0) becomes elements 11, 12 and
    // 13.
    const float ox = x, oy = y, oz = z;
    x = ox * m.getElement11() + oy * m.getElement21() + oz * m.getElement31();
    y = ox * m.getElement12() + oy * m.getElement22() + oz * m.getElement32();
    z = ox * m.getElement13() + oy * m.getElement23() + oz * m.getElement33();
    return *this;
}

Vector3& Vector3::rotate(const Matrix3& m)
{
    return *this *= m;
}

QString Vector3::toString(bool precise) const
{
    // Tested first, so the marker prints as a name and not as numbers.
    if (isInvalid())
        return QStringLiteral("Vector3-INVALID");
    if (precise)
        return QString::asprintf("[%.30lf, %.30lf, %.30lf]", double(x), double(y), double(z));
    return QString::asprintf("[%+.3f, %+.3f, %+.3f]", double(x), double(y), double(z));
}

} // namespace orv
