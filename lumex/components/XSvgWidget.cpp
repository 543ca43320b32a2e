/*
 * Loads an SVG file and fixes the widget's size, unless that size is empty.
 */
#include <orv/lumex/XSvgWidget.h>

namespace orv {

XSvgWidget::XSvgWidget() = default;

XSvgWidget::~XSvgWidget() = default;

void XSvgWidget::set_args(const QString& svgFile, const QSize& size)
{
    load(svgFile);
    if (!size.isEmpty())
        setFixedSize(size);
}

} // namespace orv
