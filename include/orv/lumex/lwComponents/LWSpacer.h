/*
 * Takes up slack between neighbours in a layout: it asks for only 10 by 10 pixels, relies on the
 * grow flags for anything beyond that, and reports that it does not eat mouse events.
 */
#ifndef ORV_LUMEX_LWCOMPONENTS_LWSPACER_H
#define ORV_LUMEX_LWCOMPONENTS_LWSPACER_H

#include <orv/lumex/lwComponents/LWComponent.h>

namespace orv {
namespace LW {

// Empty room that grows in both directions.
class ORV_LUMEX_EXPORT Spacer : public Component
{
public:
    Spacer();

    QString toString() const override;
    QString type() const override { return QStringLiteral("Spacer"); }
    QSize prefSize() const override { return QSize(10, 10); }
    void draw(XPainter& p) override;
    void lw_mouse_action(HitStack& hits, const LWMouseEvent& ev) override;
    bool eatsMouseEvents() const override { return false; }

    Spacer* setArgs(bool growWidth, bool growHeight);
};

} // namespace LW
} // namespace orv

#endif
