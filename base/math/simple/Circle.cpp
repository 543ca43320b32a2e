/*
 * Keeps the cached ratio of pi to the diameter in step with the radius, so a radius changed
 * through the setter needs no further call.
 */
#include <orv/Circle.h>

#include <orv/GMath.h>
#include <orv/XPrint.h>

namespace orv {

float Circle::setRadius(float r)
{
    radius = r;
    computePiDiameterRatio();
    return r;
}

void Circle::computePiDiameterRatio()
{
    piDiameterRatio = GMath::PI / (radius + radius);
}

QString Circle::toString() const
{
    return xprintF("vCenter:$, radius:$, capRadius:$, capHeight:$, piDiameterRatio:$", center.toString(), radius,
                   capRadius, capHeight, piDiameterRatio);
}

} // namespace orv
