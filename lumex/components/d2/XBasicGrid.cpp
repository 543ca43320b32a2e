/*
 * Draws a square grid of thin lines around the origin, then both axes in width 3 on top. With
 * extent 250 and spacing 100, lines fall at 0, 100 and 200 on either side.
 */
#include <orv/lumex/d2/XBasicGrid.h>

#include <orv/lumex/XPainter.h>

namespace orv {

void XBasicGrid::draw(XPainter& p)
{
    // A spacing of 0 would keep the loops below from ending.
    if (!is_enabled() || spacing <= 0.0)
        return;
    for (double x = 0.0; x < extent; x += spacing) {
        p.drawXLine(x, -extent, x, extent, 1, Qt::black, Qt::SolidLine);
        p.drawXLine(-x, -extent, -x, extent, 1, Qt::black, Qt::SolidLine);
    }
    if (extent > 0.0) {
        for (double y = 0.0; y < extent; y += spacing) {
            p.drawXLine(-extent, y, extent, y, 1, Qt::black, Qt::SolidLine);
            p.drawXLine(-extent, -y, extent, -y, 1, Qt::black, Qt::SolidLine);
        }
    }
    p.drawXLine(-extent, 0, extent, 0, 3, Qt::black, Qt::SolidLine);
    p.drawXLine(0, -extent, 0, extent, 3, Qt::black, Qt::SolidLine);
}

} // namespace orv
