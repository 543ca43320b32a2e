/*
 * Carries one touch gesture as its sampled points, a direction and a duration, and turns the
 * direction and the points into text.
 */
#include <orv/lumex/event/XBasicTouchEvent.h>

#include <orv/XPrint.h>

#include <utility>

namespace orv {

XBasicTouchEvent::XBasicTouchEvent(std::vector<QPoint> points_, int direction_, qint64 duration_)
    : points(std::move(points_)), direction(direction_), duration(duration_)
{}

QString XBasicTouchEvent::toString() const
{
    switch (direction) {
    case TOP:
        return QStringLiteral("TOP");
    case RIGHT:
        return QStringLiteral("RIGHT");
    case BOTTOM:
        return QStringLiteral("BOTTOM");
    case LEFT:
        return QStringLiteral("LEFT");
    default:
        return QStringLiteral("??? DIRECTION");
    }
}

// Up to nine points are listed in full. From ten on, the first five and the last five are listed,
// so the two ranges never overlap. With 12 points the text shows indexes 0 to 4, then dots, then 7
// to 11, while the count in brackets still says 12.
QString XBasicTouchEvent::toStringPoints() const
{
    auto pointText = [](const QPoint& p) { return xprintF("$/$", p.x(), p.y()); };
    const std::size_t n = points.size();
    QString text = xprintF("[$] {", n);
    if (n < 10) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0)
                text += QStringLiteral(", ");
            text += pointText(points[i]);
        }
    } else {
        for (std::size_t i = 0; i < 5; ++i)
            text += pointText(points[i]) + QStringLiteral(", ");
        text += QStringLiteral("... ");
        for (std::size_t i = n - 5; i < n; ++i) {
            if (i > n - 5)
                text += QStringLiteral(", ");
            text += pointText(points[i]);
        }
    }
    text += QStringLiteral("}");
    return text;
}

} // namespace orv
