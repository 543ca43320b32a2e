#ifndef ORV_MATRIX4D_H
#define ORV_MATRIX4D_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Vector3;
class Matrix3;

// 4×4 double transform, elements row by row; the translation is the fourth
// column. Column-major consumers (OpenGL) use getTransposed and the transposing constructor.
class ORV_BASE_EXPORT Matrix4d
{
public:
    explicit Matrix4d(bool identity = true);
    // With transposed, element (r, c) is src[(c - 1) * 4 + (r - 1)].
    Matrix4d(const double* src, bool transposed);
    Matrix4d(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24, double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44);

    static const Matrix4d IDENTITY;
    static const Matrix4d ZERO;

    Matrix4d& set(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24, double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44);
    Matrix4d& setZero();
    Matrix4d& setIdentity();

    // this := this · b
    Matrix4d& multiply(const Matrix4d& b);
    Matrix4d& operator*=(const Matrix4d& b);
    // this := this · T(t)
    Matrix4d& translate(const Vector3& t);
    Matrix4d& operator+=(const Vector3& t);
    // m11, m22 and m33 times s
    Matrix4d& scale(double s);
    void transpose();
    // The column-major array of this matrix, written into out[16].
    const double* getTransposed(double* out) const;
    // ZERO when |det| <= GMath::EPSILON.
    Matrix4d getInverse() const;
    Matrix4d& invert();

    Matrix4d& setIdentityRotation();
    Matrix4d& setRotation(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32, double m33);
    Matrix4d& setRotationX(double angle);
    Matrix4d& setRotationY(double angle);
    Matrix4d& setRotationZ(double angle);
    Matrix3 getRotation() const;
    // View matrix R · T(−eye), looking from eye towards center.
    Matrix4d& lookAt(const Vector3& eye, const Vector3& center, const Vector3& up);

    double operator[](int i) const { return m_e[i]; }
    const double* getElements() const { return m_e; }
    double setElement11(double v) { return m_e[0] = v; }
    double setElement12(double v) { return m_e[1] = v; }
    double setElement13(double v) { return m_e[2] = v; }
    double setElement14(double v) { return m_e[3] = v; }
    double setElement21(double v) { return m_e[4] = v; }
    double setElement22(double v) { return m_e[5] = v; }
    double setElement23(double v) { return m_e[6] = v; }
    double setElement24(double v) { return m_e[7] = v; }
    double setElement31(double v) { return m_e[8] = v; }
    double setElement32(double v) { return m_e[9] = v; }
    double setElement33(double v) { return m_e[10] = v; }
    double setElement34(double v) { return m_e[11] = v; }
    double setElement41(double v) { return m_e[12] = v; }
    double setElement42(double v) { return m_e[13] = v; }
    double setElement43(double v) { return m_e[14] = v; }
    double setElement44(double v) { return m_e[15] = v; }

    // Thirteen blanks for 0, else "%13.2f".
    static QString format(double value);
    // Element table as DEBUG lines.
    void print(unsigned int space) const;
    // Elements by columns (optional) and by rows.
    void show(unsigned int space, bool columns) const;
    QString toString() const;

private:
    double m_e[16];
};

} // namespace orv

#endif
