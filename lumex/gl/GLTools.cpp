/*
 * Wraps fixed-function OpenGL for orv and Qt types: free functions for colours, vertices and
 * projection, and GLTools for errors, raster position and matrices. They act on the current
 * context and keep no values of their own. Matrix4 is transposed on the way in and built from
 * columns on the way back. setPerspective, lookAt and toGL_Matrix leave the matrix mode they
 * select in force.
 */
#include <orv/lumex/GLTools.h>

#include "GLMath_p.h"

#include <orv/Log.h>
#include <orv/lumex/Color4.h>
#include <orv/lumex/Material.h>

#include <QSurfaceFormat>
#include <qopengl.h>

namespace orv {

void glColor(const Color4& color)
{
    ::glColor4f(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
}

// Red sits in the lowest byte: 0x00FF8040 gives red 64/255, green 128/255 and blue 1. The top byte
// is ignored, and glColor3f sets alpha to 1.
void glColor(unsigned packed)
{
    ::glColor3f(static_cast<float>(packed & 0xFFu) / 255.0f, static_cast<float>((packed >> 8) & 0xFFu) / 255.0f,
                static_cast<float>((packed >> 16) & 0xFFu) / 255.0f);
}

// Sends the five values unconditionally; a GLCache for the same context does not notice and needs
// setInvalid afterwards.
void glMaterial(const Material& material, unsigned face)
{
    ::glMaterialfv(face, GL_AMBIENT, material.ambient.getAsArray());
    ::glMaterialfv(face, GL_DIFFUSE, material.diffuse.getAsArray());
    ::glMaterialfv(face, GL_SPECULAR, material.specular.getAsArray());
    ::glMaterialfv(face, GL_EMISSION, material.emission.getAsArray());
    ::glMaterialf(face, GL_SHININESS, material.shininess);
}

void glNormal(const Vector3& normal)
{
    ::glNormal3f(normal.x, normal.y, normal.z);
}

void glVertex(const QPoint& p)
{
    ::glVertex2i(p.x(), p.y());
}

void glVertex(const Vector2& v)
{
    ::glVertex2f(v.x, v.y);
}

void glVertex(const Vector2* v)
{
    ::glVertex2f(v->x, v->y);
}

void glVertex(const Vector3& v)
{
    ::glVertex3f(v.x, v.y, v.z);
}

void glVertex(const Vector3* v)
{
    ::glVertex3f(v->x, v->y, v->z);
}

// Emits just two vertices, so the caller has to be between glBegin(GL_LINES) and glEnd.
void drawLine(const Vector2& from, const Vector2& to)
{
    ::glVertex2f(from.x, from.y);
    ::glVertex2f(to.x, to.y);
}

void drawLine(float x1, float y1, float x2, float y2)
{
    ::glVertex2f(x1, y1);
    ::glVertex2f(x2, y2);
}

void glClearColor(const Color4& color)
{
    ::glClearColor(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
}

void glClearColor(const QColor& color)
{
    ::glClearColor(static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                   static_cast<float>(color.blueF()), static_cast<float>(color.alphaF()));
}

// Here the top byte is the alpha, unlike in glColor: 0x00FFFFFF clears to white with alpha 0.
void glClearColor(unsigned packed)
{
    ::glClearColor(static_cast<float>(packed & 0xFFu) / 255.0f, static_cast<float>((packed >> 8) & 0xFFu) / 255.0f,
                   static_cast<float>((packed >> 16) & 0xFFu) / 255.0f,
                   static_cast<float>((packed >> 24) & 0xFFu) / 255.0f);
}

void gluPerspectiveReplacement(double fovyDegrees, double aspect, double zNear, double zFar)
{
    double w = 0;
    double h = 0;
    glmath::frustumHalfSizes(fovyDegrees, aspect, zNear, w, h);
    ::glFrustum(-w, w, -h, h, zNear, zFar);
}

void setPerspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
    ::glMatrixMode(GL_PROJECTION);
    ::glLoadIdentity();
    gluPerspectiveReplacement(fovyDegrees, aspect, zNear, zFar);
}

QString get_opengl_version()
{
    const GLubyte* text = ::glGetString(GL_VERSION);
    // glGetString returns null when it fails, as without a current context; the result is then a
    // null string.
    return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}

bool isOutOf_0_1_Range(float value)
{
    // 0 and 1 count as inside, and so does NaN, for which both comparisons are false.
    return value < 0.0f || value > 1.0f;
}

int GLTools::getPrimitive(int nodesCount)
{
    // Zero and negative counts end here too.
    if (nodesCount < 3) {
        logError("GLTools::getPrimitive, nodesCount:$", nodesCount);
        return GL_POINTS;
    }
    if (nodesCount == 3)
        return GL_TRIANGLES;
    if (nodesCount == 4)
        return GL_QUADS;
    return GL_POLYGON;
}

void GLTools::glDrawDummyLine()
{
    ::glBegin(GL_LINES);
    ::glEnd();
}

int GLTools::show_GL_Error(const QString& context)
{
    return glmath::reportErrors([] { return ::glGetError(); }, context, false);
}

int GLTools::show_GL_Error()
{
    return show_GL_Error(QString());
}

QString GLTools::glErrorToString(unsigned code)
{
    return glmath::errorName(code, false);
}

// Puts the raster position at window coordinates, even outside the window, where a plain
// glRasterPos would be clipped and become invalid. Both matrices become the identity and a 2 by 2
// viewport is centred on the integer part: for x = 10.25 it runs from 9 to 11, and the fraction
// 0.25 lands on 10.25. The depth range from z to z forces the depth to z. w divides the fractions,
// so 1 keeps them. Matrices, viewport, depth range and matrix mode are restored at the end.
void GLTools::ensureRasterPos(float x, float y, float z, float w)
{
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    ::glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    ::glMatrixMode(GL_PROJECTION);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glMatrixMode(GL_MODELVIEW);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glDepthRange(z, z);
    ::glViewport(ix - 1, iy - 1, 2, 2);
    ::glRasterPos4f(x - static_cast<float>(ix), y - static_cast<float>(iy), 0.0f, w);
    ::glPopMatrix();
    ::glMatrixMode(GL_PROJECTION);
    ::glPopMatrix();
    ::glPopAttrib();
}

void GLTools::ensureRasterPos(const Vector2& p)
{
    ensureRasterPos(p.x, p.y, 0.0f, 1.0f);
}

Vector2 GLTools::getRasterPos()
{
    // An integer query rounds the stored floats, so 10.25 comes back as 10. The zeros remain if
    // the query fails.
    GLint pos[4] = {0, 0, 0, 0};
    ::glGetIntegerv(GL_CURRENT_RASTER_POSITION, pos);
    logDebug("GLTools::getRasterPos, raster $ $ $ $", pos[0], pos[1], pos[2], pos[3]);
    return Vector2(static_cast<float>(pos[0]), static_cast<float>(pos[1]));
}

bool GLTools::isRasterPosValid()
{
    GLboolean valid = GL_FALSE;
    ::glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return valid == GL_TRUE;
}

// pname names a query such as GL_MODELVIEW_MATRIX, not the mode GL_MODELVIEW. The flag true marks
// the sixteen floats as column order.
Matrix4 GLTools::fromGL_Matrix(unsigned pname)
{
    float columns[16] = {};
    ::glGetFloatv(pname, columns);
    return Matrix4(columns, true);
}

Matrix4 GLTools::fromGL_ModelView()
{
    return fromGL_Matrix(GL_MODELVIEW_MATRIX);
}

Matrix4 GLTools::fromGL_Projection()
{
    return fromGL_Matrix(GL_PROJECTION_MATRIX);
}

Matrix4 GLTools::fromGL_Texture()
{
    return fromGL_Matrix(GL_TEXTURE_MATRIX);
}

void GLTools::toGL_Matrix(unsigned matrixMode, const Matrix4& m)
{
    float columns[16];
    ::glMatrixMode(matrixMode);
    ::glLoadMatrixf(m.getTransposed(columns));
}

void GLTools::toGL_ModelView(const Matrix4& m)
{
    toGL_Matrix(GL_MODELVIEW, m);
}

void GLTools::toGL_Projection(const Matrix4& m)
{
    toGL_Matrix(GL_PROJECTION, m);
}

void GLTools::toGL_Texture(const Matrix4& m)
{
    toGL_Matrix(GL_TEXTURE, m);
}

int GLTools::getDepthBufferBits()
{
    GLint bits = 0;
    ::glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits;
}

void GLTools::getDepthBufferBits(int& bits)
{
    bits = getDepthBufferBits();
}

void GLTools::lookAt(const Vector3& eye, const Vector3& centre, const Vector3& up)
{
    lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

void GLTools::lookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ, float upX,
                     float upY, float upZ)
{
    float columns[16];
    glmath::lookAtColumns(columns, eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    ::glMatrixMode(GL_MODELVIEW);
    ::glLoadMatrixf(columns);
}

void GLTools::setMultisampling(int samples)
{
    // Starting from the present default keeps its other settings. Windows and contexts created
    // before this call keep their sample count.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace orv
