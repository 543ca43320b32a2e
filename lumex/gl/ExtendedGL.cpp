/*
 * Hands colours, vectors and matrices of Qt and orv to fixed-function OpenGL, with the view and
 * projection arithmetic taken from glmath. The matrix setters end in toGL_Matrix, which selects a
 * matrix stack and replaces its top. The selected mode stays set afterwards, so a caller that goes
 * on with calls such as glPushMatrix must know which setter ran last. A context has to be current.
 */
#include <orv/lumex/ExtendedGL.h>

#include "GLMath_p.h"

#include <orv/Log.h>

namespace orv {

ExtendedGL::ExtendedGL() = default;

ExtendedGL::~ExtendedGL() = default;

void ExtendedGL::clearColor(const QColor& color)
{
    glClearColor(static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                 static_cast<float>(color.blueF()), static_cast<float>(color.alphaF()));
}

QString ExtendedGL::glErrorToString(unsigned code)
{
    return glmath::errorName(code, true);
}

void ExtendedGL::glNormal3(const Vector3& n)
{
    glNormal3f(n.x, n.y, n.z);
}

void ExtendedGL::glNormal3(const QVector3D& n)
{
    glNormal3f(n.x(), n.y(), n.z());
}

void ExtendedGL::glVertex3(const Vector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void ExtendedGL::glVertex3(const QVector3D& v)
{
    glVertex3f(v.x(), v.y(), v.z());
}

// Multiplies the frustum onto the current matrix. With 90 degrees, aspect 2 and zNear 1 the half
// height is tan(45°) = 1 and the half width 2, so the call is glFrustum(-2, 2, -1, 1, 1, zFar).
// OpenGL rejects a zNear or zFar that is not above 0.
void ExtendedGL::gluPerspectiveReplacement(double fovyDegrees, double aspect, double zNear, double zFar)
{
    double w = 0;
    double h = 0;
    glmath::frustumHalfSizes(fovyDegrees, aspect, zNear, w, h);
    glFrustum(-w, w, -h, h, zNear, zFar);
}

void ExtendedGL::setPerspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
    glMatrixMode(GL_PROJECTION);
    // glFrustum multiplies, so without the identity a second call would stack its perspective on
    // the first.
    glLoadIdentity();
    gluPerspectiveReplacement(fovyDegrees, aspect, zNear, zFar);
}

void ExtendedGL::lookAt(const Vector3& eye, const Vector3& centre, const Vector3& up)
{
    lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

void ExtendedGL::lookAt(const QVector3D& eye, const QVector3D& centre, const QVector3D& up)
{
    lookAt(eye.x(), eye.y(), eye.z(), centre.x(), centre.y(), centre.z(), up.x(), up.y(), up.z());
}

// Replaces the modelview matrix, where gluLookAt would multiply onto it, so model transforms have
// to follow this call.
void ExtendedGL::lookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ, float upX,
                        float upY, float upZ)
{
    float columns[16];
    glmath::lookAtColumns(columns, eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(columns);
}

void ExtendedGL::setMatrix_ModelView(const Matrix4& m)
{
    toGL_Matrix(m, GL_MODELVIEW);
}

void ExtendedGL::setMatrix_ModelView(const QMatrix4x4& m)
{
    toGL_Matrix(m, GL_MODELVIEW);
}

void ExtendedGL::setMatrix_Projection(const Matrix4& m)
{
    toGL_Matrix(m, GL_PROJECTION);
}

void ExtendedGL::setMatrix_Projection(const QMatrix4x4& m)
{
    toGL_Matrix(m, GL_PROJECTION);
}

void ExtendedGL::setMatrix_Texture(const Matrix4& m)
{
    toGL_Matrix(m, GL_TEXTURE);
}

void ExtendedGL::setMatrix_Texture(const QMatrix4x4& m)
{
    toGL_Matrix(m, GL_TEXTURE);
}

// getTransposed writes m into columns in the order glLoadMatrixf expects; the QMatrix4x4 overload
// needs no copy because constData has that order already.
void ExtendedGL::toGL_Matrix(const Matrix4& m, unsigned mode)
{
    float columns[16];
    glMatrixMode(mode);
    glLoadMatrixf(m.getTransposed(columns));
}

void ExtendedGL::toGL_Matrix(const QMatrix4x4& m, unsigned mode)
{
    glMatrixMode(mode);
    glLoadMatrixf(m.constData());
}

int ExtendedGL::show_GL_Error(const QString& context)
{
    return glmath::reportErrors([this] { return glGetError(); }, context, true);
}

int ExtendedGL::show_GL_Error()
{
    // A null string, unlike an empty one, makes reportErrors leave out the context.
    return show_GL_Error(QString());
}

} // namespace orv
