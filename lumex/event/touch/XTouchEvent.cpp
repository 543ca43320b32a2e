/*
 * Wraps a Qt touch event with queries for its phase, its point states and the keyboard modifiers,
 * and joins them into one line of text. Phase and state queries reach the event through checked(),
 * which reports a null event as fatal, while the modifier queries hand the pointer to
 * XInputModifiers as it is.
 */
#include <orv/lumex/event/XTouchEvent.h>

#include <orv/ErrorHandling.h>
#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/event/XInputModifiers.h>

#include <QTouchDevice>

namespace orv {

const QTouchEvent* XTouchEvent::checked() const
{
    if (!event())
        ORV_FATAL_NULL("event() == NULL");
    return event();
}

bool XTouchEvent::is_Begin() const
{
    return checked()->type() == QEvent::TouchBegin;
}

bool XTouchEvent::is_Update() const
{
    return checked()->type() == QEvent::TouchUpdate;
}

bool XTouchEvent::is_End() const
{
    return checked()->type() == QEvent::TouchEnd;
}

// Qt combines the states of all points in the event into one set of flags, so several of the state
// queries can be true at once, for example when one finger moves while another is pressed.
bool XTouchEvent::hasState(Qt::TouchPointState state) const
{
    return (checked()->touchPointStates() & state) != 0;
}

bool XTouchEvent::isTouchPointPressed() const
{
    return hasState(Qt::TouchPointPressed);
}

bool XTouchEvent::isTouchPointMoved() const
{
    return hasState(Qt::TouchPointMoved);
}

bool XTouchEvent::isTouchPointStationary() const
{
    return hasState(Qt::TouchPointStationary);
}

bool XTouchEvent::isTouchPointReleased() const
{
    return hasState(Qt::TouchPointReleased);
}

// Hands out a reference into the Qt event, not a copy, so the list must not be used after the
// event is gone.
const QList<QTouchEvent::TouchPoint>& XTouchEvent::touchPoints() const
{
    if (!event())
        ORV_FATAL_NULL("e == NULL");
    return event()->touchPoints();
}

int XTouchEvent::modifiers() const
{
    return XInputModifiers::modifiers(event());
}

bool XTouchEvent::isShift() const
{
    return XInputModifiers::isShift(event());
}

bool XTouchEvent::isControl() const
{
    return XInputModifiers::isControl(event());
}

bool XTouchEvent::isAlt() const
{
    return XInputModifiers::isAlt(event());
}

bool XTouchEvent::isAnyMetaKey() const
{
    return XInputModifiers::isAnyMetaKey(event());
}

bool XTouchEvent::hasTouchDevice()
{
    return !QTouchDevice::devices().isEmpty();
}

QString XTouchEvent::toString() const
{
    // Taken first so that a null event is reported before the modifier queries receive it.
    const QTouchEvent* e = checked();
    QString head;
    if (isAnyMetaKey()) {
        head += QStringLiteral("META { ");
        if (isShift())
            head += QStringLiteral("SHIFT ");
        if (isControl())
            head += QStringLiteral("CONTROL ");
        if (isAlt())
            head += QStringLiteral("ALT ");
        head += QStringLiteral("}");
    }
    switch (e->type()) {
    case QEvent::TouchBegin:
        head += QStringLiteral("BEGIN:");
        break;
    case QEvent::TouchUpdate:
        head += QStringLiteral("UPDATE:");
        break;
    case QEvent::TouchEnd:
        head += QStringLiteral("END:");
        break;
    // A QEvent::TouchCancel ends up here, as it matches none of the three phases.
    default:
        head += xprintF("UNKNOWN TYPE:$", static_cast<int>(e->type()));
        break;
    }
    head += QStringLiteral(" ");
    if (isTouchPointPressed())
        head += QStringLiteral("Pressed |");
    if (isTouchPointStationary())
        head += QStringLiteral("Stationary |");
    if (isTouchPointMoved())
        head += QStringLiteral("Moved |");
    if (isTouchPointReleased())
        head += QStringLiteral("Released |");
    // Each state leaves a separator behind it, so the last one is cut off: "Pressed |Moved |"
    // becomes "Pressed |Moved".
    if (head.endsWith(QStringLiteral(" |")))
        head.chop(2);

    QString text = xprintF("$ TP[$] {", head, e->touchPoints().size());
    // The cast drops the fraction, so 12.9 is printed as 12. Each point shows its id, then its
    // previous and its current position.
    auto truncated = [](const QPointF& p) { return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y())); };
    for (const QTouchEvent::TouchPoint& tp : e->touchPoints())
        text += xprintF("<$>($, $),", tp.id(), truncated(tp.lastPos()), truncated(tp.pos()));
    text += QStringLiteral("}");
    return text;
}

} // namespace orv
