/*
 * Checks the helpers for matrices, raster position, errors and packed colours against hand-made
 * values or against the OpenGL utility library. The context tests read results back from OpenGL,
 * and where a helper has to load a matrix rather than multiply, they first leave a foreign one in
 * its place. Matrices appear in two orders, sixteen floats by column as OpenGL stores them and
 * Matrix4 by row, so the same translation has different indices in each. The GLToolsText tests
 * need no current context.
 */
#include "GLTestSupport.h"
#include "common/LogWaiter.h"

#include <orv/LogLevel.h>
#include <orv/Matrix4.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/lumex/ExtendedGL.h>
#include <orv/lumex/GLTools.h>

#include <GL/glu.h>

using orv::ExtendedGL;
using orv::GLTools;
using orv::Vector3;

namespace {

struct LookAtCase
{
    Vector3 eye, centre, up;
};

// No up vector is parallel to its line of sight, for which a look-at has no answer. The third one
// has length 1.5 and is not at right angles to the view, so it has to be normalised and
// straightened; the last eye looks straight down the y axis and therefore takes -z as up.
const LookAtCase LOOK_AT_CASES[] = {
    {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
    {{3, -2, 7}, {1, 1, -1}, {0, 1, 0}},
    {{-4, 6, 2}, {0, 0, 0}, {1, 1, 0.5f}},
    {{0, 10, 0}, {0, 0, 0}, {0, 0, -1}},
};

// the reference: the OpenGL utility library's look-at, multiplied onto identity
std::array<float, 16> gluLookAtMatrix(const LookAtCase& c)
{
    // Leaves GL_MODELVIEW selected, which the glLoadIdentity() and glScalef() calls after it in
    // the look-at test rely on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.up.x, c.up.y, c.up.z);
    std::array<float, 16> m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

class GLToolsContext : public GLContextTest
{};

TEST_F(GLToolsContext, LookAtLoadsTheMatrixInsteadOfMultiplying)
{
    // eye (0, 0, 5) towards the origin: no rotation, translation by -5 along z
    glMatrixMode(GL_PROJECTION);
    glTranslatef(7, 7, 7);
    glMatrixMode(GL_MODELVIEW);
    // If lookAt multiplied, this translation would stay in the result and elements 12 to 14 would
    // be 9, 9 and 4 instead of 0, 0 and -5.
    glTranslatef(9, 9, 9);
    GLTools::lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    expectMatrixNear(matrix(GL_MODELVIEW_MATRIX), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}, 1e-6f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // the engine matrix keeps the translation in its last column
    const orv::Matrix4 m = GLTools::fromGL_ModelView();
    // Row 2, column 3 is 2 * 4 + 3 = 11 in row order. The same value is element 14 in OpenGL's
    // order, while index 14 here is row 3, column 2, which is 0.
    EXPECT_FLOAT_EQ(m[11], -5.0f);
    EXPECT_FLOAT_EQ(m[14], 0.0f);
}

TEST_F(GLToolsContext, LookAtMatchesTheUtilityLibrary)
{
    ExtendedGL gl;
    ASSERT_TRUE(gl.initializeOpenGLFunctions());
    for (const LookAtCase& c : LOOK_AT_CASES) {
        const auto want = gluLookAtMatrix(c);

        glLoadIdentity();
        // The scale has to vanish from the result, as want was made on an identity matrix.
        glScalef(3, 3, 3);
        GLTools::lookAt(c.eye, c.centre, c.up);
        expectMatrixNear(matrix(GL_MODELVIEW_MATRIX), want, 1e-5f);

        // Set up afresh, because the matrix already equals want after the first look-at and a
        // second one that did nothing would pass.
        glLoadIdentity();
        glScalef(3, 3, 3);
        gl.lookAt(QVector3D(c.eye.x, c.eye.y, c.eye.z), QVector3D(c.centre.x, c.centre.y, c.centre.z),
                  QVector3D(c.up.x, c.up.y, c.up.z));
        expectMatrixNear(matrix(GL_MODELVIEW_MATRIX), want, 1e-5f);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLToolsContext, PerspectiveReadBack)
{
    // fovy 45, aspect 2: half height about 0.0414, half width about 0.0828 at zNear 0.1
    const float n = 0.1f;
    const float f = 100.0f;
    // The angle covers the full height, so half of it counts: 0.1 * tan(22.5 degrees) = 0.0414214.
    const float h = 0.0414214f;
    const float w = 2 * h;
    // Written in column order: element 0 is about 1.207, element 5 about 2.414, element 10 about
    // -1.002 and element 14 about -0.200.
    const std::array<float, 16> frustum{
        n / w, 0, 0, 0, 0, n / h, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};

    glMatrixMode(GL_PROJECTION);
    // A leftover that setPerspective has to replace, although the model-view matrix is the
    // selected one when it is called.
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    orv::setPerspective(45, 2, 0.1, 100);
    expectMatrixNear(matrix(GL_PROJECTION_MATRIX), frustum, 1e-4f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The projection matrix stays selected after the call, and the glLoadIdentity() and
    // gluPerspective() below act on it without selecting it again.
    EXPECT_EQ(mode, GL_PROJECTION);

    // the same as the utility library's perspective
    glLoadIdentity();
    gluPerspective(45, 2, 0.1, 100);
    const auto reference = matrix(GL_PROJECTION_MATRIX);
    expectMatrixNear(frustum, reference, 1e-4f);

    // the replacement multiplies onto the current matrix
    glLoadIdentity();
    glScalef(2, 2, 2);
    orv::gluPerspectiveReplacement(45, 2, 0.1, 100);
    const auto scaled = matrix(GL_PROJECTION_MATRIX);
    // A scale of 2 in front doubles rows 0 to 2 and leaves row 3 alone. These are the elements of
    // the first three rows that are not zero; the -1 in element 11 belongs to row 3 and would stay
    // -1.
    for (int i : {0, 5, 10, 14})
        EXPECT_NEAR(scaled[i], 2 * reference[i], 1e-3f) << i;

    ExtendedGL gl;
    ASSERT_TRUE(gl.initializeOpenGLFunctions());
    // The scaled matrix from above is still loaded, so matching the unscaled reference shows that
    // this method replaces it.
    gl.setPerspective(45, 2, 0.1, 100);
    expectMatrixNear(matrix(GL_PROJECTION_MATRIX), reference, 1e-4f);
}

TEST_F(GLToolsContext, MatrixTransferKeepsRowAndColumnOrderApart)
{
    // row order: a quarter turn about z, doubled z, translation (1, 2, 3) in the last column
    const orv::Matrix4 m(0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1);
    GLTools::toGL_ModelView(m);
    const auto raw = matrix(GL_MODELVIEW_MATRIX);
    // In row order the translation is in elements 3, 7 and 11. Copied without transposing, raw[12]
    // would be m[12], which is 0.
    EXPECT_FLOAT_EQ(raw[12], 1);
    EXPECT_FLOAT_EQ(raw[13], 2);
    EXPECT_FLOAT_EQ(raw[14], 3);
    // The round trip alone would not show a missing transpose, since leaving it out in both
    // directions cancels out; the raw values above do.
    EXPECT_TRUE(GLTools::fromGL_ModelView() == m);

    GLTools::toGL_Projection(m);
    EXPECT_TRUE(GLTools::fromGL_Projection() == m);
    GLTools::toGL_Texture(m);
    EXPECT_TRUE(GLTools::fromGL_Texture() == m);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // Each transfer selects the matrix it loads and leaves it selected, so the mode is that of the
    // last one.
    EXPECT_EQ(mode, GL_TEXTURE);

    ExtendedGL gl;
    ASSERT_TRUE(gl.initializeOpenGLFunctions());
    gl.setMatrix_ModelView(orv::Matrix4(true));
    QMatrix4x4 q;
    q.translate(4, 5, 6);
    gl.setMatrix_ModelView(q);
    EXPECT_FLOAT_EQ(matrix(GL_MODELVIEW_MATRIX)[13], 5);
    gl.toGL_Matrix(m, GL_PROJECTION);
    EXPECT_TRUE(GLTools::fromGL_Projection() == m);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLToolsContext, RasterPositionAnywhereInWindowCoordinates)
{
    struct Case
    {
        float x, y, z;
    };
    // The viewport is 64 x 64, so the second position lies beyond its upper right corner and the
    // third below and left of it. A plain glRasterPos that ends up there is clipped and leaves the
    // position invalid. The depths include both ends of the range, 0 and 1.
    const Case cases[] = {{10.75f, 3.5f, 0.25f}, {100.5f, 80.25f, 0.0f}, {-5.25f, -0.5f, 1.0f}, {32, 16, 0.5f}};

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Projection and model-view both differ from identity, so a helper that merely reset them
    // would be caught.
    glOrtho(-1, 3, -2, 5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    const auto projection = matrix(GL_PROJECTION_MATRIX);
    const auto modelView = matrix(GL_MODELVIEW_MATRIX);

    for (const Case& c : cases) {
        GLTools::ensureRasterPos(c.x, c.y, c.z, 1.0f);
        float pos[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
        EXPECT_TRUE(GLTools::isRasterPosValid()) << c.x << "," << c.y;
        EXPECT_NEAR(pos[0], c.x, 1e-3f);
        EXPECT_NEAR(pos[1], c.y, 1e-3f);
        EXPECT_NEAR(pos[2], c.z, 1e-3f);

        // everything it changed is restored
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[2], 64);
        float depthRange[2] = {};
        glGetFloatv(GL_DEPTH_RANGE, depthRange);
        EXPECT_FLOAT_EQ(depthRange[0], 0.0f);
        EXPECT_FLOAT_EQ(depthRange[1], 1.0f);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        // Compared exactly: matrices rebuilt by calculation, with rounding, would not pass.
        EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelView);
    }

    GLTools::ensureRasterPos(orv::Vector2(20, 30));
    const orv::Vector2 p = GLTools::getRasterPos();
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 30);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLToolsContext, ErrorsAreReportedOnceAndDrained)
{
    LogWaiter log;
    glEnable(0xFFFF); // not a capability
    // The first call takes the error flag out of OpenGL and gives 1, so the second finds nothing
    // and gives 0.
    EXPECT_EQ(GLTools::show_GL_Error(QStringLiteral("enable")), 1);
    EXPECT_EQ(GLTools::show_GL_Error(QStringLiteral("again")), 0);
    EXPECT_EQ(log.waitFor(QStringLiteral("openGL Error:GL_INVALID_ENUM, context:enable")), orv::LOG_ERROR);

    ExtendedGL gl;
    ASSERT_TRUE(gl.initializeOpenGLFunctions());
    glMatrixMode(GL_MODELVIEW);
    // The model-view stack starts with a single matrix, which may not be popped.
    glPopMatrix(); // nothing pushed
    EXPECT_EQ(gl.show_GL_Error(), 1);
    EXPECT_EQ(log.waitFor(QStringLiteral("openGL Error:GL_STACK_UNDERFLOW")), orv::LOG_ERROR);
    // Counted after a later message has arrived, when an entry from the second call would already
    // be in the log.
    EXPECT_EQ(log.count(QStringLiteral("context:again")), 0);
}

TEST_F(GLToolsContext, ContextFacts)
{
    EXPECT_FALSE(orv::get_opengl_version().isEmpty());
    // A lower bound, since the driver decides the actual depth size.
    EXPECT_GE(GLTools::getDepthBufferBits(), 16);
    int bits = 0;
    GLTools::getDepthBufferBits(bits);
    EXPECT_EQ(bits, GLTools::getDepthBufferBits());

    // colours and clear colours from packed words: red in byte 0
    orv::glColor(0x80FF4000u);
    float colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 0.0f, 1e-6f);
    EXPECT_NEAR(colour[1], 64 / 255.0f, 1e-6f);
    EXPECT_NEAR(colour[2], 1.0f, 1e-6f);
    orv::glClearColor(0x80FF4000u);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_NEAR(colour[2], 1.0f, 1e-6f);
    EXPECT_NEAR(colour[3], 128 / 255.0f, 1e-6f);
    orv::glClearColor(QColor(255, 0, 0, 255));
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_NEAR(colour[0], 1.0f, 1e-6f);

    // The two line calls are made inside a glBegin/glEnd pair and the dummy line outside one. A
    // nested glBegin would raise GL_INVALID_OPERATION and fail the check at the end.
    glBegin(GL_LINES);
    orv::drawLine(orv::Vector2(0, 0), orv::Vector2(1, 1));
    orv::drawLine(0, 1, 1, 0);
    glEnd();
    GLTools::glDrawDummyLine();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLToolsText, ErrorNames)
{
    struct Case
    {
        unsigned code;
        const char* tools;
        const char* extended;
    };
    // The two translations differ at 0x506 alone, which only ExtendedGL knows by name. Unknown
    // codes are printed in decimal: 0x506 is 1286 and 0x507 is 1287.
    const Case cases[] = {
        {0, "GL_NO_ERROR", "GL_NO_ERROR"},
        {0x500, "GL_INVALID_ENUM", "GL_INVALID_ENUM"},
        {0x501, "GL_INVALID_VALUE", "GL_INVALID_VALUE"},
        {0x502, "GL_INVALID_OPERATION", "GL_INVALID_OPERATION"},
        {0x503, "GL_STACK_OVERFLOW", "GL_STACK_OVERFLOW"},
        {0x504, "GL_STACK_UNDERFLOW", "GL_STACK_UNDERFLOW"},
        {0x505, "GL_OUT_OF_MEMORY", "GL_OUT_OF_MEMORY"},
        {0x506, "GL-ERR:1286 unknown", "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {0x507, "GL-ERR:1287 unknown", "GL-ERR:1287 unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLTools::glErrorToString(c.code), QString::fromLatin1(c.tools));
        EXPECT_EQ(ExtendedGL::glErrorToString(c.code), QString::fromLatin1(c.extended));
    }
}

TEST(GLToolsText, PrimitivesByVertexCount)
{
    LogWaiter log;
    // Five or more nodes give a polygon. Fewer than three fall back to points and are also logged
    // as an error.
    const std::pair<int, int> cases[] = {{3, GL_TRIANGLES}, {4, GL_QUADS},  {5, GL_POLYGON},
                                         {7, GL_POLYGON},   {2, GL_POINTS}, {0, GL_POINTS}};
    for (const auto& c : cases)
        EXPECT_EQ(GLTools::getPrimitive(c.first), c.second) << c.first;
    EXPECT_EQ(log.waitFor(QStringLiteral("GLTools::getPrimitive, nodesCount:2")), orv::LOG_ERROR);
    EXPECT_EQ(log.waitFor(QStringLiteral("GLTools::getPrimitive, nodesCount:0")), orv::LOG_ERROR);
    EXPECT_EQ(log.count(QStringLiteral("nodesCount:3")), 0);
}

TEST(GLToolsText, RangeCheck)
{
    // Both ends belong to the range.
    EXPECT_FALSE(orv::isOutOf_0_1_Range(0.0f));
    EXPECT_FALSE(orv::isOutOf_0_1_Range(1.0f));
    EXPECT_TRUE(orv::isOutOf_0_1_Range(-0.001f));
    EXPECT_TRUE(orv::isOutOf_0_1_Range(1.001f));
}

TEST(GLToolsText, MultisamplingChangesTheDefaultFormat)
{
    // The default format holds for the whole process and later contexts take it over, so it is put
    // back at the end. The checks are EXPECTs, which let the test run on to that line after a
    // failure.
    const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
    GLTools::setMultisampling(4);
    EXPECT_EQ(QSurfaceFormat::defaultFormat().samples(), 4);
    EXPECT_EQ(QSurfaceFormat::defaultFormat().majorVersion(), before.majorVersion());
    QSurfaceFormat::setDefaultFormat(before);
}

} // namespace
