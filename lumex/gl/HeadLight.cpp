/*
 * Drives GL_LIGHT0. init switches lighting on and sets the light's colours; drawParallel or
 * drawPerspective then places it. OpenGL transforms the position by the modelview matrix in force
 * at that call, so that matrix must be set first.
 */
#include <orv/lumex/HeadLight.h>

#include <QOpenGLFunctions_2_1>

namespace orv {

HeadLight::HeadLight()
    : ambient{0.0f, 0.0f, 0.0f, 1.0f}, diffuse{1.0f, 1.0f, 1.0f, 1.0f}, specular{1.0f, 1.0f, 1.0f, 1.0f}
{}

void HeadLight::init(QOpenGLFunctions_2_1& gl)
{
    gl.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    gl.glEnable(GL_LIGHT0);
    gl.glEnable(GL_LIGHTING);
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void HeadLight::drawParallel(QOpenGLFunctions_2_1& gl, const Vector3& direction)
{
    // w = 0 makes the light infinitely far away, with direction pointing towards it.
    const float position[4] = {direction.x, direction.y, direction.z, 0.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void HeadLight::drawPerspective(QOpenGLFunctions_2_1& gl, const Vector3& position)
{
    // w = 1 makes it a point light at this place.
    const float place[4] = {position.x, position.y, position.z, 1.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, place);
}

} // namespace orv
