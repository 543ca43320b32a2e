/*
 * Computes, without calling OpenGL, the look-at matrix, the near-plane size and the error texts
 * that ExtendedGL and GLTools share. Results are returned or written to storage the caller owns,
 * and nothing is kept between calls.
 */
#include "GLMath_p.h"

#include <orv/GMath.h>

#include <cmath>

namespace orv {
namespace glmath {

namespace {

struct V3
{
    float x, y, z;
};

V3 cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const V3& a, const V3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector stays zero instead of turning into NaN. lookAtColumns gets one when eye equals
// centre or up is parallel to the view.
void normalise(V3& v)
{
    const float length = GMath::sqrt(dot(v, v));
    if (length != 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
}

} // namespace

void lookAtColumns(float out[16], float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
                   float upX, float upY, float upZ)
{
    const V3 eye{eyeX, eyeY, eyeZ};
    V3 back{eyeX - centreX, eyeY - centreY, eyeZ - centreZ};
    normalise(back);
    // up is recomputed from back and side because the given one need not be at right angles to the
    // view. For eye (0, 0, 5), centre at the origin and up (0, 1, 0), back is (0, 0, 1), side (1,
    // 0, 0) and up (0, 1, 0); out[14] becomes -5, which moves the eye to the origin.
    V3 side = cross(V3{upX, upY, upZ}, back);
    V3 up = cross(back, side);
    normalise(side);
    normalise(up);

    // rows side, up, back, multiplied on the right by the translation by -eye
    const V3 rows[3] = {side, up, back};
    for (int r = 0; r < 3; ++r) {
        out[0 + r] = rows[r].x;
        out[4 + r] = rows[r].y;
        out[8 + r] = rows[r].z;
        out[12 + r] = -dot(rows[r], eye);
    }
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
}

void frustumHalfSizes(double fovyDegrees, double aspect, double zNear, double& halfWidth, double& halfHeight)
{
    // Dividing by 360 halves the angle and turns it into radians: 60 degrees and zNear 0.1 give
    // tan(30°) * 0.1, about 0.058.
    halfHeight = static_cast<double>(GMath::tan(GMath::PI * static_cast<float>(fovyDegrees) / 360.0f)) * zNear;
    halfWidth = halfHeight * aspect;
}

QString errorName(unsigned code, bool withFramebuffer)
{
    switch (code) {
    case 0:
        return QStringLiteral("GL_NO_ERROR");
    case 0x500:
        return QStringLiteral("GL_INVALID_ENUM");
    case 0x501:
        return QStringLiteral("GL_INVALID_VALUE");
    case 0x502:
        return QStringLiteral("GL_INVALID_OPERATION");
    case 0x503:
        return QStringLiteral("GL_STACK_OVERFLOW");
    case 0x504:
        return QStringLiteral("GL_STACK_UNDERFLOW");
    case 0x505:
        return QStringLiteral("GL_OUT_OF_MEMORY");
    case 0x506:
        // Without withFramebuffer this code ends in the text with the decimal number, "GL-ERR:1286
        // unknown".
        if (withFramebuffer)
            return QStringLiteral("GL_INVALID_FRAMEBUFFER_OPERATION");
        break;
    default:
        break;
    }
    return QStringLiteral("GL-ERR:%1 unknown").arg(code);
}

} // namespace glmath
} // namespace orv
