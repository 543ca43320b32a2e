#ifndef ORV_LUMEX_BASICGLVIEW_H
#define ORV_LUMEX_BASICGLVIEW_H

#include <orv/XAtomic.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>
#include <QString>

namespace orv {

class XPainter;

// Base of OpenGL views that draw a 3-D scene (renderGLF) and a 2-D overlay
// (paintOverlay2D) on every paint. The scene's OpenGL state is saved before and
// restored after renderGLF, so scene and overlay never see each other's settings.
class ORV_LUMEX_EXPORT BasicGLView : public QOpenGLWidget,
                                     public XEventPropagation<BasicGLView>,
                                     public QOpenGLFunctions_2_1
{
public:
    BasicGLView();
    ~BasicGLView() override;

    bool event(QEvent* e) override;

    virtual void paintOverlay2D(XPainter& painter);
    // viewport over the widget, 45-degree perspective, identity model-view
    virtual void resizeGLF(float w, float h, float aspect);
    virtual void renderGLF(float w, float h);
    virtual void iniGL();
    // Repaints from any thread.
    virtual void updateGLWidget();
    virtual float getModelDimension();

    // the context's GL_VERSION text, known after initializeGL
    QString strGLVersion;

    static XAtomic<bool> atomicDebugFlag;
    // paints counted while the debug switch is on
    static unsigned int counterPaint;

protected:
    void paintEvent(QPaintEvent* e) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    // Qt's own render path (grabFramebuffer) draws the same frame as paintEvent
    void paintGL() override;

private:
    void drawScene();
    void drawOverlay();
};

} // namespace orv

#endif
