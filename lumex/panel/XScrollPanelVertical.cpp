/*
 * A vertical scroll area that holds one content panel and refits the panel's minimum and maximum
 * size whenever the panel reports a change.
 */
#include <orv/lumex/XScrollPanelVertical.h>

#include <orv/lumex/XPanel.h>

namespace orv {

XScrollPanelVertical::XScrollPanelVertical(QWidget* parent) : QScrollArea(parent), panel(new XPanel(true))
{
    setWidget(panel);
    XPanel* p = panel;
    panel->listenerChanged += [p]() { p->adaptMinimumMaximumSize(); };
}

XScrollPanelVertical::~XScrollPanelVertical() = default;

void XScrollPanelVertical::ensureLastWidgetIsVisible()
{
    if (panel->countChildren() < 1)
        return;
    // The last pixel row is height - 1: contents 300 high scroll to y 299.
    ensureVisible(0, panel->sizeOfVerticalContents().height() - 1, 50, 50);
}

QString XScrollPanelVertical::toString() const
{
    return QStringLiteral("XScrollPanelVertical");
}

} // namespace orv
