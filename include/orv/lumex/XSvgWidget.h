#ifndef ORV_LUMEX_XSVGWIDGET_H
#define ORV_LUMEX_XSVGWIDGET_H

#include <orv/lumex/lumex_export.h>

#include <QSize>
#include <QString>
#include <QSvgWidget>

namespace orv {

// An SVG image, of fixed size when one is given.
class ORV_LUMEX_EXPORT XSvgWidget : public QSvgWidget
{
public:
    XSvgWidget();
    ~XSvgWidget() override;

    void set_args(const QString& svgFile, const QSize& size);
};

} // namespace orv

#endif
