#ifndef ORV_LUMEX_LWCOMPONENTS_LWLAYOUTVERT_H
#define ORV_LUMEX_LWCOMPONENTS_LWLAYOUTVERT_H

#include <orv/lumex/lwComponents/LWLayout.h>

namespace orv {
namespace LW {

// Children one below the other.
class ORV_LUMEX_EXPORT LayoutVert : public Layout
{
public:
    QSize prefSize() const override { return preferred(false); }
    void do_layout(QSize extra) override { place(extra, false); }
};

} // namespace LW
} // namespace orv

#endif
