/*
 * Reads rotation, position and modifiers from a wrapped Qt wheel event.
 */
#include <orv/lumex/event/XWheelEvent.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/event/XInputModifiers.h>

#include <cstdlib>

namespace orv {

int XWheelEvent::deltaOf(const QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // The axis with the larger movement wins, with its sign, and a tie goes to y: (0, 120) gives
    // 120 and (-240, 120) gives -240. Horizontal scrolling thus yields a delta too.
    return std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
}

int XWheelEvent::delta() const
{
    return deltaOf(event());
}

QPoint XWheelEvent::pos() const
{
    // The position has fractions and is rounded to whole pixels.
    return event()->position().toPoint();
}

bool XWheelEvent::isShift() const
{
    return XInputModifiers::isShift(event());
}

bool XWheelEvent::isControl() const
{
    return XInputModifiers::isControl(event());
}

bool XWheelEvent::isAlt() const
{
    return XInputModifiers::isAlt(event());
}

bool XWheelEvent::isAnyMetaKey() const
{
    return XInputModifiers::isAnyMetaKey(event());
}

QString XWheelEvent::toString() const
{
    return xprintF("DELTA: $, POS: $, ", delta(), pos()) + XInputModifiers::metaText(event());
}

} // namespace orv
