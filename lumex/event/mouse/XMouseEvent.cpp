/*
 * Gives access to the position, buttons and modifiers of a wrapped Qt mouse event and prints them
 * as text. Button queries meet in hasButton, and modifier queries are passed on to
 * XInputModifiers.
 */
#include <orv/lumex/event/XMouseEvent.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/event/XInputModifiers.h>

namespace orv {

QPoint XMouseEvent::pos() const
{
    return event()->pos();
}

QPoint XMouseEvent::posGlobal() const
{
    return event()->globalPos();
}

Vector2 XMouseEvent::getVPos() const
{
    // localPos keeps fractions of a pixel that pos() rounds away.
    const QPointF p = event()->localPos();
    return Vector2(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

// With own set, the question is which button caused the event, otherwise which ones are held. In a
// move no button is the cause, so own gives false for each; in a release the button just let go is
// no longer among the held ones.
bool XMouseEvent::hasButton(Qt::MouseButton button, bool own) const
{
    return own ? event()->button() == button : (event()->buttons() & button) != 0;
}

bool XMouseEvent::isLeftButton(bool own) const
{
    return hasButton(Qt::LeftButton, own);
}

bool XMouseEvent::isRightButton(bool own) const
{
    return hasButton(Qt::RightButton, own);
}

bool XMouseEvent::isMiddleButton(bool own) const
{
    return hasButton(Qt::MiddleButton, own);
}

bool XMouseEvent::isAnyButton() const
{
    // Further buttons, such as back and forward, do not count.
    return (event()->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0;
}

int XMouseEvent::modifiers() const
{
    return XInputModifiers::modifiers(event());
}

bool XMouseEvent::hasModifiers() const
{
    return XInputModifiers::hasModifiers(event());
}

bool XMouseEvent::isShift() const
{
    return XInputModifiers::isShift(event());
}

bool XMouseEvent::isControl() const
{
    return XInputModifiers::isControl(event());
}

bool XMouseEvent::isAlt() const
{
    return XInputModifiers::isAlt(event());
}

bool XMouseEvent::isAnyMetaKey() const
{
    return XInputModifiers::isAnyMetaKey(event());
}

QString XMouseEvent::toString() const
{
    QString text = QStringLiteral("Mouse {");
    text += xprintF("POS: $, ", pos());
    text += XInputModifiers::metaText(event());
    // Lists held buttons, so a left press ends in "BUTTON (, LEFT)}", while the release of a
    // single button has no button part.
    if (isAnyButton()) {
        text += QStringLiteral("BUTTON (");
        if (isLeftButton(false))
            text += QStringLiteral(", LEFT");
        if (isRightButton(false))
            text += QStringLiteral(", RIGHT");
        if (isMiddleButton(false))
            text += QStringLiteral(", MIDDLE");
        text += QStringLiteral(")");
    }
    text += QStringLiteral("}");
    return text;
}

} // namespace orv
