/*
 * Fills free space between other components. It grows in both directions unless setArgs()
 * restricts it, so a layout gives it a share of the extra space. It also reports mouse hits, so
 * the area it covers is attributed to it rather than to the panel behind.
 */
#include <orv/lumex/lwComponents/LWSpacer.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>

namespace orv {
namespace LW {

Spacer::Spacer()
{
    setInsets(0, 0, 0, 0);
    colorBackground = Qt::transparent;
    flags |= GROW_WIDTH | GROW_HEIGHT;
}

QString Spacer::toString() const
{
    if (hasName())
        return xprintF("Spacer@$, size:$", getName(), qt::toString(rect.size()));
    return QStringLiteral("Spacer");
}

void Spacer::draw(XPainter& p)
{
    p.fillRect(rect, colorBackground);
}

void Spacer::lw_mouse_action(HitStack& hits, const LWMouseEvent& ev)
{
    push_self(hits, ev, "Spacer");
}

Spacer* Spacer::setArgs(bool growWidth, bool growHeight)
{
    set_can_grow_width(growWidth);
    set_can_grow_height(growHeight);
    return this;
}

} // namespace LW
} // namespace orv
