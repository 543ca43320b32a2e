/*
 * Implements a two-float vector whose named methods forward to the operators, so a change to an
 * operator also reaches its named twin. Equality with == compares bits, while isEqual, isNearly
 * and compareWithTolerance allow a difference per component. Two special values exist side by
 * side: INVALID, which division by zero produces, and the not-defined state set by setNotDefined.
 * Results are checked by calling isValid or isDefined, as no method here throws for them.
 */
#include <orv/Vector2.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Matrix2.h>
#include <orv/XPrint.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace orv {

// compareMemory covers the whole object, so padding or a further field would enter the comparison.
static_assert(sizeof(Vector2) == 2 * sizeof(float) && std::is_standard_layout_v<Vector2>,
              "Vector2 is stored as two raw floats");

const Vector2 Vector2::POINT_OF_ORIGIN(0.0f, 0.0f);
const Vector2 Vector2::UNIT_X_POSITIVE(1.0f, 0.0f);
const Vector2 Vector2::UNIT_Y_POSITIVE(0.0f, 1.0f);
const Vector2 Vector2::UNIT_X_NEGATIVE(-1.0f, 0.0f);
const Vector2 Vector2::UNIT_Y_NEGATIVE(0.0f, -1.0f);
const Vector2 Vector2::INVALID(GMath::MAX_FLOAT, GMath::MAX_FLOAT);
const float Vector2::TOLERANCE = 1e-5f;

// Reads two consecutive floats without a null check.
Vector2::Vector2(const float* xy) : x(xy[0]), y(xy[1]) {}

Vector2::Vector2(const Vector2* other) : x(other->x), y(other->y) {}

Vector2& Vector2::set(float x_, float y_)
{
    x = x_;
    y = y_;
    return *this;
}

int Vector2::compareMemory(const Vector2& v) const
{
    return std::memcmp(this, &v, sizeof(Vector2));
}

// Bitwise, so 0.0 and -0.0 are unequal here although isEqual treats them as the same.
bool Vector2::operator==(const Vector2& v) const
{
    return compareMemory(v) == 0;
}

bool Vector2::operator!=(const Vector2& v) const
{
    return compareMemory(v) != 0;
}

// Every index other than 0 yields y; nothing is rejected.
float Vector2::operator[](int i) const
{
    return i == 0 ? x : y;
}

Vector2& Vector2::setX(float v)
{
    x = v;
    return *this;
}

Vector2& Vector2::setY(float v)
{
    y = v;
    return *this;
}

Vector2& Vector2::addX(float v)
{
    x += v;
    return *this;
}

Vector2& Vector2::addY(float v)
{
    y += v;
    return *this;
}

Vector2& Vector2::setZero()
{
    return *this = POINT_OF_ORIGIN;
}

Vector2 Vector2::operator+(const Vector2& v) const
{
    return Vector2(x + v.x, y + v.y);
}

Vector2 Vector2::getSum(const Vector2& v) const
{
    return *this + v;
}

Vector2 Vector2::operator-(const Vector2& v) const
{
    return Vector2(x - v.x, y - v.y);
}

Vector2 Vector2::getDifference(const Vector2& v) const
{
    return *this - v;
}

Vector2& Vector2::operator+=(const Vector2& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

Vector2& Vector2::add(const Vector2& v)
{
    return *this += v;
}

Vector2& Vector2::operator-=(const Vector2& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

Vector2& Vector2::subtract(const Vector2& v)
{
    return *this -= v;
}

Vector2 Vector2::operator*(float s) const
{
    return Vector2(x * s, y * s);
}

Vector2 Vector2::getScaling(float s) const
{
    return *this * s;
}

Vector2& Vector2::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

Vector2& Vector2::scale(float s)
{
    return *this *= s;
}

Vector2 Vector2::operator/(float s) const
{
    Vector2 r(*this);
    return r /= s;
}

Vector2 Vector2::getScalingInverse(float s) const
{
    return *this / s;
}

// Zero, of either sign, gives INVALID instead of infinities. Otherwise one reciprocal serves both
// components, which may differ from a true division in the last bit.
Vector2& Vector2::operator/=(float s)
{
    if (s == 0.0f)
        return *this = INVALID;
    return *this *= 1.0f / s;
}

Vector2& Vector2::scaleInverse(float s)
{
    return *this /= s;
}

float Vector2::operator*(const Vector2& v) const
{
    return x * v.x + y * v.y;
}

float Vector2::getScalarProduct(const Vector2& v) const
{
    return *this * v;
}

// Both operands lie in the z = 0 plane, so only z can be non-zero: (1, 0) % (0, 1) gives (0, 0,
// 1), and swapping them flips the sign.
Vector3 Vector2::operator%(const Vector2& v) const
{
    return Vector3(0.0f, 0.0f, x * v.y - y * v.x);
}

Vector3 Vector2::getCrossProduct(const Vector2& v) const
{
    return *this % v;
}

float Vector2::operator~() const
{
    return std::sqrt(x * x + y * y);
}

float Vector2::getLength() const
{
    return ~*this;
}

// Normalises in place. A vector no longer than GMath::EPSILON is left as it is, so the result need
// not have length 1.
Vector2& Vector2::operator!()
{
    const float len = getLength();
    if (len > GMath::EPSILON)
        *this *= 1.0f / len;
    return *this;
}

Vector2& Vector2::normalize()
{
    return !*this;
}

// Keeps the direction and needs a non-zero length, as there is none to keep otherwise: (3, 4) with
// len = 10 is scaled by 10 / 5 to (6, 8).
Vector2& Vector2::setLength(float len)
{
    return *this *= len / getLength();
}

bool Vector2::isNormalized() const
{
    const float len = getLength();
    return len >= GMath::MIN_ONE_ALLOWED && len <= GMath::MAX_ONE_ALLOWED;
}

float Vector2::getAngle(const Vector2& v) const
{
    // Wrong lengths are only logged; the dot product is used regardless, and it is the cosine of
    // the angle only for unit vectors.
    if (GMath::CHECK_NORMALIZING) {
        if (!isNormalized())
            logError("Vector2::getAngle: The calling vector with length $ is not normalized.", getLength());
        if (!v.isNormalized())
            logError("Vector2::getAngle: The passed vector with length $ is not normalized.", v.getLength());
    }
    return GMath::acos(*this * v);
}

// Tests x and y separately, so the accepted region is a square around the vector, while
// isInTheNearOf uses a circle.
bool Vector2::compareWithTolerance(const Vector2& v, float tol) const
{
    return GMath::isNearly(x, v.x, tol) && GMath::isNearly(y, v.y, tol);
}

bool Vector2::isEqual(const Vector2& v) const
{
    return compareWithTolerance(v, GMath::EPSILON);
}

bool Vector2::isNearly(const Vector2& v, float tol) const
{
    return compareWithTolerance(v, tol);
}

bool Vector2::isInTheNearOf(const Vector2& v, float dist) const
{
    return (*this - v).getLength() < dist;
}

bool Vector2::isSmaller_within_RBTree(const Vector2& v, float tol) const
{
    return v.x > x + tol || v.y > y + tol;
}

// Just the exact bit pattern of INVALID fails. Later arithmetic can change those bits, so test
// directly after the division.
bool Vector2::isValid() const
{
    return compareMemory(INVALID) != 0;
}

bool Vector2::isDefined() const
{
    return !isNotDefined();
}

// A marker of its own, independent of INVALID: both components must equal GMath::MIN_FLOAT.
bool Vector2::isNotDefined() const
{
    return x == GMath::MIN_FLOAT && y == GMath::MIN_FLOAT;
}

void Vector2::setNotDefined()
{
    x = GMath::MIN_FLOAT;
    y = GMath::MIN_FLOAT;
}

Vector2& Vector2::operator*=(const Matrix2& m)
{
    // Both old values are saved because y needs the x from before the update: the matrix rows (0,
    // -1) and (1, 0) take (1, 0) to (0, 1), but with the new x the result would be (0, 0).
    const float ox = x, oy = y;
    x = m.getElement11() * ox + m.getElement12() * oy;
    y = m.getElement21() * ox + m.getElement22() * oy;
    return *this;
}

Vector2& Vector2::rotate(const Matrix2& m)
{
    return *this *= m;
}

QString Vector2::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector2-INVALID");
    return xprintF("[$, $]", x, y);
}

} // namespace orv
