#ifndef ORV_LUMEX_GLTOOLS_H
#define ORV_LUMEX_GLTOOLS_H

// Fixed-function OpenGL 2.1 helpers. Every function needs a current context on the
// calling thread; nothing here is locked.

#include <orv/Matrix4.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QPoint>
#include <QString>

namespace orv {

class Color4;
class Material;

ORV_LUMEX_EXPORT void glColor(const Color4& color);
// bytes 0, 1, 2 of the word as red, green, blue
ORV_LUMEX_EXPORT void glColor(unsigned packed);
// ambient, diffuse, specular, emission and shininess of the face
ORV_LUMEX_EXPORT void glMaterial(const Material& material, unsigned face);
ORV_LUMEX_EXPORT void glNormal(const Vector3& normal);
ORV_LUMEX_EXPORT void glVertex(const QPoint& p);
ORV_LUMEX_EXPORT void glVertex(const Vector2& v);
ORV_LUMEX_EXPORT void glVertex(const Vector2* v);
ORV_LUMEX_EXPORT void glVertex(const Vector3& v);
ORV_LUMEX_EXPORT void glVertex(const Vector3* v);
// two vertices; the caller opens and closes the primitive
ORV_LUMEX_EXPORT void drawLine(const Vector2& from, const Vector2& to);
ORV_LUMEX_EXPORT void drawLine(float x1, float y1, float x2, float y2);
ORV_LUMEX_EXPORT void glClearColor(const Color4& color);
ORV_LUMEX_EXPORT void glClearColor(const QColor& color);
// bytes 0 to 3 of the word as red, green, blue, alpha
ORV_LUMEX_EXPORT void glClearColor(unsigned packed);
// Multiplies the current matrix by the perspective frustum.
ORV_LUMEX_EXPORT void gluPerspectiveReplacement(double fovyDegrees, double aspect, double zNear, double zFar);
// Loads the perspective into the projection matrix, which stays selected.
ORV_LUMEX_EXPORT void setPerspective(double fovyDegrees, double aspect, double zNear, double zFar);
ORV_LUMEX_EXPORT QString get_opengl_version();
ORV_LUMEX_EXPORT bool isOutOf_0_1_Range(float value);

// Static helpers over the system's OpenGL entry points.
class ORV_LUMEX_EXPORT GLTools
{
public:
    GLTools() = delete;

    // triangles for 3, quads for 4, a polygon above; points (with an error) below 3
    static int getPrimitive(int nodesCount);
    static void glDrawDummyLine();

    // Logs every pending OpenGL error; returns how many there were.
    static int show_GL_Error(const QString& context);
    static int show_GL_Error();
    static QString glErrorToString(unsigned code);

    // Sets the raster position to window coordinates, also outside the viewport.
    static void ensureRasterPos(float x, float y, float z, float w);
    static void ensureRasterPos(const Vector2& p);
    static Vector2 getRasterPos();
    static bool isRasterPosValid();

    static Matrix4 fromGL_Matrix(unsigned pname);
    static Matrix4 fromGL_ModelView();
    static Matrix4 fromGL_Projection();
    static Matrix4 fromGL_Texture();
    // Selects the mode and loads the matrix; the mode stays selected.
    static void toGL_Matrix(unsigned matrixMode, const Matrix4& m);
    static void toGL_ModelView(const Matrix4& m);
    static void toGL_Projection(const Matrix4& m);
    static void toGL_Texture(const Matrix4& m);

    static int getDepthBufferBits();
    static void getDepthBufferBits(int& bits);

    // Loads (does not multiply) the model-view matrix with the look-at matrix.
    static void lookAt(const Vector3& eye, const Vector3& centre, const Vector3& up);
    static void lookAt(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ, float upX,
                       float upY, float upZ);

    // The sample count of OpenGL widgets created from now on.
    static void setMultisampling(int samples);
};

} // namespace orv

#endif
