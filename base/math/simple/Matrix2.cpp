/*
 * Stores a 2×2 float matrix row by row; the constructors and the setters for rotation, zero and
 * identity write through the four-value set.
 */
#include <orv/Matrix2.h>

#include <orv/StringTools.h>
#include <orv/XPrint.h>

#include <cmath>
#include <type_traits>

namespace orv {

// Fails the build if a further field or a virtual function changes the layout.
static_assert(sizeof(Matrix2) == 4 * sizeof(float) && std::is_standard_layout_v<Matrix2>,
              "Matrix2 is stored as four raw floats");

Matrix2::Matrix2()
{
    setIdentity();
}

Matrix2::Matrix2(float m11, float m12, float m21, float m22)
{
    set(m11, m12, m21, m22);
}

Matrix2::Matrix2(float angle)
{
    setRotation(angle);
}

Matrix2& Matrix2::set(float m11, float m12, float m21, float m22)
{
    m_e[0] = m11;
    m_e[1] = m12;
    m_e[2] = m21;
    m_e[3] = m22;
    return *this;
}

Matrix2& Matrix2::setRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Turns column vectors counterclockwise: an angle of π/2 gives about [0 -1] [1 0], which maps
    // (1, 0) to (0, 1).
    return set(c, -s, s, c);
}

Matrix2& Matrix2::setZero()
{
    return set(0.0f, 0.0f, 0.0f, 0.0f);
}

Matrix2& Matrix2::setIdentity()
{
    return set(1.0f, 0.0f, 0.0f, 1.0f);
}

float Matrix2::getDeterminant() const
{
    return m_e[3] * m_e[0] - m_e[2] * m_e[1];
}

QString Matrix2::toString() const
{
    return xprintF("[$ $] [$ $]", formatFloat(m_e[0]), formatFloat(m_e[1]), formatFloat(m_e[2]), formatFloat(m_e[3]));
}

} // namespace orv
