/*
 * Keeps a 2×2 float matrix as one flat array, which the plain index, the raw pointer and the named
 * element accessors all share.
 */
#ifndef ORV_MATRIX2_H
#define ORV_MATRIX2_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// 2×2 float matrix, elements row by row.
class ORV_BASE_EXPORT Matrix2
{
public:
    Matrix2();
    Matrix2(float m11, float m12, float m21, float m22);
    // Being explicit keeps a bare float from silently turning into a matrix.
    explicit Matrix2(float angle);

    Matrix2& set(float m11, float m12, float m21, float m22);
    // Counter-clockwise rotation of column vectors.
    Matrix2& setRotation(float angle);
    Matrix2& setZero();
    Matrix2& setIdentity();

    float getDeterminant() const;

    // i runs from 0 to 3 and is not checked; element (2, 1) is at (2 - 1) * 2 + (1 - 1) = 2.
    float operator[](int i) const { return m_e[i]; }
    const float* getElements() const { return m_e; }

    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement21() const { return m_e[2]; }
    float getElement22() const { return m_e[3]; }
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement21(float v) { return m_e[2] = v; }
    float setElement22(float v) { return m_e[3] = v; }

    QString toString() const;

private:
    float m_e[4];
};

} // namespace orv

#endif
