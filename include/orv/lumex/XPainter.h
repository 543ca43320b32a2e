#ifndef ORV_LUMEX_XPAINTER_H
#define ORV_LUMEX_XPAINTER_H

#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace orv {

// The painter of the framework's drawn components: shorthand calls that draw in a colour,
// width and pen style and leave the painter's state as they found it.
class ORV_LUMEX_EXPORT XPainter : public QPainter
{
public:
    explicit XPainter(QPaintDevice* device);

    // text at (x, y), the left end of the base line, with the current pen and font
    void drawString(int x, int y, const QString& text);
    void drawXLine(double x1, double y1, double x2, double y2, double width, QColor color, Qt::PenStyle style);
    void drawXLine(QPointF p1, QPointF p2, double width, QColor color, Qt::PenStyle style);
    void drawXRect(const QRectF& rect, double width, QColor color, Qt::PenStyle style);
    // outline with a plain pen of the colour and the current brush
    void drawCircle(QPointF centre, double radius, QColor color);
    void fillCircle(QPointF centre, double radius, QColor penColor, double penWidth, QColor fill);
    void setAntiAlias(bool on);

    // solid brush of the colour, square cap, bevel join
    static QPen makePen(double width, const QColor& color, Qt::PenStyle style);
};

} // namespace orv

#endif
