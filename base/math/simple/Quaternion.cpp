/*
 * Stores a quaternion as four floats, w first, and provides rotation setup, length, normalising
 * and products. The named methods and the operators share one implementation: getLength calls ~,
 * normalize calls !, and the product variants end in multiplication. An INVALID value with a fixed
 * bit pattern marks a quaternion that holds no result.
 */
#include <orv/Quaternion.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Vector3.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace orv {

static_assert(sizeof(Quaternion) == 4 * sizeof(float) && std::is_standard_layout_v<Quaternion>,
              "Quaternion is stored as four raw floats");

const Quaternion Quaternion::INVALID(GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT);

Quaternion::Quaternion(float w, float x, float y, float z)
{
    set(w, x, y, z);
}

Quaternion::Quaternion(const Vector3& axis, float angle)
{
    set(0.0f, 0.0f, 0.0f, 0.0f);
    set(axis, angle);
}

Quaternion& Quaternion::setIdentity()
{
    return set(1.0f, 0.0f, 0.0f, 0.0f);
}

Quaternion& Quaternion::set(float w, float x, float y, float z)
{
    m_e[0] = w;
    m_e[1] = x;
    m_e[2] = y;
    m_e[3] = z;
    return *this;
}

// Stores cos and sin of half the angle: a full half turn about (0, 0, 1) gives about (0, 0, 0, 1).
// A zero axis is logged and yields the identity. An axis of another length is at most warned about
// and used as it is, so the result then lacks unit length too.
Quaternion& Quaternion::set(const Vector3& axis, float angle)
{
    if (axis.isZero()) {
        logError("Quaternion::set: The given axis vector is a zero vector.");
        return setIdentity();
    }
    if (GMath::CHECK_NORMALIZING && !axis.isNormalized()) {
        logWarning("Quaternion::set: The given axis vector with length $ is not normalized.",
                   QString::asprintf("%26.24f", double(axis.getLength())));
    }
    const float h = angle * 0.5f;
    const float s = std::sin(h);
    return set(std::cos(h), s * axis.x, s * axis.y, s * axis.z);
}

// i must lie in 0 to 3 and is not checked; 0 is w.
float Quaternion::operator[](int i) const
{
    return m_e[i];
}

Quaternion& Quaternion::setW(float v)
{
    m_e[0] = v;
    return *this;
}

Quaternion& Quaternion::setX(float v)
{
    m_e[1] = v;
    return *this;
}

Quaternion& Quaternion::setY(float v)
{
    m_e[2] = v;
    return *this;
}

Quaternion& Quaternion::setZ(float v)
{
    m_e[3] = v;
    return *this;
}

float Quaternion::operator~() const
{
    return std::sqrt(*this * *this);
}

float Quaternion::getLength() const
{
    return ~*this;
}

float Quaternion::operator*(const Quaternion& q) const
{
    return m_e[0] * q.m_e[0] + m_e[1] * q.m_e[1] + m_e[2] * q.m_e[2] + m_e[3] * q.m_e[3];
}

float Quaternion::getScalarProduct(const Quaternion& q) const
{
    return *this * q;
}

// Unlike a usual !, this changes the object itself. The length must not be zero, since it is
// divided by without a test.
Quaternion& Quaternion::operator!()
{
    const float r = 1.0f / getLength();
    for (float& e : m_e)
        e *= r;
    return *this;
}

Quaternion& Quaternion::normalize()
{
    return !*this;
}

// Accepts a small band around 1, because rounding rarely leaves a length of exactly 1.
bool Quaternion::isNormalized() const
{
    const float len = getLength();
    return len >= GMath::MIN_ONE_ALLOWED && len <= GMath::MAX_ONE_ALLOWED;
}

// Only zero or non-zero is meaningful; the sign follows byte order, not the numeric order of the
// elements.
int Quaternion::compareMemory(const Quaternion& q) const
{
    return std::memcmp(m_e, q.m_e, sizeof(m_e));
}

bool Quaternion::isValid() const
{
    return compareMemory(INVALID) != 0;
}

Quaternion& Quaternion::multiplication(Quaternion& r, const Quaternion& a, const Quaternion& b)
{
    // All eight inputs are copied before r is written, so r may be a or b. multiplyBy and
    // multiplyInverseBy depend on this.
    const float aw = a.m_e[0], ax = a.m_e[1], ay = a.m_e[2], az = a.m_e[3];
    const float bw = b.m_e[0], bx = b.m_e[1], by = b.m_e[2], bz = b.m_e[3];
    return r.set(aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
                 aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw);
}

Quaternion& Quaternion::multiplyBy(Quaternion& r, const Quaternion& q) const
{
    return multiplication(r, *this, q);
}

Quaternion& Quaternion::multiplyBy(const Quaternion& q)
{
    return multiplication(*this, *this, q);
}

// Sets this to q · this, the reverse operand order of multiplyBy. The product is not commutative,
// so the two give different results in general; q enters unchanged.
Quaternion& Quaternion::multiplyInverseBy(const Quaternion& q)
{
    return multiplication(*this, q, *this);
}

QString Quaternion::toString() const
{
    if (!isValid())
        return QStringLiteral("Quaternion-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", double(m_e[0]), double(m_e[1]), double(m_e[2]),
                             double(m_e[3]));
}

} // namespace orv
