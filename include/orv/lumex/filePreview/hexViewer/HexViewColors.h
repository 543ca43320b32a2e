/*
 * Default light palette of the hex view, with a dark one from a factory. The white textMouse is
 * readable only on lineBackgroundMouse, so change those two together.
 */
#ifndef ORV_LUMEX_FILEPREVIEW_HEXVIEWER_HEXVIEWCOLORS_H
#define ORV_LUMEX_FILEPREVIEW_HEXVIEWER_HEXVIEWCOLORS_H

#include <orv/lumex/lumex_export.h>

#include <QColor>

namespace orv {

// The seven colours of the hex view.
struct ORV_LUMEX_EXPORT HexViewColors
{
    QColor background = Qt::white;
    QColor text = Qt::black;
    QColor lineBackground = Qt::white;
    QColor textMouse = Qt::white;
    QColor lineBackgroundMouse = QColor("#288dcd");
    QColor offsetBackground = QColor(230, 230, 230);
    QColor asciiBackground = QColor(230, 230, 230);

    static HexViewColors dark();
};

} // namespace orv

#endif
