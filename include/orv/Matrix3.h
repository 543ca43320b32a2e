/*
 * Keeps a 3×3 float matrix in one flat array and offers it as general linear algebra and as a
 * rotation. A rotation can be set from an angle, an axis, three rows or a quaternion, and
 * getQuaternion goes the other way. Nothing in the type ties the elements to being a rotation, so
 * isRotationMatrix is there to test it.
 */
#ifndef ORV_MATRIX3_H
#define ORV_MATRIX3_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Forward declarations are enough for this header, but a caller of getQuaternion needs the full
// Quaternion type, as it is returned by value.
class Vector3;
class Quaternion;

// 3×3 float matrix, elements row by row.
class ORV_BASE_EXPORT Matrix3
{
public:
    Matrix3();
    Matrix3(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33);

    Matrix3& set(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33);
    Matrix3& setZero();
    Matrix3& setIdentity();

    // this := this · b
    Matrix3& operator*=(const Matrix3& b);
    float getDeterminant() const;

    const Vector3& getRow1(Vector3& out) const;
    const Vector3& getRow2(Vector3& out) const;
    const Vector3& getRow3(Vector3& out) const;

    // Counter-clockwise rotations of column vectors about the axes.
    Matrix3& setRotationX(float angle);
    Matrix3& setRotationY(float angle);
    Matrix3& setRotationZ(float angle);
    // The axis is used as given (meant to be of unit length).
    Matrix3& setRotation(const Vector3& axis, float angle);
    // The three vectors become the rows.
    Matrix3& setRotation(const Vector3& a, const Vector3& b, const Vector3& c);
    Matrix3& setRotation(const Quaternion& q);
    Quaternion getQuaternion() const;
    // Orthonormal rows and determinant +1, within 0.01.
    bool isRotationMatrix() const;

    // i runs from 0 to 8 and is not checked; element (2, 3) is at (2 - 1) * 3 + (3 - 1) = 5.
    float operator[](int i) const { return m_e[i]; }
    const float* getElements() const { return m_e; }

    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement13() const { return m_e[2]; }
    float getElement21() const { return m_e[3]; }
    float getElement22() const { return m_e[4]; }
    float getElement23() const { return m_e[5]; }
    float getElement31() const { return m_e[6]; }
    float getElement32() const { return m_e[7]; }
    float getElement33() const { return m_e[8]; }
    // These setters write one element and return the stored value, not the matrix. Changing a
    // single element of a rotation generally leaves it no longer orthonormal.
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    float setElement21(float v) { return m_e[3] = v; }
    float setElement22(float v) { return m_e[4] = v; }
    float setElement23(float v) { return m_e[5] = v; }
    float setElement31(float v) { return m_e[6] = v; }
    float setElement32(float v) { return m_e[7] = v; }
    float setElement33(float v) { return m_e[8] = v; }

    QString toString() const;

private:
    float m_e[9];
};

} // namespace orv

#endif
