#ifndef ORV_LUMEX_XANIMWIDGET_H
#define ORV_LUMEX_XANIMWIDGET_H

#include <orv/FPS.h>
#include <orv/XAtomic.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/lumex_export.h>

#include <QWidget>

namespace orv {

class XPainter;

// Base of animated drawn widgets: every paint counts a frame, then paints the picture
// (paintAnim) and, on request, a frames-per-second overlay (paintFPS).
class ORV_LUMEX_EXPORT XAnimWidget : public XWidget2D
{
public:
    XAnimWidget();
    ~XAnimWidget() override;

    virtual void paintAnim(XPainter& painter);
    virtual void paintFPS(XPainter& painter);

    // the overlay's text: "FPS: <rate>" or "FPS: 0.0"
    QString fpsText() const;
    const FPS& meter() const { return fps; }

    XAtomic<bool> flagPaintAnim{false};
    XAtomic<bool> flagPaintFPS{false};
    XAtomic<bool> flagFPSValue{false};

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    FPS fps;
};

} // namespace orv

#endif
