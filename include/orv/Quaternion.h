#ifndef ORV_QUATERNION_H
#define ORV_QUATERNION_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Vector3;

// Rotation as a quaternion (w, x, y, z), the real part first.
class ORV_BASE_EXPORT Quaternion
{
public:
    Quaternion() = default;
    Quaternion(float w, float x, float y, float z);
    // A zero axis gives the identity (logged); the axis is not normalised.
    Quaternion(const Vector3& axis, float angle);

    // Every element holds the largest float.
    static const Quaternion INVALID;

    Quaternion& setIdentity();
    Quaternion& set(float w, float x, float y, float z);
    Quaternion& set(const Vector3& axis, float angle);

    float operator[](int i) const;
    float getW() const { return m_e[0]; }
    float getX() const { return m_e[1]; }
    float getY() const { return m_e[2]; }
    float getZ() const { return m_e[3]; }
    Quaternion& setW(float v);
    Quaternion& setX(float v);
    Quaternion& setY(float v);
    Quaternion& setZ(float v);
    // w, x, y, z as one array
    const float* getTuple() const { return m_e; }

    float operator~() const;
    float getLength() const;
    float operator*(const Quaternion& q) const;
    float getScalarProduct(const Quaternion& q) const;
    // No guard against length 0.
    Quaternion& operator!();
    Quaternion& normalize();
    bool isNormalized() const;
    bool isValid() const;
    int compareMemory(const Quaternion& q) const;

    // r := a ⊗ b (Hamilton product); r may be a or b.
    static Quaternion& multiplication(Quaternion& r, const Quaternion& a, const Quaternion& b);
    // r := this ⊗ q
    Quaternion& multiplyBy(Quaternion& r, const Quaternion& q) const;
    // this := this ⊗ q
    Quaternion& multiplyBy(const Quaternion& q);
    // this := q ⊗ this
    Quaternion& multiplyInverseBy(const Quaternion& q);

    QString toString() const;

private:
    float m_e[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace orv

#endif
