/*
 * Base widget for fixed-function OpenGL views with a 2D layer on top. Each frame, drawScene calls
 * renderGLF for the 3D part and drawOverlay then calls paintOverlay2D with a painter; subclasses
 * override these hooks. paintEvent makes the context current itself, while paintGL relies on the
 * caller having done so. Events go through propagateEvent first and reach QOpenGLWidget only if it
 * does not consume them.
 */
#include <orv/lumex/BasicGLView.h>

#include <orv/Log.h>
#include <orv/ThreadTools.h>
#include <orv/lumex/GLTools.h>
#include <orv/lumex/XPainter.h>

#include <QPointer>

namespace orv {

XAtomic<bool> BasicGLView::atomicDebugFlag{false};
unsigned int BasicGLView::counterPaint = 0;

BasicGLView::BasicGLView() : QOpenGLWidget(nullptr, Qt::WindowFlags()), XEventPropagation<BasicGLView>(this) {}

BasicGLView::~BasicGLView() = default;

bool BasicGLView::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QOpenGLWidget::event(e);
}

void BasicGLView::initializeGL()
{
    initializeOpenGLFunctions();
    const GLubyte* version = glGetString(GL_VERSION);
    strGLVersion = version ? QString::fromLatin1(reinterpret_cast<const char*>(version)) : QString();
    iniGL();
}

void BasicGLView::iniGL()
{
    if (atomicDebugFlag)
        logDebug("BasicGLView::iniGL - override me");
}

void BasicGLView::resizeGL(int w, int h)
{
    if (atomicDebugFlag)
        logDebug("BasicGLView::resizeGL, w:$, h:$", w, h);
    // A height of 0 becomes 1 to avoid dividing by zero: 640 by 0 gives an aspect of 640.
    const int h1 = h == 0 ? 1 : h;
    resizeGLF(static_cast<float>(w), static_cast<float>(h1), static_cast<float>(w) / static_cast<float>(h1));
}

void BasicGLView::resizeGLF(float w, float h, float aspect)
{
    if (atomicDebugFlag)
        logDebug("BasicGLView::resizeGLF, w:$, h:$", w, h);
    const qreal ratio = devicePixelRatioF();
    // The viewport is in device pixels: an 800 by 600 widget at ratio 1.5 gets 1200 by 900.
    glViewport(0, 0, static_cast<GLsizei>(width() * ratio), static_cast<GLsizei>(height() * ratio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    orv::setPerspective(45.0, static_cast<double>(aspect), 0.1, 100.0);
    // Left in model-view mode so that transforms made in renderGLF do not alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BasicGLView::renderGLF(float w, float h)
{
    if (atomicDebugFlag)
        logDebug("BasicGLView::renderGLF, w:$, h:$ - override me", w, h);
}

void BasicGLView::paintOverlay2D(XPainter&)
{
    if (atomicDebugFlag)
        logDebug("BasicGLView::paintOverlay2D");
}

float BasicGLView::getModelDimension()
{
    return 1.0f;
}

void BasicGLView::updateGLWidget()
{
    // The request may run after the view is destroyed; the QPointer is null by then and the update
    // is skipped.
    QPointer<BasicGLView> self(this);
    qt::run_in_Gui_Thread([self] {
        if (self)
            self->update();
    });
}

void BasicGLView::paintEvent(QPaintEvent*)
{
    if (atomicDebugFlag) {
        logDebug("------->> [ $ ] -----------------------------------------------", counterPaint);
        ++counterPaint;
        logDebug("BasicGLView::paintEvent");
    }
    makeCurrent();
    drawScene();
    doneCurrent();
    drawOverlay();
}

void BasicGLView::paintGL()
{
    drawScene();
    drawOverlay();
}

void BasicGLView::drawScene()
{
    const int h = height();
    // one balanced push and pop per frame: the scene's settings never reach the overlay
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Attribute stacks do not save matrix contents, so a transform made in renderGLF carries over
    // to the next frame unless it is undone there.
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    renderGLF(static_cast<float>(width()), static_cast<float>(h == 0 ? 1 : h));
    glPopClientAttrib();
    glPopAttrib();
}

void BasicGLView::drawOverlay()
{
    // the painter sets up its own state and resets it when it ends
    XPainter painter(this);
    paintOverlay2D(painter);
    if (atomicDebugFlag)
        logDebug("BasicGLView::~paintEvent");
    painter.end();
}

} // namespace orv
