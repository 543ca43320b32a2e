/*
 * Pairs a position with an orientation; set copies both at once, and toString joins their texts
 * under fixed labels.
 */
#include <orv/Pose3.h>

#include <orv/XPrint.h>

namespace orv {

Pose3::Pose3(const Vector3& position_, const CoordinateSystem3& orientation_)
    : position(position_), orientation(orientation_)
{}

Pose3& Pose3::set(const Pose3& other)
{
    return *this = other;
}

QString Pose3::toString() const
{
    return xprintF("posMemory:$, orn:$", position.toString(false), orientation.toString());
}

} // namespace orv
