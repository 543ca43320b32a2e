/*
 * Holds three axes and repairs them after set or a rotation so that they stay unit length and
 * mutually perpendicular. set and setRotation go through controlOrthonormality, which tolerates
 * small errors; setAfterRightHandRule derives the third axis from the first two instead. Neither
 * repair turns the first axis, it merely scales it.
 */
#include <orv/CoordinateSystem3.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/Matrix3.h>
#include <orv/XPrint.h>

#include <cmath>

namespace orv {

CoordinateSystem3::CoordinateSystem3()
{
    initialize();
}

void CoordinateSystem3::initialize()
{
    abscissa = Vector3::UNIT_X_POSITIVE;
    ordinate = Vector3::UNIT_Y_POSITIVE;
    applicate = Vector3::UNIT_Z_POSITIVE;
}

CoordinateSystem3& CoordinateSystem3::_assign(const CoordinateSystem3& other)
{
    return *this = other;
}

CoordinateSystem3& CoordinateSystem3::set(const Vector3& a, const Vector3& o, const Vector3& p)
{
    abscissa = a;
    ordinate = o;
    applicate = p;
    controlOrthonormality();
    return *this;
}

CoordinateSystem3& CoordinateSystem3::setAfterRightHandRule(const Vector3& a, const Vector3& o)
{
    abscissa = a;
    ordinate = o;
    orthonormalizeAfterRightHandRule();
    return *this;
}

CoordinateSystem3& CoordinateSystem3::setRotation(const Matrix3& m)
{
    // Turns the axes as they stand, so successive calls accumulate; call initialize first to start
    // from the unit axes.
    abscissa.rotate(m);
    ordinate.rotate(m);
    applicate.rotate(m);
    controlOrthonormality();
    return *this;
}

void CoordinateSystem3::controlOrthonormality()
{
    for (Vector3* axis : {&abscissa, &ordinate, &applicate}) {
        if (!axis->isNormalized())
            axis->normalize();
    }
    // The triple product is ±1 for orthonormal axes, and its absolute value lets left-handed
    // systems through. With one axis tilted by 10° towards another it is cos 10° ≈ 0.985, off by
    // more than 0.01, and the axes are rebuilt; at 5° (0.996) they stay.
    const float d = std::fabs(abscissa.getScalarTripleProduct(ordinate, applicate));
    if (std::fabs(1.0f - d) > 0.01f)
        orthonormalizeAfterGramSchmidt();
}

void CoordinateSystem3::orthonormalizeAfterGramSchmidt()
{
    abscissa.normalize();
    ordinate = (ordinate - abscissa * (abscissa * ordinate)).normalize();
    applicate = (applicate - abscissa * (abscissa * applicate) - ordinate * (ordinate * applicate)).normalize();
}

void CoordinateSystem3::orthonormalizeAfterRightHandRule()
{
    abscissa.normalize();
    ordinate = (ordinate - abscissa * (abscissa * ordinate)).normalize();
    // The operand order decides the handedness: swapped, the system would become left-handed.
    applicate = abscissa % ordinate;
    if (GMath::CHECK_NORMALIZING && !applicate.isNormalized()) {
        logError("CoordinateSystem3::orthonormalizeAfterRightHandRule: The calling vector with length $ is not "
                 "normalized.",
                 applicate.getLength());
    }
}

QString CoordinateSystem3::toString() const
{
    return xprintF("abscissa:$, ordinate:$, applicate:$", abscissa.toString(false), ordinate.toString(false),
                   applicate.toString(false));
}

} // namespace orv
