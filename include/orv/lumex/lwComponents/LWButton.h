#ifndef ORV_LUMEX_LWCOMPONENTS_LWBUTTON_H
#define ORV_LUMEX_LWCOMPONENTS_LWBUTTON_H

#include <orv/lumex/lwComponents/LWLabel.h>

namespace orv {
namespace LW {

// A label that takes clicks and hover; selectable buttons show the selected colour.
class ORV_LUMEX_EXPORT Button : public Label
{
public:
    Button();
    explicit Button(const QString& text);

    QString toString() const override;
    QString type() const override { return QStringLiteral("Button"); }
    void lw_mouse_action(HitStack& hits, const LWMouseEvent& ev) override;

    QColor colorSelected = QColor("#2F6B32");

protected:
    QColor fillColor() const override;
};

} // namespace LW
} // namespace orv

#endif
