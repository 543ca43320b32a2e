/*
 * Shows a colour as a small bordered swatch and lets the user change it by a click. Releasing the
 * mouse opens the colour choice; a confirmed colour is stored, shown and then sent to the
 * listeners.
 */
#include <orv/lumex/XColorLabel.h>

#include <orv/XPrint.h>
#include <orv/lumex/XTools.h>

namespace orv {

namespace {

QString swatchStyle(const QColor& c)
{
    return xprintF("background-color:$; border-width:2; border-color:black; border-style:solid;", c.name());
}

} // namespace

XColorLabel::XColorLabel() : XLabel(QString(), QString())
{
    setStyleSheet(swatchStyle(QColor(Qt::black)));
    setMinimumWidth(24);
    setMaximumWidth(24);
    listenerMouseRelease += [this](const XMouseEvent& e) { onClick(e); };
}

XColorLabel::~XColorLabel() = default;

void XColorLabel::setCol(const QColor& c)
{
    col = c;
    setStyleSheet(swatchStyle(c));
}

void XColorLabel::setWidth(unsigned int width)
{
    setMinimumWidth(static_cast<int>(width));
    setMaximumWidth(static_cast<int>(width));
}

void XColorLabel::onClick(const XMouseEvent& e)
{
    // With controlKeyNeed the control key is required; without it a click with control, shift or
    // alt is ignored.
    if (controlKeyNeed) {
        if (!e.isControl())
            return;
    } else if (e.isControl() || e.isShift() || e.isAlt()) {
        return;
    }
    QColor chosen;
    // When no colour is chosen, col and the swatch stay unchanged and no listener fires.
    if (!XTools::getTheColor(col, chosen, parentWidget()))
        return;
    setCol(chosen);
    const QColor copy = chosen;
    listenerColor.fire(copy);
}

} // namespace orv
