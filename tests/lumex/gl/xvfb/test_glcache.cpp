/*
 * Checks the material cache, the head light and the Qt conversions against the state OpenGL itself
 * reports. The cache tests write to OpenGL directly, behind the cache, and then read the material
 * back: if the foreign value is still there, the cache held the call back. GLCacheContext adds the
 * function table that the cache and the light take as an argument. The QtBridge tests work on
 * plain values and need no context.
 */
#include "GLTestSupport.h"
#include "common/LogWaiter.h"

#include <orv/LogLevel.h>
#include <orv/Matrix4.h>
#include <orv/lumex/ExtendedGL.h>
#include <orv/lumex/GLCache.h>
#include <orv/lumex/GLTools.h>
#include <orv/lumex/Material.h>
#include <orv/lumex/HeadLight.h>
#include <orv/lumex/QtBridge.h>

#include <array>

using orv::GLCache;

namespace {

// The face has to be GL_FRONT or GL_BACK, since glGetMaterialfv does not take GL_FRONT_AND_BACK.
std::array<float, 4> materialOf(GLenum face, GLenum pname)
{
    std::array<float, 4> v{};
    glGetMaterialfv(face, pname, v.data());
    return v;
}

class GLCacheContext : public GLContextTest
{
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        // An ASSERT that fails in the base method ends only that method; without this test the
        // functions would be resolved with no current context.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gl.initializeOpenGLFunctions());
    }

    orv::ExtendedGL gl;
};

TEST_F(GLCacheContext, SameValuesAreSentOnce)
{
    LogWaiter log;
    GLCache cache;
    const std::array<float, 4> ambient{0.25f, 0.5f, 0.75f, 1.0f};
    const std::array<float, 4> other{0.0f, 0.0f, 0.0f, 1.0f};

    EXPECT_TRUE(cache.glMaterial(gl, GL_FRONT, GL_AMBIENT, ambient.data()));
    EXPECT_EQ(materialOf(GL_FRONT, GL_AMBIENT), ambient);

    // changed behind the cache's back: a repeated call must not reach OpenGL
    glMaterialfv(GL_FRONT, GL_AMBIENT, other.data());
    EXPECT_FALSE(cache.glMaterial(gl, GL_FRONT, GL_AMBIENT, ambient.data()));
    EXPECT_EQ(materialOf(GL_FRONT, GL_AMBIENT), other);

    // a forgotten cache sends again
    cache.setInvalid();
    EXPECT_TRUE(cache.glMaterial(gl, GL_FRONT, GL_AMBIENT, ambient.data()));
    EXPECT_EQ(materialOf(GL_FRONT, GL_AMBIENT), ambient);

    // other entries and the other faces are independent
    EXPECT_TRUE(cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, ambient.data()));
    // The combined face has a slot of its own. Front ambient already holds these values, yet this
    // call is sent, and so is the one for GL_BACK after it. Neither overwrites the combined slot,
    // so the repeat on GL_FRONT_AND_BACK is a hit.
    EXPECT_TRUE(cache.glMaterial(gl, GL_FRONT_AND_BACK, GL_AMBIENT, ambient.data()));
    EXPECT_TRUE(cache.glMaterial(gl, GL_BACK, GL_AMBIENT, ambient.data()));
    EXPECT_FALSE(cache.glMaterial(gl, GL_FRONT_AND_BACK, GL_AMBIENT, ambient.data()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // hits are not logged without the debug switch
    GLCache::atomicFlagDebug = true;
    // The two earlier hits ran with the switch off, so this one alone may appear in the log. The
    // wait comes before the count so that the message has arrived when it is counted.
    EXPECT_FALSE(cache.glMaterial(gl, GL_BACK, GL_AMBIENT, ambient.data()));
    GLCache::atomicFlagDebug = false;
    EXPECT_EQ(log.waitFor(QStringLiteral("GLCache::glMaterial - hits")), orv::LOG_DEBUG);
    EXPECT_EQ(log.count(QStringLiteral("GLCache::glMaterial - hits")), 1);
}

TEST_F(GLCacheContext, MaterialsReachTheFace)
{
    const orv::Material& gold = orv::Material::getMaterialRefByName(QStringLiteral("gold"));
    ASSERT_TRUE(gold.isValid());
    auto rgba = [](const orv::Color4& c) {
        return std::array<float, 4>{c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()};
    };

    orv::glMaterial(gold, GL_BACK);
    EXPECT_EQ(materialOf(GL_BACK, GL_AMBIENT), rgba(gold.ambient));
    EXPECT_EQ(materialOf(GL_BACK, GL_DIFFUSE), rgba(gold.diffuse));
    EXPECT_EQ(materialOf(GL_BACK, GL_SPECULAR), rgba(gold.specular));
    // Starts at a value shininess cannot have (its range is 0 to 128), so a query that wrote
    // nothing is noticed.
    float shininess = -1;
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, gold.shininess);

    // through the cache: a second material call sends only what differs
    GLCache cache;
    cache.toGL(gl, gold, GL_FRONT);
    EXPECT_EQ(materialOf(GL_FRONT, GL_SPECULAR), rgba(gold.specular));
    // Zeros are written behind the cache. The second toGL() finds the same gold values recorded
    // for the front face and sends nothing, so the zeros stay.
    const std::array<float, 4> zero{0, 0, 0, 0};
    glMaterialfv(GL_FRONT, GL_SPECULAR, zero.data());
    cache.toGL(gl, gold, GL_FRONT);
    EXPECT_EQ(materialOf(GL_FRONT, GL_SPECULAR), zero);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLCacheContext, RefusesOtherFacesAndNames)
{
    LogWaiter log;
    GLCache cache;
    const float v[4] = {1, 1, 1, 1};
    // The log texts below carry the constants in decimal: GL_SHININESS is 0x1601, which is 5633,
    // and GL_LEFT is 0x0406, which is 1030.
    EXPECT_FALSE(cache.glMaterial(gl, GL_FRONT, GL_SHININESS, v));
    EXPECT_FALSE(cache.glMaterial(gl, GL_LEFT, GL_AMBIENT, v));
    EXPECT_EQ(log.waitFor(QStringLiteral("GLCache::glMaterial, pname '5633' not valid")), orv::LOG_ERROR);
    EXPECT_EQ(log.waitFor(QStringLiteral("GLCache::glMaterial, face '1030' not valid")), orv::LOG_ERROR);
    // A refused call may not leave its values behind: if the ones of v had been stored, an entry
    // would no longer be UNKNOWN.
    for (const auto& face : cache.cache) {
        for (const auto& entry : face) {
            for (float value : entry)
                EXPECT_EQ(value, GLCache::UNKNOWN);
        }
    }
}

TEST_F(GLCacheContext, HeadLightSetsLightZero)
{
    orv::HeadLight light;
    light.init(gl);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLint twoSide = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, 1);
    std::array<float, 4> v{};
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v.data());
    EXPECT_EQ(v, (std::array<float, 4>{0, 0, 0, 1}));
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v.data());
    EXPECT_EQ(v, (std::array<float, 4>{1, 1, 1, 1}));

    // the position goes through the model-view matrix of the moment
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A parallel light is a direction, so its fourth component is 0 and a translation would not
    // move it.
    orv::HeadLight::drawParallel(gl, orv::Vector3(0, 0, 1));
    glGetLightfv(GL_LIGHT0, GL_POSITION, v.data());
    EXPECT_EQ(v, (std::array<float, 4>{0, 0, 1, 0}));
    GLint local = -1;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 0);

    // The perspective light is a point with fourth component 1, so the translation applies: z
    // becomes 3 - 5 = -2, while x and y stay 1 and 2.
    glTranslatef(0, 0, -5);
    orv::HeadLight::drawPerspective(gl, orv::Vector3(1, 2, 3));
    glGetLightfv(GL_LIGHT0, GL_POSITION, v.data());
    EXPECT_EQ(v, (std::array<float, 4>{1, 2, -2, 1}));
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(QtBridge, MatricesAndVectorsConvertBothWays)
{
    // Sixteen different numbers, so that swapped rows and columns show: q(0, 3) would then be 13
    // instead of 4.
    const orv::Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const QMatrix4x4 q = orv::qtBridge::convert_matrix_from_orv(m);
    EXPECT_FLOAT_EQ(q(0, 3), 4); // row 0, column 3
    EXPECT_FLOAT_EQ(q(3, 0), 13);
    EXPECT_TRUE(orv::qtBridge::convert_matrix_from_qt(q) == m);

    QMatrix4x4 t;
    t.translate(1, 2, 3);
    const orv::Matrix4 back = orv::qtBridge::convert_matrix_from_qt(t);
    // Matrix4 is indexed row by row, so the last column of rows 0, 1 and 2 is at 3, 7 and 11.
    EXPECT_FLOAT_EQ(back[3], 1);
    EXPECT_FLOAT_EQ(back[7], 2);
    EXPECT_FLOAT_EQ(back[11], 3);

    const orv::Vector3 v(1.5f, -2, 3);
    const QVector3D qv = orv::qtBridge::convert_vector_from_orv(v);
    EXPECT_EQ(qv, QVector3D(1.5f, -2, 3));
    const orv::Vector3 vb = orv::qtBridge::convert_vector_from_qt(qv);
    EXPECT_EQ(vb.x, 1.5f);
    EXPECT_EQ(vb.y, -2.0f);
    EXPECT_EQ(vb.z, 3.0f);
}

TEST(QtBridge, TextFormRowByRow)
{
    LogWaiter log;
    const orv::Matrix4 m(1, -2, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const QString want = QStringLiteral("[+1.00 -2.00 +0.00 +4.00] [+0.00 +1.00 +0.00 +0.00] "
                                        "[+0.00 +0.00 +1.00 +0.00] [+0.00 +0.00 +0.00 +1.00]");
    EXPECT_EQ(orv::qtBridge::toString(m), want);
    EXPECT_EQ(orv::qtBridge::toString(orv::qtBridge::convert_matrix_from_orv(m)), want);
    // The printed form is one log entry per row with blanks inside the brackets, so the first and
    // last rows are looked up separately, not as the single text above.
    orv::qtBridge::printMatrix4(2, orv::qtBridge::convert_matrix_from_orv(m));
    EXPECT_EQ(log.waitFor(QStringLiteral("[ +1.00 -2.00 +0.00 +4.00 ]")), orv::LOG_DEBUG);
    EXPECT_EQ(log.waitFor(QStringLiteral("[ +0.00 +0.00 +0.00 +1.00 ]")), orv::LOG_DEBUG);
}

} // namespace
