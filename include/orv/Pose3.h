/*
 * Joins a position and an orientation in one value; both are public, so either can be changed
 * without calling set.
 */
#ifndef ORV_POSE3_H
#define ORV_POSE3_H

#include <orv/CoordinateSystem3.h>
#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// A position with an orientation.
struct ORV_BASE_EXPORT Pose3
{
    Pose3() = default;
    Pose3(const Vector3& position_, const CoordinateSystem3& orientation_);

    Pose3& set(const Pose3& other);

    QString toString() const;

    Vector3 position;
    CoordinateSystem3 orientation;
};

} // namespace orv

#endif
