/*
 * Draws lines, rectangles and circles with a pen made for the one call. The shape methods put
 * save() and restore() around their pen and brush changes, so the caller's settings come back
 * afterwards. setAntiAlias has no such pair, so its hint stays in force for later drawing.
 */
#include <orv/lumex/XPainter.h>

namespace orv {

XPainter::XPainter(QPaintDevice* device) : QPainter(device) {}

QPen XPainter::makePen(double width, const QColor& color, Qt::PenStyle style)
{
    // The square cap lengthens a line by half the pen width at both ends: width 4 adds 2 on each
    // side.
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

void XPainter::drawString(int x, int y, const QString& text)
{
    drawText(QPointF(x, y), text);
}

void XPainter::drawXLine(double x1, double y1, double x2, double y2, double width, QColor color, Qt::PenStyle style)
{
    drawXLine(QPointF(x1, y1), QPointF(x2, y2), width, color, style);
}

void XPainter::drawXLine(QPointF p1, QPointF p2, double width, QColor color, Qt::PenStyle style)
{
    save();
    setPen(makePen(width, color, style));
    drawLine(p1, p2);
    restore();
}

void XPainter::drawXRect(const QRectF& rect, double width, QColor color, Qt::PenStyle style)
{
    save();
    setPen(makePen(width, color, style));
    setBrush(Qt::NoBrush);
    drawRect(rect);
    restore();
}

void XPainter::drawCircle(QPointF centre, double radius, QColor color)
{
    save();
    // The brush is left alone, so the circle is filled with whatever brush the caller has set.
    setPen(color);
    drawEllipse(centre, radius, radius);
    restore();
}

void XPainter::fillCircle(QPointF centre, double radius, QColor penColor, double penWidth, QColor fill)
{
    save();
    setPen(makePen(penWidth, penColor, Qt::SolidLine));
    setBrush(QBrush(fill, Qt::SolidPattern));
    drawEllipse(centre, radius, radius);
    restore();
}

void XPainter::setAntiAlias(bool on)
{
    setRenderHint(QPainter::Antialiasing, on);
}

} // namespace orv
