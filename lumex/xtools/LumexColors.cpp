/*
 * Defines four shared colours, two dark and two light, as constants.
 */
#include <orv/lumex/LumexColors.h>

namespace orv {

const QColor colDarkBackground(0x1d, 0x21, 0x25);
const QColor colDarkPanel(0x2d, 0x33, 0x39);
const QColor colLightBackground(0xef, 0xef, 0xef);
const QColor colWhite(Qt::white);

} // namespace orv
