/*
 * Gives each derived test a fresh current context with its own framebuffer, so matrices and error
 * flags left by one test do not reach the next.
 */
#ifndef ORV_TEST_GLTESTSUPPORT_H
#define ORV_TEST_GLTESTSUPPORT_H

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <qopengl.h>

#include <array>
#include <memory>

// A current OpenGL 2.1 compatibility context over an offscreen surface, drawing
// into a 64 x 64 framebuffer object.
class GLContextTest : public ::testing::Test
{
protected:
    // A failed ASSERT only returns from this method, so a derived SetUp has to check
    // HasFatalFailure() before it uses OpenGL.
    void SetUp() override
    {
        surface.setFormat(QSurfaceFormat::defaultFormat());
        surface.create();
        context.setFormat(QSurfaceFormat::defaultFormat());
        ASSERT_TRUE(context.create()) << "no OpenGL context";
        ASSERT_TRUE(context.makeCurrent(&surface));
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo = std::make_unique<QOpenGLFramebufferObject>(64, 64, fboFormat);
        ASSERT_TRUE(fbo->bind());
        glViewport(0, 0, 64, 64);
        // Drains errors raised during the setup, so a test's own glGetError() check starts clear.
        while (glGetError() != GL_NO_ERROR) {}
    }

    void TearDown() override
    {
        // The framebuffer belongs to the context and has to go while that is still current.
        fbo.reset();
        context.doneCurrent();
    }

    // Returned in OpenGL's column order: a translation is in elements 12 to 14.
    static std::array<float, 16> matrix(GLenum pname)
    {
        std::array<float, 16> m{};
        glGetFloatv(pname, m.data());
        return m;
    }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

inline void expectMatrixNear(const std::array<float, 16>& got, const std::array<float, 16>& want, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

#endif
