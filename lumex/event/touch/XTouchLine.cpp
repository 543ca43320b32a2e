/*
 * Works out angle, length, quadrant and rectangle crossings of a line from p1 to p2 in screen
 * coordinates. Angles run clockwise with 0 pointing up, so y is flipped because it grows downwards
 * on screen.
 */
#include <orv/lumex/event/XTouchLine.h>

#include <orv/XPrint.h>

#include <QLineF>

#include <cmath>

namespace orv {

namespace {

constexpr float kToDegrees = 57.295776f;

QPoint truncated(const QPointF& p)
{
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// the rectangle's edges: right, bottom, left, top
void edges(const QRect& r, QLineF out[4])
{
    // QRect counts its last pixel as the edge: with x = 0 and width 100, the right edge lies at x
    // = 99.
    out[0] = QLineF(r.topRight(), r.bottomRight());
    out[1] = QLineF(r.bottomRight(), r.bottomLeft());
    out[2] = QLineF(r.bottomLeft(), r.topLeft());
    out[3] = QLineF(r.topLeft(), r.topRight());
}

} // namespace

// The arcsine gives the angle to the horizontal, and the signs of vx and vy place it in the right
// quadrant. From (0, 0) to (10, 10), vy is -10 and a is 45, so the result is 135. A dot would
// divide zero by zero and give NaN, so test isDot first.
float XTouchLine::degreesF() const
{
    const float vx = static_cast<float>(p2.x() - p1.x());
    const float vy = static_cast<float>(p1.y() - p2.y());
    const float a = std::fabs(std::asin(vy / std::sqrt(vx * vx + vy * vy)) * kToDegrees);
    if (vy >= 0.0f)
        return vx >= 0.0f ? 90.0f - a : 270.0f + a;
    return vx >= 0.0f ? 90.0f + a : 270.0f - a;
}

unsigned XTouchLine::degrees() const
{
    if (isDot())
        return 0;
    return static_cast<unsigned>(degreesF());
}

// Quadrants are numbered clockwise from 0 at the upper right. A horizontal line counts as upper, a
// vertical one as right.
unsigned XTouchLine::quadrant() const
{
    const int vx = p2.x() - p1.x();
    const int vy = p1.y() - p2.y();
    if (vy >= 0)
        return vx >= 0 ? 0u : 3u;
    return vx >= 0 ? 1u : 2u;
}

float XTouchLine::length() const
{
    return length(QPointF(p1), QPointF(p2));
}

float XTouchLine::length(const QPointF& a, const QPointF& b)
{
    if (a == b)
        return 0.0f;
    const float dx = static_cast<float>(b.x() - a.x());
    const float dy = static_cast<float>(b.y() - a.y());
    return std::sqrt(dx * dx + dy * dy);
}

XTouchLine::INTERSECT XTouchLine::intersetcsRect_1(const QRect& rect, QPoint& crossing) const
{
    QLineF side[4];
    edges(rect, side);
    const QLineF line(p1, p2);
    for (int i = 0; i < 4; ++i) {
        QPointF at;
        if (line.intersects(side[i], &at) == QLineF::BoundedIntersection) {
            crossing = truncated(at);
            // The loop index becomes the enum value, so edges() must keep the order of the
            // INTERSECT enumerators. The first edge hit in that order is reported, not the one
            // nearest to p1.
            return static_cast<INTERSECT>(i);
        }
    }
    return NOT_INTERESECTED;
}

// With a single hit the result is false, yet crossing1 has been overwritten.
bool XTouchLine::intersetcsRect_2(const QRect& rect, QPoint& crossing1, QPoint& crossing2) const
{
    QLineF side[4];
    edges(rect, side);
    const QLineF line(p1, p2);
    int found = 0;
    for (int i = 0; i < 4 && found < 2; ++i) {
        QPointF at;
        if (line.intersects(side[i], &at) == QLineF::BoundedIntersection) {
            if (found == 0)
                crossing1 = truncated(at);
            else
                crossing2 = truncated(at);
            ++found;
        }
    }
    return found == 2;
}

QString XTouchLine::intersectionToString(INTERSECT value)
{
    switch (value) {
    case RIGHT:
        return QStringLiteral("RIGHT");
    case BOTTOM:
        return QStringLiteral("BOTTOM");
    case LEFT:
        return QStringLiteral("LEFT");
    case TOP:
        return QStringLiteral("TOP");
    case NOT_INTERESECTED:
        return QStringLiteral("NOT_INTERESECTED");
    }
    return QStringLiteral("unknown-enum");
}

QString XTouchLine::toString() const
{
    if (isDot())
        return xprintF("($, $):DOT", p1.x(), p1.y());
    return xprintF("($, $) - ($, $)", p1.x(), p1.y(), p2.x(), p2.y());
}

} // namespace orv
