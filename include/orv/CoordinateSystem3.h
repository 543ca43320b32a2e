#ifndef ORV_COORDINATESYSTEM3_H
#define ORV_COORDINATESYSTEM3_H

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class Matrix3;

// Orientation as three axes; the setters keep them orthonormal, plain copies do not.
struct ORV_BASE_EXPORT CoordinateSystem3
{
    CoordinateSystem3();

    void initialize();
    CoordinateSystem3& _assign(const CoordinateSystem3& other);

    const Vector3& getAbscissa() const { return abscissa; }
    const Vector3& getOrdinate() const { return ordinate; }
    const Vector3& getApplicate() const { return applicate; }

    CoordinateSystem3& set(const Vector3& a, const Vector3& o, const Vector3& p);
    // The applicate becomes abscissa × ordinate.
    CoordinateSystem3& setAfterRightHandRule(const Vector3& a, const Vector3& o);
    // Each axis turned by Vector3::rotate with m.
    CoordinateSystem3& setRotation(const Matrix3& m);

    QString toString() const;

    Vector3 abscissa;
    Vector3 ordinate;
    Vector3 applicate;

private:
    void controlOrthonormality();
    void orthonormalizeAfterGramSchmidt();
    void orthonormalizeAfterRightHandRule();
};

} // namespace orv

#endif
