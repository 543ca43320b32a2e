/*
 * Adds vector, camera, matrix and error helpers to Qt's OpenGL 2.1 function table by inheriting
 * it, so the helpers and the raw gl calls share one object. Overloads accept either the
 * framework's vectors and matrices or Qt's. The matrices live in the OpenGL context and not in
 * this struct, which declares no fields of its own.
 */
#ifndef ORV_LUMEX_EXTENDEDGL_H
#define ORV_LUMEX_EXTENDEDGL_H

#include <orv/Matrix4.h>
#include <orv/Vector3.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLFunctions_2_1>
#include <QString>
#include <QVector3D>

namespace orv {

// The services of GLTools on a bound set of OpenGL 2.1 functions.
// initializeOpenGLFunctions must run with the context current before any other call.
struct ORV_LUMEX_EXPORT ExtendedGL : public QOpenGLFunctions_2_1
{
    ExtendedGL();
    ~ExtendedGL() override;

    void clearColor(const QColor& color);
    // as GLTools::glErrorToString, and also names GL_INVALID_FRAMEBUFFER_OPERATION
    static QString glErrorToString(unsigned code);

    void glNormal3(const Vector3& n);
    void glNormal3(const QVector3D& n);
    // OpenGL gives a vertex the normal current at that moment, so glNormal3 has to come first.
    void glVertex3(const Vector3& v);
    void glVertex3(const QVector3D& v);

    // A perspective needs zNear above 0; at 90 degrees, aspect 2 and zNear 1, the near plane spans
    // 2 high and 4 wide.
    void gluPerspectiveReplacement(double fovyDegrees, double aspect, double zNear, double zFar);
    void setPerspective(double fovyDegrees, double aspect, double zNear, double zFar);

    // An up vector parallel to the viewing direction leaves the camera's sideways axis undefined.
    void lookAt(const Vector3& eye, const Vector3& centre, const Vector3& up);
    void lookAt(const QVector3D& eye, const QVector3D& centre, const QVector3D& up);
    void lookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ, float upX, float upY,
                float upZ);

    void setMatrix_ModelView(const Matrix4& m);
    void setMatrix_ModelView(const QMatrix4x4& m);
    void setMatrix_Projection(const Matrix4& m);
    void setMatrix_Projection(const QMatrix4x4& m);
    void setMatrix_Texture(const Matrix4& m);
    void setMatrix_Texture(const QMatrix4x4& m);
    void toGL_Matrix(const Matrix4& m, unsigned mode);
    void toGL_Matrix(const QMatrix4x4& m, unsigned mode);

    // OpenGL forbids error queries between glBegin and glEnd, so call it outside a primitive.
    int show_GL_Error(const QString& context);
    int show_GL_Error();
};

} // namespace orv

#endif
