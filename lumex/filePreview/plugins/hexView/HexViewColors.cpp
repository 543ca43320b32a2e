/*
 * Supplies the dark palette of the hex view, in which the offset and ASCII columns share one shade
 * apart from the line background.
 */
#include <orv/lumex/filePreview/hexViewer/HexViewColors.h>

namespace orv {

HexViewColors HexViewColors::dark()
{
    HexViewColors c;
    c.background = QColor("#232629");
    c.text = Qt::white;
    c.lineBackground = QColor("#232629");
    c.textMouse = Qt::white;
    c.lineBackgroundMouse = QColor("#1e729c");
    c.offsetBackground = QColor("#2d3339");
    c.asciiBackground = QColor("#2d3339");
    return c;
}

} // namespace orv
