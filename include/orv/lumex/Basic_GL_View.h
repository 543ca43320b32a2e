#ifndef ORV_LUMEX_BASIC_GL_VIEW_H
#define ORV_LUMEX_BASIC_GL_VIEW_H

#include <orv/XAtomic.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>

#include <functional>

namespace orv {

// An OpenGL view on Qt's own paint cycle that hands set-up, resize and render to
// callbacks (width, height, aspect ratio), so it can be used without a subclass.
class ORV_LUMEX_EXPORT Basic_GL_View : public QOpenGLWidget,
                                       public XEventPropagation<Basic_GL_View>,
                                       public QOpenGLFunctions_2_1
{
public:
    Basic_GL_View();
    ~Basic_GL_View() override;

    bool event(QEvent* e) override;

    virtual void iniGL();
    virtual void resizeGL(int w, int h, float aspect);
    virtual void renderGL(int w, int h, float aspect);
    // Repaints from any thread.
    virtual void updateGLWidget();

    std::function<void()> callBackIniGL;
    std::function<void(int, int, float)> callBackResizeGL;
    std::function<void(int, int, float)> callBackRenderGL;

    static XAtomic<bool> atomicDebugFlag;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
};

} // namespace orv

#endif
