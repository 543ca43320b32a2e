/*
 * Computes distances, perpendicular feet and intersections for 3D lines given by a position and a
 * direction. The distance members hand their fields to static versions that work on raw vectors.
 * The distance functions divide by a vector length and so accept directions that are not
 * normalized, while getFootOfPerpendicularByLine needs a unit one. A failed intersection is
 * reported as Vector3::INVALID plus log entries.
 */
#include <orv/Line3.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Plane.h>
#include <orv/XPrint.h>

#include <cmath>

namespace orv {

void Line3::set(const Vector3& position, const Vector3& direction)
{
    m_position = position;
    m_direction = direction;
}

float Line3::getDistance(const Vector3& p1, const Vector3& d1, const Vector3& p2, const Vector3& d2)
{
    const Vector3 n = d1 % d2;
    // Projects the link between the lines onto their common perpendicular. The directions must not
    // be parallel, or n has length 0.
    return std::fabs(n * (p2 - p1)) / n.getLength();
}

float Line3::getDistance(const Line3& a, const Line3& b)
{
    return getDistance(a.m_position, a.m_direction, b.m_position, b.m_direction);
}

float Line3::getDistance(const Line3& other) const
{
    return getDistance(*this, other);
}

float Line3::getDistance(const Vector3& p, const Vector3& d, const Vector3& point)
{
    // Area of the parallelogram spanned by d and point - p, divided by its base d, which leaves
    // the height.
    return (d % (point - p)).getLength() / d.getLength();
}

float Line3::getDistance(const Vector3& point) const
{
    return getDistance(m_position, m_direction, point);
}

float Line3::getDistanceByPoints(const Vector3& a, const Vector3& b, const Vector3& point)
{
    return getDistance(a, b - a, point);
}

Vector3 Line3::getFootOfPerpendicularByLine(const Vector3& p, const Vector3& d, const Vector3& point)
{
    if (GMath::CHECK_NORMALIZING && !d.isNormalized()) {
        logDebug(QString::asprintf("Line3::getFootOfPerpendicularByLine: The line direction vector with length "
                                   "%26.24f is not normalized.",
                                   double(d.getLength())));
    }
    const float t = (point - p) * d;
    return p + d * t;
}

Vector3 Line3::getFootOfPerpendicularByPoints(const Vector3& a, const Vector3& b, const Vector3& point)
{
    return getFootOfPerpendicularByLine(a, (b - a).getNormal(), point);
}

Vector3 Line3::getNormal(const Vector3& p, const Vector3& d, const Vector3& point)
{
    return (point - getFootOfPerpendicularByLine(p, d, point)).getNormal();
}

Vector3 Line3::getFootOfPerpendicular(const Line3& a, const Line3& b)
{
    const Vector3 n = a.m_direction % b.m_direction;
    // m is the normal of the plane that holds b and the common perpendicular n; a pierces that
    // plane at the foot, which thus lies on a. For a along x through the origin and b along y
    // through (2, 0, 5), m is the x axis and the foot (2, 0, 0).
    const Vector3 m = (b.m_direction % n).getNormal();
    return Plane::getIntersection(b.m_position, m, a.m_position, a.m_direction);
}

Vector3 Line3::getIntersection(const Line3& a, const Line3& b)
{
    const Vector3& p1 = a.m_position;
    const Vector3& d1 = a.m_direction;
    const Vector3& p2 = b.m_position;
    const Vector3& d2 = b.m_direction;
    const auto det = [&d1, &d2](int i, int j) { return d1[j] * d2[i] - d1[i] * d2[j]; };

    // (i, j) solve, k checks; the first rule whose pivots are not zero wins
    static const int kRules[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& r : kRules) {
        // d1[i] and D become divisors in the solve. For exactly parallel axis-aligned lines D is 0
        // for every pair, so the loop ends without a result.
        if (d1[r[0]] == 0.0f)
            continue;
        const float D = det(r[0], r[1]);
        if (D != 0.0f)
            return _getIntersectionInternally(r[0], r[1], r[2], p1, d1, p2, d2, D);
    }
    logError("Line3::getIntersection, main conditions failed.");
    return Vector3::INVALID;
}

Vector3 Line3::_getIntersectionInternally(int i, int j, int k, const Vector3& p1, const Vector3& d1, const Vector3& p2,
                                          const Vector3& d2, float det)
{
    // Solves p1 + t · d1 = p2 + s · d2 in coordinates i and j. With p1 = (0, 0, 0), d1 = (1, 0,
    // 0), p2 = (2, -3, 0) and d2 = (0, 1, 0): det = -1, s = 3, t = 2, point (2, 0, 0).
    const float s = (d1[i] * (p2[j] - p1[j]) - d1[j] * (p2[i] - p1[i])) / det;
    const float right = s * d2[k] + p2[k];
    const float t = (s * d2[i] + p2[i] - p1[i]) / d1[i];
    const float left = t * d1[k] + p1[k];
    // Skew lines can match in two coordinates as well, so the third must agree too, within an
    // absolute 2e-6.
    if (GMath::isNearly(left, right, 2e-6f))
        return p1 + d1 * t;
    logError("Line3::_getIntersectionInternally, no intersection possible - lines are skewed, distance lines=$",
             getDistance(p1, d1, p2, d2));
    logError("Line3::_getIntersectionInternally,   result equation left  = $", left);
    logError("Line3::_getIntersectionInternally,   result equation right = $", right);
    return Vector3::INVALID;
}

bool Line3::is_collinear_by_tolerance(const Line3& a, const Line3& b, float tol)
{
    // Compares directions alone; the positions are not read, so parallel lines lying apart pass
    // too.
    return a.m_direction.isNearly(b.m_direction, tol);
}

bool Line3::is_collinear_equal(const Line3& a, const Line3& b)
{
    return is_collinear_by_tolerance(a, b, GMath::EPSILON);
}

bool Line3::is_collinear_nearly(const Line3& a, const Line3& b)
{
    return is_collinear_by_tolerance(a, b, 1e-5f);
}

QString Line3::toString() const
{
    return xprintF("position = $, direction = $", m_position.toString(false), m_direction.toString(false));
}

} // namespace orv
