#ifndef ORV_LUMEX_PANEL_SPLITMOUSE_P_H
#define ORV_LUMEX_PANEL_SPLITMOUSE_P_H

#include <orv/lumex/XAction.h>
#include <orv/lumex/event/XMouseEventListener.h>

#include <QPointer>
#include <QRect>

namespace orv {

class Splitter;
class XPanelOldSplit;

// The bar's mouse: left drags move the divider, a double click turns the arrangement, the right
// button opens the context menu.
class SplitMouse : public XMouseEventListener
{
public:
    SplitMouse(XPanelOldSplit* panel, Splitter* bar);

    void mousePressLeft(const XMouseEvent& e) override;
    void mousePressRight(const XMouseEvent& e) override;
    void mouseReleaseLeft(const XMouseEvent& e) override;
    void mouseDragLeft(const XMouseEvent& e) override;
    void mouseEnter(const XEnterEvent& e) override;
    void mouseLeave(const XEnterEvent& e) override;
    void mouseDoubleClick(const XMouseEvent& e) override;

private:
    XPanelOldSplit* panel;
    Splitter* bar;
    float percentStart = 50.0f;
    QRect rectStart;
};

// context menu: exchanges the two components
class ActionSwap : public XAction
{
public:
    ActionSwap(XPanelOldSplit* panel, QObject* parent);

protected:
    void doAction() override;

private:
    QPointer<XPanelOldSplit> panel;
};

// context menu: turns the arrangement
class ActionOrientation : public XAction
{
public:
    ActionOrientation(XPanelOldSplit* panel, QObject* parent);

protected:
    void doAction() override;

private:
    QPointer<XPanelOldSplit> panel;
};

} // namespace orv

#endif
