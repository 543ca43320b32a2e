#ifndef ORV_CIRCLE_H
#define ORV_CIRCLE_H

#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// A circle with two carried size values and the ratio PI / (2 · radius) of the last setRadius.
struct ORV_BASE_EXPORT Circle
{
    Vector2 getCenter() const { return center; }
    void setCenter(const Vector2& c) { center = c; }
    float getRadius() const { return radius; }
    float getPiDiameterRatio() const { return piDiameterRatio; }
    float setRadius(float r);

    QString toString() const;

    Vector2 center;
    float radius = 1.0f;
    float capRadius = 1.0f;
    float capHeight = 1.0f;
    float piDiameterRatio = 0.0f;

private:
    void computePiDiameterRatio();
};

} // namespace orv

#endif
