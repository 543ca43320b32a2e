/*
 * Reads key and modifiers from a wrapped Qt key event, where a missing event is a fatal error.
 */
#include <orv/lumex/event/XOrvKeyEvent.h>

#include <orv/ErrorHandling.h>
#include <orv/XPrint.h>

namespace orv {

namespace {
// X11/evdev scan code of the right Control key
constexpr quint32 kScanCodeControlRight = 105;
} // namespace

const QKeyEvent* XOrvKeyEvent::checked() const
{
    if (!event())
        ORV_FATAL_NULL("event() == NULL");
    return event();
}

int XOrvKeyEvent::key() const
{
    return checked()->key();
}

int XOrvKeyEvent::modifiers() const
{
    return static_cast<int>(checked()->modifiers());
}

bool XOrvKeyEvent::isControlKeyRight() const
{
    // Qt reports the same key() for both Control keys, so the scan code decides. A missing event
    // gives false here.
    return event() && event()->nativeScanCode() == kScanCodeControlRight;
}

QString XOrvKeyEvent::toString() const
{
    return xprintF("key:$", key());
}

} // namespace orv
