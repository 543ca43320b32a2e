/*
 * Does float arithmetic in the plane, with most operations offered both as an operator and as a
 * named method. The const operations return new values, while those returning Vector2& change the
 * vector and can be chained. Two reserved values, INVALID and the not-defined state, travel as
 * ordinary elements, so test for them before calculating.
 */
#ifndef ORV_VECTOR2_H
#define ORV_VECTOR2_H

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class Matrix2;

// Two-component float vector. Besides INVALID it knows a "not defined" state:
// both elements hold GMath::MIN_FLOAT.
class ORV_BASE_EXPORT Vector2
{
public:
    Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // The pointer constructors are explicit, so an address is not silently turned into a vector
    // where one is expected.
    explicit Vector2(const float* xy);
    explicit Vector2(const Vector2* other);

    static const Vector2 POINT_OF_ORIGIN;
    static const Vector2 UNIT_X_POSITIVE;
    static const Vector2 UNIT_Y_POSITIVE;
    static const Vector2 UNIT_X_NEGATIVE;
    static const Vector2 UNIT_Y_NEGATIVE;
    // Every element holds the largest float.
    static const Vector2 INVALID;
    static const float TOLERANCE;

    Vector2& set(float x_, float y_);

    bool operator==(const Vector2& v) const;
    bool operator!=(const Vector2& v) const;

    // Gives a copy of the element, so v[0] = 1 does not compile; write through x, y or the
    // setters.
    float operator[](int i) const;
    float getX() const { return x; }
    float getY() const { return y; }
    Vector2& setX(float v);
    Vector2& setY(float v);
    Vector2& addX(float v);
    Vector2& addY(float v);
    Vector2& setZero();

    Vector2 operator+(const Vector2& v) const;
    Vector2 getSum(const Vector2& v) const;
    Vector2 operator-(const Vector2& v) const;
    Vector2 getDifference(const Vector2& v) const;
    Vector2& operator+=(const Vector2& v);
    Vector2& add(const Vector2& v);
    Vector2& operator-=(const Vector2& v);
    Vector2& subtract(const Vector2& v);

    Vector2 operator*(float s) const;
    Vector2 getScaling(float s) const;
    Vector2& operator*=(float s);
    Vector2& scale(float s);
    // Division by exactly 0 gives INVALID.
    Vector2 operator/(float s) const;
    Vector2 getScalingInverse(float s) const;
    Vector2& operator/=(float s);
    Vector2& scaleInverse(float s);

    float operator*(const Vector2& v) const;
    float getScalarProduct(const Vector2& v) const;
    // (0, 0, x·v.y − y·v.x)
    Vector3 operator%(const Vector2& v) const;
    // The order decides the sign: (1, 0) with (0, 1) gives (0, 0, 1), the other way round (0, 0,
    // -1).
    Vector3 getCrossProduct(const Vector2& v) const;

    float operator~() const;
    float getLength() const;
    // Leaves a vector of length <= EPSILON as it is.
    Vector2& operator!();
    Vector2& normalize();
    Vector2& setLength(float len);
    bool isNormalized() const;
    // Angle in [0, PI] between two unit vectors.
    float getAngle(const Vector2& v) const;

    bool isEqual(const Vector2& v) const;
    // Closeness does not chain: with tol 0.1, 0.00 is near 0.08 and 0.08 near 0.16, but 0.00 is
    // not near 0.16.
    bool isNearly(const Vector2& v, float tol) const;
    bool isInTheNearOf(const Vector2& v, float dist) const;
    bool isSmaller_within_RBTree(const Vector2& v, float tol) const;

    bool isValid() const;
    bool isDefined() const;
    bool isNotDefined() const;
    void setNotDefined();

    // v := m · v
    Vector2& operator*=(const Matrix2& m);
    // The vector stands as a column on the right of m: with rows (0, -1) and (1, 0), the vector
    // (1, 0) becomes (0, 1).
    Vector2& rotate(const Matrix2& m);

    QString toString() const;

    float x = 0.0f;
    float y = 0.0f;

private:
    int compareMemory(const Vector2& v) const;
    bool compareWithTolerance(const Vector2& v, float tol) const;
};

} // namespace orv

#endif
