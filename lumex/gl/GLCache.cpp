/*
 * Saves glMaterialfv calls: the four floats last sent for a face and a colour kind are kept in a
 * table, and a call with the same bytes is dropped. toGL sends the colours of a Material this way.
 * Material changes made by other code do not reach the table, so setInvalid has to be called after
 * them and after a change of context.
 */
#include <orv/lumex/GLCache.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/Material.h>

#include <QOpenGLFunctions_2_1>

#include <cstring>

namespace orv {

XAtomic<bool> GLCache::atomicFlagDebug{false};

namespace {

int faceIndex(unsigned face)
{
    switch (face) {
    case GL_FRONT:
        return 0;
    case GL_BACK:
        return 1;
    case GL_FRONT_AND_BACK:
        return 2;
    default:
        return -1;
    }
}

int pnameIndex(unsigned pname)
{
    switch (pname) {
    case GL_AMBIENT:
        return 0;
    case GL_DIFFUSE:
        return 1;
    case GL_SPECULAR:
        return 2;
    case GL_EMISSION:
        return 3;
    default:
        return -1;
    }
}

} // namespace

GLCache::GLCache()
{
    setInvalid();
}

void GLCache::setInvalid()
{
    for (auto& faceEntries : cache) {
        for (auto& entry : faceEntries) {
            for (float& value : entry)
                value = UNKNOWN;
        }
    }
}

// Returns true when the values went to OpenGL, false for a hit as well as for a face or pname
// without a slot. params must hold four floats.
bool GLCache::glMaterial(QOpenGLFunctions_2_1& gl, unsigned face, unsigned pname, const float* params)
{
    if (!params)
        ORV_FATAL_NULL(QStringLiteral("params == NULL"));
    const int f = faceIndex(face);
    if (f < 0) {
        logError("GLCache::glMaterial, face '$' not valid", face);
        return false;
    }
    const int p = pnameIndex(pname);
    if (p < 0) {
        logError("GLCache::glMaterial, pname '$' not valid", pname);
        return false;
    }
    float* entry = cache[f][p];
    // Compares bytes, not numbers: 0.0 and -0.0 count as different and cost one more call.
    if (std::memcmp(entry, params, 4 * sizeof(float)) == 0) {
        if (atomicFlagDebug)
            logDebug("GLCache::glMaterial - hits");
        return false;
    }
    std::memcpy(entry, params, 4 * sizeof(float));
    gl.glMaterialfv(face, pname, params);
    return true;
}

void GLCache::toGL(QOpenGLFunctions_2_1& gl, const Material& material, unsigned face)
{
    glMaterial(gl, face, GL_AMBIENT, material.ambient.getAsArray());
    glMaterial(gl, face, GL_DIFFUSE, material.diffuse.getAsArray());
    glMaterial(gl, face, GL_SPECULAR, material.specular.getAsArray());
    glMaterial(gl, face, GL_EMISSION, material.emission.getAsArray());
    // Shininess is a single float with no slot in the table, so it is sent each time.
    gl.glMaterialf(face, GL_SHININESS, material.shininess);
}

} // namespace orv
