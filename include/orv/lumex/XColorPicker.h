#ifndef ORV_LUMEX_XCOLORPICKER_H
#define ORV_LUMEX_XCOLORPICKER_H

#include <orv/XEventListener.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace orv {

// Drawn colour chooser: an HSV wheel (angle = hue, radius = saturation), a value slider and a
// swatch; a drag with Control or Shift held picks a colour from the screen.
class ORV_LUMEX_EXPORT XColorPicker : public XWidget2D
{
public:
    XColorPicker();
    ~XColorPicker() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // stores, redraws and fires listenerColor
    void setColor(const QColor& c);
    QColor color() const { return currentColor; }
    // D = min(width, height) - 20
    int wheelSize() const;
    int sliderWidth() const;
    QRegion wheelRegion() const { return regionWheel; }
    QRegion sliderRegion() const { return regionSlider; }

    XEventListener<std::function<void(QColor)>> listenerColor;

protected:
    void paintEvent(QPaintEvent* e) override;

    QColor colorForPoint(const QPoint& p) const;
    bool checkIfSaturationForPointIsGood(const QPoint& p) const;
    void drawWheel();
    void drawSlider();
    void drawWheelDot(QPainter& painter);
    void drawSliderBar(QPainter& painter);

private:
    void onPress(const XMouseEvent& e);
    void onDrag(const XMouseEvent& e);
    void rebuildImage();

    QImage image;
    QPoint lastPoint{0, 0};
    int margin = 5;
    int sliderWidthBase = 100;
    QRegion regionWheel;
    QRegion regionSlider;
    QColor currentColor{Qt::white};
    bool wheelActive = false;
    bool sliderActive = false;
};

} // namespace orv

#endif
