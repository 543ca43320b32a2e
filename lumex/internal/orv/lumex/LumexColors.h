#ifndef ORV_LUMEX_LUMEXCOLORS_H
#define ORV_LUMEX_LUMEXCOLORS_H

#include <orv/lumex/lumex_export.h>

#include <QColor>

namespace orv {

// Colours shared by the widgets and tool windows.
ORV_LUMEX_EXPORT extern const QColor colDarkBackground;  // "#1d2125"
ORV_LUMEX_EXPORT extern const QColor colDarkPanel;       // "#2d3339"
ORV_LUMEX_EXPORT extern const QColor colLightBackground; // "#efefef"
ORV_LUMEX_EXPORT extern const QColor colWhite;

} // namespace orv

#endif
