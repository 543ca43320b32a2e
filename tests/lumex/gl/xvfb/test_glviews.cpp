/*
 * Shows real widgets and checks what they draw, how often, and which OpenGL state passes from one
 * stage of a frame to the next. SceneView looks at the state it finds on entering renderGLF,
 * draws, and leaves awkward settings behind, so a leak shows up in the overlay or in a later
 * frame. The fixture hands the view over only after a first frame has been drawn. Painting happens
 * in the event loop, so a test asks for an update and then waits for the frame counter.
 */
#include "common/LogWaiter.h"
#include "common/ProcessUntil.h"

#include <orv/LogLevel.h>
#include <orv/lumex/BasicGLView.h>
#include <orv/lumex/Basic_GL_View.h>
#include <orv/lumex/XPainter.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace {

const QColor SCENE_BACKGROUND(255, 0, 0);
const QColor SCENE_QUAD(0, 255, 0);
const QColor OVERLAY(0, 0, 255);

using orvtest::processUntil;

// windowHandle() is null until the widget has a native window, so it is tested before isExposed().
bool waitExposed(QWidget& widget)
{
    return processUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); });
}

// A red background with a green quad in the middle, a blue 10 x 10 overlay square at the
// top left. The scene leaves state behind that would spoil the overlay if it leaked.
class SceneView : public orv::BasicGLView
{
public:
    void renderGLF(float w, float h) override
    {
        ++frames;
        // Asked before the scene makes a call of its own, so an error found here was left by
        // something earlier, such as the previous frame.
        if (glGetError() != GL_NO_ERROR)
            ++errorsBefore;
        // One level is expected while the scene is drawn. With a pop missing, the depth would
        // climb with each frame, and maxAttribDepth keeps the highest value seen.
        GLint depth = 0;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        maxAttribDepth = std::max(maxAttribDepth, depth);
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // Drawing with a Qt painter can leave the depth test off, blending on and a shader program
        // bound; the fixed-function scene needs the opposite of each.
        if (!glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_BLEND) || program != 0)
            ++overlayLeaks;
        lastW = w;
        lastH = h;

        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // With the view's 45 degree projection, half the height at distance 3 is 3 * 0.4142 =
        // 1.243. The quad's 0.5 is then about 9.7 of 24 pixels, so in a 64 x 48 view it covers
        // roughly columns 22 to 42 and rows 14 to 34.
        glTranslatef(0, 0, -3);
        glColor3f(0, 1, 0);
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, 0);
        glVertex3f(0.5f, -0.5f, 0);
        glVertex3f(0.5f, 0.5f, 0);
        glVertex3f(-0.5f, 0.5f, 0);
        glEnd();

        // If these settings leaked, culling both faces would drop the overlay's polygons, and the
        // closed red channel would keep the next glClear from writing its red.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT_AND_BACK);
        glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void paintOverlay2D(orv::XPainter& painter) override { painter.fillRect(0, 0, 10, 10, OVERLAY); }

    void resizeGLF(float w, float h, float aspect) override
    {
        resized = {w, h, aspect};
        // The base method sets the projection that the scene draws with, so it has to be called as
        // well.
        BasicGLView::resizeGLF(w, h, aspect);
    }

    // Lets a test pass sizes that a shown window would not get, such as height 0. The caller has
    // to make the context current first.
    void callResizeGL(int w, int h) { resizeGL(w, h); }

    std::atomic<int> frames{0};
    int errorsBefore = 0;
    int overlayLeaks = 0;
    GLint maxAttribDepth = 0;
    float lastW = 0;
    float lastH = 0;
    std::array<float, 3> resized{};
};

class BasicGLViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pixel positions used in the tests depend on this size.
        view.resize(64, 48);
        view.show();
        ASSERT_TRUE(waitExposed(view));
        ASSERT_TRUE(processUntil([&] { return view.isValid() && view.frames > 0; }));
    }

    // the colour of a pixel of the view's framebuffer, (x, y) from the top left
    QColor framebufferPixel(int x, int y)
    {
        // Also binds the widget's own framebuffer, from which glReadPixels then reads.
        view.makeCurrent();
        unsigned char rgba[4] = {};
        // OpenGL counts rows from the bottom: in a view 48 high, y = 2 is row 45.
        glReadPixels(x, view.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        view.doneCurrent();
        return QColor(rgba[0], rgba[1], rgba[2]);
    }

    SceneView view;
};

TEST_F(BasicGLViewTest, GrabbedFrameShowsSceneAndOverlay)
{
    EXPECT_FALSE(view.strGLVersion.isEmpty());
    const QImage image = view.grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(QColor(image.pixel(32, 24)), SCENE_QUAD);
    EXPECT_EQ(QColor(image.pixel(60, 44)), SCENE_BACKGROUND);
    // (2, 2) lies in the 10 x 10 overlay square, and (12, 2) just past its right edge, where the
    // scene has to show again.
    EXPECT_EQ(QColor(image.pixel(2, 2)), OVERLAY);
    EXPECT_EQ(QColor(image.pixel(12, 2)), SCENE_BACKGROUND);
    EXPECT_FLOAT_EQ(view.lastW, 64);
    EXPECT_FLOAT_EQ(view.lastH, 48);
}

TEST_F(BasicGLViewTest, FiftyFramesLeaveNoErrorAndNoState)
{
    const unsigned int paintsBefore = orv::BasicGLView::counterPaint;
    const int framesBefore = view.frames;
    // each frame through the widget's own update and paint
    for (int i = 1; i <= 50; ++i) {
        view.update();
        // Waited for one by one, since Qt merges updates that are still pending into a single
        // paint.
        ASSERT_TRUE(processUntil([&] { return view.frames - framesBefore >= i; })) << "frame " << i;
    }
    EXPECT_EQ(view.errorsBefore, 0);
    EXPECT_EQ(view.maxAttribDepth, 1) << "the attribute stack grows from frame to frame";
    EXPECT_EQ(view.overlayLeaks, 0) << "the overlay's settings reached the scene";
    // Paints are counted only while the debug switch is on, so fifty frames leave the counter as
    // it was.
    EXPECT_EQ(orv::BasicGLView::counterPaint, paintsBefore);

    view.makeCurrent();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    // Outside a frame nothing may be left on the attribute stack.
    EXPECT_EQ(depth, 0);
    view.doneCurrent();

    // what the view's own paint cycle drew, read straight from its framebuffer
    EXPECT_EQ(framebufferPixel(32, 24), SCENE_QUAD);
    EXPECT_EQ(framebufferPixel(2, 2), OVERLAY);
    EXPECT_EQ(framebufferPixel(60, 44), SCENE_BACKGROUND);
}

TEST_F(BasicGLViewTest, DebugSwitchCountsPaints)
{
    LogWaiter log;
    orv::BasicGLView::atomicDebugFlag = true;
    const unsigned int before = orv::BasicGLView::counterPaint;
    const int frames = view.frames;
    view.update();
    // The first frame has to be finished before the second update, or both could become one paint
    // and the counter would rise by 1 instead of 2.
    ASSERT_TRUE(processUntil([&] { return view.frames > frames; }));
    view.update();
    ASSERT_TRUE(processUntil([&] { return view.frames > frames + 1; }));
    orv::BasicGLView::atomicDebugFlag = false;
    EXPECT_EQ(orv::BasicGLView::counterPaint, before + 2);
    EXPECT_EQ(log.waitFor(QStringLiteral("BasicGLView::paintEvent")), orv::LOG_DEBUG);
    EXPECT_EQ(log.waitFor(QStringLiteral("BasicGLView::~paintEvent")), orv::LOG_DEBUG);
}

TEST_F(BasicGLViewTest, ZeroHeightGivesHeightOneAndFullAspect)
{
    view.makeCurrent();
    // Height 0 is taken as 1, which gives an aspect of 300 / 1 = 300 and avoids a division by
    // zero.
    view.callResizeGL(300, 0);
    float projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    view.doneCurrent();
    EXPECT_EQ(view.resized, (std::array<float, 3>{300, 1, 300}));
    // 1 / (tan(22.5 degrees) * 300)
    EXPECT_NEAR(projection[0], 1.0f / (0.41421356f * 300.0f), 1e-6f);
    EXPECT_NEAR(projection[5], 1.0f / 0.41421356f, 1e-5f);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(BasicGLViewTest, UpdateFromAnotherThreadRepaints)
{
    const int before = view.frames;
    std::thread worker([&] { view.updateGLWidget(); });
    // This thread handles no events while it waits here, so updateGLWidget() may only post its
    // request; waiting for the GUI thread to answer would hang.
    worker.join();
    EXPECT_TRUE(processUntil([&] { return view.frames > before; }));
}

TEST_F(BasicGLViewTest, EventsReachTheListenersFirst)
{
    int presses = 0;
    view.listenerMousePress += [&](const orv::XMouseEvent&) { ++presses; };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the listener's count can be checked at once.
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_EQ(presses, 1);
    const QString name = view.XEventPropagation<orv::BasicGLView>::toString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("XEventPropagation<")) && name.contains(QStringLiteral("BasicGLView")))
        << name.toStdString();
}

TEST(Basic_GL_ViewTest, CallbacksGetSizesAndDrawTheFrame)
{
    LogWaiter log;
    orv::Basic_GL_View view;
    int inits = 0;
    std::array<float, 3> resized{};
    std::array<float, 3> rendered{};
    // The callbacks are set before show(), because initialisation runs just once, when the view
    // first gets its context.
    view.callBackIniGL = [&] { ++inits; };
    view.callBackResizeGL = [&](int w, int h, float aspect) { resized = {float(w), float(h), aspect}; };
    view.callBackRenderGL = [&](int w, int h, float aspect) {
        rendered = {float(w), float(h), aspect};
        view.glClearColor(0, 0, 1, 1);
        view.glClear(GL_COLOR_BUFFER_BIT);
    };
    view.resize(80, 40);
    view.show();
    ASSERT_TRUE(waitExposed(view));
    const QImage image = view.grabFramebuffer();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(resized, (std::array<float, 3>{80, 40, 2}));
    EXPECT_EQ(rendered, (std::array<float, 3>{80, 40, 2}));
    EXPECT_EQ(QColor(image.pixel(40, 20)), QColor(0, 0, 255));
    EXPECT_EQ(log.waitFor(QStringLiteral("Basic_XGL_View::initializeGL, driver:")), orv::LOG_INFO);
}

TEST(Basic_GL_ViewTest, WithoutCallbacksOnlyLogs)
{
    LogWaiter log;
    orv::Basic_GL_View::atomicDebugFlag = true;
    {
        orv::Basic_GL_View view;
        view.resize(30, 20);
        view.show();
        ASSERT_TRUE(waitExposed(view));
        // Draws a frame for certain, so the render message does not depend on when the window
        // system asks for a paint.
        view.grabFramebuffer();
    }
    orv::Basic_GL_View::atomicDebugFlag = false;
    EXPECT_EQ(log.waitFor(QStringLiteral("Basic_XGL_View::iniGL - override me")), orv::LOG_DEBUG);
    EXPECT_EQ(log.waitFor(QStringLiteral("Basic_XGL_View::resizeGL, w:30, h:20, aspectRatio:")), orv::LOG_DEBUG);
    EXPECT_EQ(log.waitFor(QStringLiteral("Basic_XGL_View::renderGL, w:30, h:20 - override me")), orv::LOG_DEBUG);
}

} // namespace
