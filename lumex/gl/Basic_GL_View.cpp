/*
 * Lets a client draw with OpenGL through callbacks instead of a subclass. The QOpenGLWidget entry
 * points for resizing and painting work out a height of at least 1 and the aspect ratio, then call
 * resizeGL or renderGL, whose default bodies invoke the matching callback if one is set; iniGL
 * does the same for setup. An override that does not call the base version therefore turns its
 * callback off.
 */
#include <orv/lumex/Basic_GL_View.h>

#include <orv/Log.h>
#include <orv/ThreadTools.h>

#include <QPointer>

namespace orv {

XAtomic<bool> Basic_GL_View::atomicDebugFlag{false};

Basic_GL_View::Basic_GL_View() : QOpenGLWidget(nullptr, Qt::WindowFlags()), XEventPropagation<Basic_GL_View>(this) {}

Basic_GL_View::~Basic_GL_View() = default;

bool Basic_GL_View::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QOpenGLWidget::event(e);
}

void Basic_GL_View::initializeGL()
{
    // Loads the gl function table, needed before glGetString and before callBackIniGL makes any gl
    // call.
    initializeOpenGLFunctions();
    const GLubyte* version = glGetString(GL_VERSION);
    logInfo("Basic_XGL_View::initializeGL, driver:$",
            version ? QString::fromLatin1(reinterpret_cast<const char*>(version)) : QString());
    iniGL();
}

void Basic_GL_View::iniGL()
{
    if (atomicDebugFlag)
        logDebug("Basic_XGL_View::iniGL - override me");
    if (callBackIniGL)
        callBackIniGL();
}

void Basic_GL_View::resizeGL(int w, int h)
{
    if (atomicDebugFlag)
        logDebug("Basic_XGL_View::resizeG, w:$, h:$", w, h);
    const int h1 = h == 0 ? 1 : h;
    resizeGL(w, h1, static_cast<float>(w) / static_cast<float>(h1));
}

void Basic_GL_View::resizeGL(int w, int h, float aspect)
{
    if (atomicDebugFlag)
        logDebug("Basic_XGL_View::resizeGL, w:$, h:$, aspectRatio:$", w, h, aspect);
    if (callBackResizeGL)
        callBackResizeGL(w, h, aspect);
}

void Basic_GL_View::paintGL()
{
    const int w = width();
    // Same rule as in resizeGL: 300 by 0 is passed on as 300 by 1 with aspect 300.
    const int h = height() == 0 ? 1 : height();
    renderGL(w, h, static_cast<float>(w) / static_cast<float>(h));
}

void Basic_GL_View::renderGL(int w, int h, float aspect)
{
    if (atomicDebugFlag)
        logDebug("Basic_XGL_View::renderGL, w:$, h:$ - override me", w, h);
    if (callBackRenderGL)
        callBackRenderGL(w, h, aspect);
}

void Basic_GL_View::updateGLWidget()
{
    QPointer<Basic_GL_View> self(this);
    qt::run_in_Gui_Thread([self] {
        if (self)
            self->update();
    });
}

} // namespace orv
