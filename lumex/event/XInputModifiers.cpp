/*
 * Answers which of Shift, Control and Alt are held during a Qt input event, and builds a text from
 * them. Each query reads the event through modifiers(), where a null event is a fatal error.
 */
#include <orv/lumex/event/XInputModifiers.h>

#include <orv/ErrorHandling.h>

#include <QInputEvent>

namespace orv {

int XInputModifiers::modifiers(const QInputEvent* event)
{
    if (!event)
        ORV_FATAL_NULL("event() == NULL");
    return static_cast<int>(event->modifiers());
}

bool XInputModifiers::isShift(const QInputEvent* event)
{
    return (modifiers(event) & Qt::ShiftModifier) != 0;
}

bool XInputModifiers::isControl(const QInputEvent* event)
{
    return (modifiers(event) & Qt::ControlModifier) != 0;
}

bool XInputModifiers::isAlt(const QInputEvent* event)
{
    return (modifiers(event) & Qt::AltModifier) != 0;
}

bool XInputModifiers::isAnyMetaKey(const QInputEvent* event)
{
    // Qt::MetaModifier is not part of the mask, so that modifier alone gives false.
    return (modifiers(event) & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// Empty when none of the three is held; Shift with Alt gives "META ( , SHIFT, ALT )".
QString XInputModifiers::metaText(const QInputEvent* event)
{
    if (!isAnyMetaKey(event))
        return QString();
    QString text = QStringLiteral("META ( ");
    if (isShift(event))
        text += QStringLiteral(", SHIFT");
    if (isAlt(event))
        text += QStringLiteral(", ALT");
    if (isControl(event))
        text += QStringLiteral(", CONTROL");
    text += QStringLiteral(" )");
    return text;
}

} // namespace orv
