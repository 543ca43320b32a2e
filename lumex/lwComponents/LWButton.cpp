/*
 * Adds state-dependent colours and mouse hits to a label. fillColor() tests selection before
 * hover, so a selected button keeps colorSelected while the mouse is over it.
 */
#include <orv/lumex/lwComponents/LWButton.h>

namespace orv {
namespace LW {

Button::Button() = default;

Button::Button(const QString& text) : Label(text) {}

QString Button::toString() const
{
    return describe("Button");
}

void Button::lw_mouse_action(HitStack& hits, const LWMouseEvent& ev)
{
    push_self(hits, ev, "Button");
}

QColor Button::fillColor() const
{
    if (is_selected())
        return colorSelected;
    if (is_hoover())
        return colorHoover;
    return colorBackground;
}

} // namespace LW
} // namespace orv
