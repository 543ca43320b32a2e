#ifndef ORV_LUMEX_HEADLIGHT_H
#define ORV_LUMEX_HEADLIGHT_H

#include <orv/Vector3.h>
#include <orv/lumex/lumex_export.h>

class QOpenGLFunctions_2_1;

namespace orv {

// Light 0 of the fixed-function pipeline as a head light.
struct ORV_LUMEX_EXPORT HeadLight
{
    HeadLight();

    // two-sided lighting on, light 0 and lighting enabled, the three colours set
    void init(QOpenGLFunctions_2_1& gl);
    // a directional light along the direction (local viewer off)
    static void drawParallel(QOpenGLFunctions_2_1& gl, const Vector3& direction);
    // a positional light at the position (local viewer on)
    static void drawPerspective(QOpenGLFunctions_2_1& gl, const Vector3& position);

    float ambient[4];
    float diffuse[4];
    float specular[4];
};

} // namespace orv

#endif
