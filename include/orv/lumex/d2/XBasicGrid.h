#ifndef ORV_LUMEX_D2_XBASICGRID_H
#define ORV_LUMEX_D2_XBASICGRID_H

#include <orv/lumex/d2/XGrid.h>

namespace orv {

// Square lines every spacing units up to the extent, with thick axes.
class ORV_LUMEX_EXPORT XBasicGrid : public XGrid
{
public:
    XBasicGrid() = default;
    XBasicGrid(double spacing, double extent) : spacing(spacing), extent(extent) {}

    void draw(XPainter& p) override;

    double spacing = 100.0;
    double extent = 3000.0;
};

} // namespace orv

#endif
