#ifndef ORV_VECTOR3_H
#define ORV_VECTOR3_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Three-component float vector.
class ORV_BASE_EXPORT Vector3
{
public:
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Every element holds the largest float.
    static const Vector3 INVALID;
    bool isInvalid() const;

    QString toString(bool precise) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace orv

#endif
