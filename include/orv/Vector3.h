/*
 * Does float arithmetic in space and supplies the result type for the cross product of Vector2.
 * Operators and named methods cover the same operations; those returning Vector3& change the
 * vector itself and can be chained, the const ones leave it alone. The elements can be written
 * directly, so nothing keeps a normalised vector at length 1 after such a write, and getAngle
 * relies on unit length.
 */
#ifndef ORV_VECTOR3_H
#define ORV_VECTOR3_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Declared only, because Vector2.h includes this header; including it back would make a circle.
class Vector2;
// Vector4 is an alias of a template instance, so a plain "class Vector4;" would clash with it; the
// template is declared first and the alias repeated.
template <typename T>
class Vector4T;
using Vector4 = Vector4T<float>;
class Matrix3;

// Three-component float vector. The elements are public; they are also the
// writable element references of the vector.
class ORV_BASE_EXPORT Vector3
{
public:
    Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3(const Vector2& v, float z_);
    explicit Vector3(const Vector4& v);
    explicit Vector3(const float* xyz);
    // A literal 0 also converts to a pointer, so v = 0 selects this operator; use setZero() to
    // clear a vector.
    Vector3& operator=(const float* xyz);

    static const Vector3 POINT_OF_ORIGIN;
    static const Vector3 UNIT_X_POSITIVE;
    static const Vector3 UNIT_Y_POSITIVE;
    static const Vector3 UNIT_Z_POSITIVE;
    static const Vector3 UNIT_X_NEGATIVE;
    static const Vector3 UNIT_Y_NEGATIVE;
    static const Vector3 UNIT_Z_NEGATIVE;
    // Every element holds the largest float.
    static const Vector3 INVALID;
    static const float TOLERANCE;

    Vector3& set(float x_, float y_, float z_);
    Vector3& set(const Vector3& v);

    bool operator==(const Vector3& v) const;
    bool operator!=(const Vector3& v) const;

    float operator[](int i) const;
    // Chosen for a non-const vector and gives the element itself, so v[1] = 2 writes y; a const
    // vector gets the copy from the overload above.
    float& operator[](int i);
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    Vector3& setX(float v);
    Vector3& setY(float v);
    Vector3& setZ(float v);
    Vector3& setZero();

    Vector3 operator+(const Vector3& v) const;
    Vector3 getSum(const Vector3& v) const;
    Vector3 operator-(const Vector3& v) const;
    Vector3 getDifference(const Vector3& v) const;
    Vector3& operator+=(const Vector3& v);
    Vector3& add(const Vector3& v);
    Vector3& operator-=(const Vector3& v);
    Vector3& subtract(const Vector3& v);

    Vector3 operator-() const;
    Vector3 getAdditiveInverse() const;
    // The compiler reads --v as this one operator, which can change v; a double negation needs
    // -(-v).
    Vector3& operator--();
    Vector3& flip();

    Vector3 operator*(float s) const;
    Vector3 getScaling(float s) const;
    Vector3& operator*=(float s);
    Vector3& scale(float s);
    // Division by exactly 0 gives INVALID.
    Vector3 operator/(float s) const;
    Vector3 getScalingInverse(float s) const;
    Vector3& operator/=(float s);
    Vector3& scaleInverse(float s);

    float operator*(const Vector3& v) const;
    // % and * bind equally and group from the left, so a * b % c would start with a float; write a
    // * (b % c).
    float getScalarProduct(const Vector3& v) const;
    Vector3 operator%(const Vector3& v) const;
    Vector3 getCrossProduct(const Vector3& v) const;
    Vector3& operator%=(const Vector3& v);
    Vector3& cross(const Vector3& v);
    // this · (b × c)
    float getScalarTripleProduct(const Vector3& b, const Vector3& c) const;
    Vector3 average(const Vector3& v) const;
    static Vector3 interpolateLinear(float t, const Vector3& a, const Vector3& b);

    float operator~() const;
    float getLength() const;
    // Leaves a vector of length <= EPSILON as it is.
    Vector3& operator!();
    Vector3& normalize();
    Vector3 getNormal() const;
    Vector3& setLength(float len);
    bool isZero() const;
    bool isNormalized() const;
    // Angle in [0, PI] between two unit vectors.
    float getAngle(const Vector3& v) const;

    bool isEqual(const Vector3& v) const;
    bool isNearly(const Vector3& v, float tol) const;
    bool isSmaller_within_RBTree(const Vector3& v, float tol) const;

    bool isValid() const;
    bool isInvalid() const;

    // v := vᵀ · m
    Vector3& operator*=(const Matrix3& m);
    // The vector stands as a row on the left of m, while Vector2 uses a column on the right. For a
    // rotation matrix this turns the opposite way: with rows (0, -1, 0), (1, 0, 0), (0, 0, 1), the
    // vector (1, 0, 0) becomes (0, -1, 0).
    Vector3& rotate(const Matrix3& m);

    QString toString(bool precise) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    int compareMemory(const Vector3& v) const;
    bool compareWithTolerance(const Vector3& v, float tol) const;
};

} // namespace orv

#endif
