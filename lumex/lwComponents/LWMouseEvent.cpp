/*
 * Pairs a possibly null XMouseEvent with a component-relative position, and prints both for the
 * debug log.
 */
#include <orv/lumex/lwComponents/LWMouseEvent.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/event/XMouseEvent.h>

namespace orv {
namespace LW {

LWMouseEvent::LWMouseEvent(const XMouseEvent* event) : ev(event) {}

QString LWMouseEvent::toString() const
{
    return xprintF("{$}, local pos:$", ev ? ev->toString() : QString(), qt::toString(localPos));
}

} // namespace LW
} // namespace orv
