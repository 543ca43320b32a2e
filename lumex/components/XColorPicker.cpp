/*
 * Lets the user pick a colour from a hue and saturation wheel and a brightness bar. Both are drawn
 * into a cached image, and the regions recorded while drawing decide which of them a mouse press
 * belongs to. The press or drag point is turned into a colour, and setColor stores it, redraws and
 * informs the listeners. The drawing and the reverse calculation share wheelSize, margin and the
 * turn of 105 degrees, so these must be changed together.
 */
#include <orv/lumex/XColorPicker.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/XTools.h>

#include <QConicalGradient>
#include <QCursor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
// 105 degrees in radians, matching the rotate(-105) of the drawing code.
constexpr double rad105 = 1.8325957145940461;
constexpr double twoPi = 6.283185307179586;
} // namespace

XColorPicker::XColorPicker()
{
    setMinimumSize(150, 80);
    setMaximumSize(2000, 2000);
    setCursor(Qt::CrossCursor);
    listenerMousePress += [this](const XMouseEvent& e) { onPress(e); };
    listenerMouseDrag += [this](const XMouseEvent& e) { onDrag(e); };
    listenerMouseRelease += [this](const XMouseEvent&) {
        wheelActive = false;
        sliderActive = false;
    };
    // The image has to follow the widget size, because paintEvent copies it unscaled and
    // colorForPoint rejects points outside it.
    listenerResize += [this](const XResizeEvent&) {
        rebuildImage();
        update();
    };
}

XColorPicker::~XColorPicker() = default;

QSize XColorPicker::sizeHint() const
{
    return QWidget::sizeHint();
}

QSize XColorPicker::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

int XColorPicker::wheelSize() const
{
    return std::min(width(), height()) - 20;
}

int XColorPicker::sliderWidth() const
{
    // The bar widens with the wheel and is scaled by maximumWidth, so another maximum size also
    // changes the bar.
    return static_cast<int>(static_cast<double>(sliderWidthBase) * (sliderWidthBase + wheelSize()) / maximumWidth());
}

void XColorPicker::rebuildImage()
{
    // An empty widget size gives a null image, which both draw methods leave untouched.
    image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    drawWheel();
    drawSlider();
}

void XColorPicker::setColor(const QColor& c)
{
    currentColor = c;
    if (image.size() != size())
        image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    drawWheel();
    drawSlider();
    update();
    // Fires on calls from code as well, not just after mouse input, so a listener that calls
    // setColor would call itself again.
    listenerColor.fire(c);
}

void XColorPicker::drawWheel()
{
    if (image.isNull())
        return;
    const int D = wheelSize();
    const int R = D / 2;
    const int m = margin;
    // Clears the whole image, the bar included, so drawSlider has to run after drawWheel.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(R, R);
    // QPainter turns clockwise for positive angles, so this moves red 105 degrees counterclockwise
    // from the right-hand side.
    p.rotate(-105);
    QConicalGradient conical(0, 0, 0);
    conical.setColorAt(0.0, Qt::red);
    conical.setColorAt(1.0 / 6.0, Qt::yellow);
    conical.setColorAt(0.375, Qt::green);
    conical.setColorAt(0.5, Qt::cyan);
    conical.setColorAt(2.0 / 3.0, Qt::blue);
    conical.setColorAt(0.875, Qt::magenta);
    conical.setColorAt(1.0, Qt::red);
    p.setPen(Qt::NoPen);
    p.setBrush(conical);
    p.drawEllipse(QPointF(0, 0), R - m, R - m);
    // White fading outwards lays the saturation over the hues: 0 in the centre, full at the rim.
    QRadialGradient radial(0, 0, R);
    radial.setColorAt(0.0, Qt::white);
    radial.setColorAt(1.0, Qt::transparent);
    p.setBrush(radial);
    p.drawEllipse(QPointF(0, 0), R - m, R - m);
    // The same circle as the one painted, so a press in the margin around it does not count as the
    // wheel.
    regionWheel = QRegion(R - (D - 2 * m) / 2, R - (D - 2 * m) / 2, D - 2 * m, D - 2 * m, QRegion::Ellipse);
}

void XColorPicker::drawSlider()
{
    if (image.isNull())
        return;
    const int D = wheelSize();
    const int m = margin;
    const QRect rect(D, m, sliderWidth(), D - 2 * m);
    QPainter p(&image);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(1.0, Qt::black);
    p.fillRect(rect, gradient);
    regionSlider = QRegion(rect);
}

void XColorPicker::drawWheelDot(QPainter& painter)
{
    const double r = (std::min(width(), height()) - 20) / 2;
    painter.save();
    painter.translate(r, r);
    // Hue grows counterclockwise while rotate goes clockwise, hence 360 minus hue. Greys have hue
    // -1 in Qt and are drawn as hue 0.
    painter.rotate(360.0 - std::max(0, currentColor.hue()));
    painter.rotate(-105);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    // After the rotations the x axis points along the hue, and the saturation is the distance from
    // the centre.
    painter.drawEllipse(QPointF(currentColor.saturationF() * r, 0), 4, 4);
    painter.restore();
}

void XColorPicker::drawSliderBar(QPainter& painter)
{
    const int D = wheelSize();
    const int m = margin;
    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    // Brightness 1 puts the marker at the top of the bar and 0 at the bottom.
    painter.drawRect(QRectF(D, (D - 2 * m) * (1.0 - currentColor.valueF()) + m, sliderWidth(), 4));
    painter.restore();
}

void XColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The markers are painted over the cached image and not into it, so they leave no traces when
    // they move.
    painter.drawImage(0, 0, image);
    drawWheelDot(painter);
    drawSliderBar(painter);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // The preview square in the lower left corner scales with the wheel: for a wheel size of 100
    // it has 12 pixels a side and a gap of 2.4.
    const double a = 0.12 * wheelSize();
    const double b = a / 5;
    painter.setBrush(currentColor);
    painter.drawRect(QRectF(b, height() - a - b, a, a));
}

QColor XColorPicker::colorForPoint(const QPoint& p) const
{
    if (!image.rect().contains(p)) {
        logWarning("XColorPicker::colorForPoint, img ! point:$, img-size:$", qt::toString(p),
                   qt::toString(image.size()));
        return QColor();
    }
    const double D = wheelSize();
    if (wheelActive) {
        // Maps the wheel to -1..1 with y pointing up, then undoes the turn. For D = 100 the point
        // (50, 0) gives x = 0 and y = 1, an angle of 90 - 105 = -15 degrees, and so hue 345 with
        // saturation 1. The brightness is kept from the current colour.
        const double x = 2.0 * p.x() / D - 1.0;
        const double y = 1.0 - 2.0 * p.y() / D;
        const double r = std::hypot(x, y);
        double angle = std::atan2(y, x) - rad105;
        if (angle < 0)
            angle += twoPi;
        return QColor::fromHsvF(std::min(angle / twoPi, 1.0), std::min(r, 1.0), currentColor.valueF(), 1.0);
    }
    if (sliderActive) {
        // The top edge gives 1 and the bottom edge 0. With D = 100 and margin 10, y = 30 gives 1 -
        // 20 / 80 = 0.75.
        const double v = 1.0 - static_cast<double>(p.y() - margin) / (D - 2 * margin);
        if (v >= 0.0 && v <= 1.0)
            return QColor::fromHsvF(std::max(0.0, currentColor.hueF()), currentColor.saturationF(), v, 1.0);
    }
    return QColor();
}

// What is tested is the brightness, by the same formula as in colorForPoint, and just while the
// bar is active. A drag above or below the bar then leaves the colour alone.
bool XColorPicker::checkIfSaturationForPointIsGood(const QPoint& p) const
{
    if (!sliderActive)
        return false;
    const double D = wheelSize();
    const double v = 1.0 - static_cast<double>(p.y() - margin) / (D - 2 * margin);
    return v >= 0.0 && v <= 1.0;
}

void XColorPicker::onPress(const XMouseEvent& e)
{
    lastPoint = e.pos();
    // Control or shift is reserved for onDrag, which then takes colours from the screen.
    if (e.isControl() || e.isShift()) {
        logTest("XColorPicker::XColorPicker, mouse press special !");
        return;
    }
    if (regionWheel.contains(lastPoint)) {
        wheelActive = true;
        sliderActive = false;
    } else if (regionSlider.contains(lastPoint)) {
        wheelActive = false;
        sliderActive = true;
    } else {
        return;
    }
    const QColor c = colorForPoint(lastPoint);
    // An invalid colour means the point gave none, and the current one stays.
    if (c.isValid())
        setColor(c);
}

void XColorPicker::onDrag(const XMouseEvent& e)
{
    // The wheel reacts to presses alone; a drag ends its turn, while the bar keeps following the
    // mouse.
    wheelActive = false;
    if (e.isControl() || e.isShift()) {
        logTest("XColorPicker::XColorPicker, mouse drag special !");
        // Uses the global cursor position, so the colour may come from outside the widget.
        const QColor screen = XTools::grabScreenColor(QCursor::pos());
        logTest("colScreen:$", XTools::colorAsString(screen));
        setColor(screen);
        return;
    }
    lastPoint = e.pos();
    if (sliderActive && checkIfSaturationForPointIsGood(lastPoint))
        setColor(colorForPoint(lastPoint));
}

} // namespace orv
