/*
 * Draws an animated widget: each paintEvent refreshes the frame rate counter, paints the picture
 * and, when asked for, puts the rate box on top of it.
 */
#include <orv/lumex/XAnimWidget.h>

#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>

namespace orv {

XAnimWidget::XAnimWidget() = default;

XAnimWidget::~XAnimWidget() = default;

void XAnimWidget::paintEvent(QPaintEvent*)
{
    // Refreshed before flagPaintAnim is tested, so paint events count even while the picture is
    // switched off.
    fps.refresh();
    XPainter painter(this);
    if (!flagPaintAnim)
        return;
    paintAnim(painter);
    if (flagPaintFPS)
        paintFPS(painter);
}

void XAnimWidget::paintAnim(XPainter& painter)
{
    painter.fillRect(QRect(0, 0, width() - 1, height() - 1), Qt::white);
}

QString XAnimWidget::fpsText() const
{
    if (!flagFPSValue)
        return QStringLiteral("FPS: 0.0");
    return xprintF("FPS: $", static_cast<double>(fps.rate()));
}

void XAnimWidget::paintFPS(XPainter& painter)
{
    painter.save();
    painter.setPen(QPen(Qt::yellow));
    const QRect box(50, 30, 210, 30);
    painter.fillRect(box, QColor(0, 0, 0, 128));
    painter.drawRect(box);
    painter.drawText(QPointF(60.0, 50.0), fpsText());
    painter.restore();
}

} // namespace orv
