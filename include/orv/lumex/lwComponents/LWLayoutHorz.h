#ifndef ORV_LUMEX_LWCOMPONENTS_LWLAYOUTHORZ_H
#define ORV_LUMEX_LWCOMPONENTS_LWLAYOUTHORZ_H

#include <orv/lumex/lwComponents/LWLayout.h>

namespace orv {
namespace LW {

// Children side by side, left to right.
class ORV_LUMEX_EXPORT LayoutHorz : public Layout
{
public:
    QSize prefSize() const override { return preferred(true); }
    void do_layout(QSize extra) override { place(extra, true); }
};

} // namespace LW
} // namespace orv

#endif
