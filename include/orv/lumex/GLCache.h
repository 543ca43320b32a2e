#ifndef ORV_LUMEX_GLCACHE_H
#define ORV_LUMEX_GLCACHE_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

class QOpenGLFunctions_2_1;

namespace orv {

class Material;

// Remembers the material vectors last sent per face and skips calls that would
// send the same values again.
struct ORV_LUMEX_EXPORT GLCache
{
    GLCache();

    // Every entry becomes unknown: the next call for it goes to OpenGL.
    void setInvalid();

    // face GL_FRONT, GL_BACK or GL_FRONT_AND_BACK (each its own entries);
    // pname GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR or GL_EMISSION; params four floats.
    // Returns true when the values were sent.
    bool glMaterial(QOpenGLFunctions_2_1& gl, unsigned face, unsigned pname, const float* params);

    // The four colours of the material through the cache, then its shininess.
    void toGL(QOpenGLFunctions_2_1& gl, const Material& material, unsigned face);

    // Logs every skipped call.
    static XAtomic<bool> atomicFlagDebug;

    // value that no colour component takes
    static constexpr float UNKNOWN = 100.0f;

    // [front, back, front and back][ambient, diffuse, specular, emission][rgba]
    float cache[3][4][4];
};

} // namespace orv

#endif
