#ifndef ORV_LUMEX_D2_XGRID_H
#define ORV_LUMEX_D2_XGRID_H

#include <orv/lumex/lumex_export.h>

namespace orv {

class XPainter;

// Something drawn over a view's contents in view coordinates.
class ORV_LUMEX_EXPORT XGrid
{
public:
    XGrid() = default;
    XGrid(const XGrid&) = default;
    XGrid& operator=(const XGrid&) = default;
    virtual ~XGrid();

    virtual void draw(XPainter& p) = 0;

    bool is_enabled() const { return enabled; }
    void set_enabled(bool on) { enabled = on; }

private:
    bool enabled = true;
};

} // namespace orv

#endif
