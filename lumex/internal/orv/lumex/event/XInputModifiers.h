#ifndef ORV_LUMEX_EVENT_XINPUTMODIFIERS_H
#define ORV_LUMEX_EVENT_XINPUTMODIFIERS_H

#include <orv/lumex/lumex_export.h>

#include <QString>

class QInputEvent;

namespace orv {

// The keyboard modifier tests shared by the mouse, wheel and touch wrappers.
struct ORV_LUMEX_EXPORT XInputModifiers
{
    // the modifier bits; a null event ends the program
    static int modifiers(const QInputEvent* event);
    static bool hasModifiers(const QInputEvent* event) { return modifiers(event) != 0; }
    static bool isShift(const QInputEvent* event);
    static bool isControl(const QInputEvent* event);
    static bool isAlt(const QInputEvent* event);
    // Shift, Control or Alt (Meta does not count)
    static bool isAnyMetaKey(const QInputEvent* event);
    // "META ( , SHIFT, ALT, CONTROL )" with the held ones, or empty
    static QString metaText(const QInputEvent* event);
};

} // namespace orv

#endif
