#ifndef ORV_LUMEX_GLMATH_P_H
#define ORV_LUMEX_GLMATH_P_H

#include <orv/Log.h>

#include <QString>
#include <qopengl.h>

namespace orv {
namespace glmath {

// The look-at matrix in column order, as the OpenGL utility library builds it.
void lookAtColumns(float out[16], float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
                   float upX, float upY, float upZ);

// Half height and half width of the near plane of a perspective.
void frustumHalfSizes(double fovyDegrees, double aspect, double zNear, double& halfWidth, double& halfHeight);

// Names of the errors of OpenGL 1.x; other codes as "GL-ERR:<n> unknown".
QString errorName(unsigned code, bool withFramebuffer);

// Upper bound of error flags read in one report: a context may keep one per kind.
constexpr int MAX_ERRORS_PER_REPORT = 64;

// Logs the pending error flags that nextError reads, with context when it is not null;
// returns how many.
template <typename NextError>
int reportErrors(NextError nextError, const QString& context, bool withFramebuffer)
{
    int count = 0;
    while (count < MAX_ERRORS_PER_REPORT) {
        const GLenum e = nextError();
        if (e == GL_NO_ERROR)
            break;
        ++count;
        if (context.isNull())
            logError("openGL Error:$", errorName(e, withFramebuffer));
        else
            logError("openGL Error:$, context:$", errorName(e, withFramebuffer), context);
    }
    return count;
}

} // namespace glmath
} // namespace orv

#endif
