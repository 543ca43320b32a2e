#ifndef ORV_MATRIX4_H
#define ORV_MATRIX4_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Vector3;
class Matrix3;

// 4×4 float transform, elements row by row; the translation is the fourth
// column. Column-major consumers (OpenGL) use getTransposed and the transposing constructor.
class ORV_BASE_EXPORT Matrix4
{
public:
    explicit Matrix4(bool identity = true);
    // With transposed, element (r, c) is src[(c - 1) * 4 + (r - 1)].
    Matrix4(const float* src, bool transposed);
    Matrix4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    static const Matrix4 IDENTITY;
    static const Matrix4 ZERO;

    Matrix4& set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    Matrix4& setZero();
    Matrix4& setIdentity();

    bool operator==(const Matrix4& m) const;
    bool operator!=(const Matrix4& m) const;

    // this := this · b
    Matrix4& multiply(const Matrix4& b);
    Matrix4& operator*=(const Matrix4& b);
    // this := this · T(t)
    Matrix4& translate(const Vector3& t);
    Matrix4& operator+=(const Vector3& t);
    // m11, m22 and m33 times s
    Matrix4& scale(float s);
    void transpose();
    // The column-major array of this matrix, written into out[16].
    const float* getTransposed(float* out) const;
    // ZERO when |det| <= GMath::EPSILON.
    Matrix4 getInverse() const;
    Matrix4& invert();

    Matrix4& setIdentityRotation();
    Matrix4& setRotation(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33);
    Matrix4& setRotationX(float angle);
    Matrix4& setRotationY(float angle);
    Matrix4& setRotationZ(float angle);
    Matrix3 getRotation() const;
    // View matrix R · T(−eye), looking from eye towards center.
    Matrix4& lookAt(const Vector3& eye, const Vector3& center, const Vector3& up);

    float operator[](int i) const { return m_e[i]; }
    const float* getElements() const { return m_e; }
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    float setElement14(float v) { return m_e[3] = v; }
    float setElement21(float v) { return m_e[4] = v; }
    float setElement22(float v) { return m_e[5] = v; }
    float setElement23(float v) { return m_e[6] = v; }
    float setElement24(float v) { return m_e[7] = v; }
    float setElement31(float v) { return m_e[8] = v; }
    float setElement32(float v) { return m_e[9] = v; }
    float setElement33(float v) { return m_e[10] = v; }
    float setElement34(float v) { return m_e[11] = v; }
    float setElement41(float v) { return m_e[12] = v; }
    float setElement42(float v) { return m_e[13] = v; }
    float setElement43(float v) { return m_e[14] = v; }
    float setElement44(float v) { return m_e[15] = v; }

    // Thirteen blanks for 0, else "%13.2f".
    static QString format(float value);
    // Element table as DEBUG lines.
    void print(unsigned int space) const;
    // Elements by columns (optional) and by rows.
    void show(unsigned int space, bool columns) const;
    QString toString(bool exact) const;

private:
    float m_e[16];
};

} // namespace orv

#endif
