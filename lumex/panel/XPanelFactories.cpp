#include <orv/lumex/XPanel.h>

#include <orv/lumex/XTabWidget.h>

#include <QLayout>

namespace orv {

XPanel* XPanel::createPanelFlow(bool growable)
{
    auto* p = new XPanel();
    p->set_flow_layout();
    return add(p, growable);
}

XPanel* XPanel::createPanelHorizontal(bool growable)
{
    return add(new XPanel(false), growable);
}

XPanel* XPanel::createPanelVertical(bool growable)
{
    return add(new XPanel(true), growable);
}

XPanel* XPanel::createPanelSub()
{
    auto* p = new XPanel(isVertical());
    p->setMargins(0, 0, 0, 0);
    return add(p, false);
}

XTabWidget* XPanel::createTabWidget()
{
    return add(new XTabWidget(), false);
}

} // namespace orv
