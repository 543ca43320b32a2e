#ifndef ORV_LUMEX_XCOLORLABEL_H
#define ORV_LUMEX_XCOLORLABEL_H

#include <orv/XEventListener.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>

#include <functional>

namespace orv {

// Fixed-width colour swatch; a click opens the colour dialog and reports the new colour.
class ORV_LUMEX_EXPORT XColorLabel : public XLabel
{
public:
    XColorLabel();
    ~XColorLabel() override;

    void setCol(const QColor& c);
    QColor color() const { return col; }
    void setWidth(unsigned int width);
    // true: only a Control-click opens the dialog; false: a click with no modifier
    void set_control_key_need(bool on) { controlKeyNeed = on; }
    bool is_control_key_need() const { return controlKeyNeed; }

    XEventListener<std::function<void(QColor)>> listenerColor;

private:
    void onClick(const XMouseEvent& e);

    QColor col;
    bool controlKeyNeed = false;
};

} // namespace orv

#endif
