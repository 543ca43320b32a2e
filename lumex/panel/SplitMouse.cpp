/*
 * Turns mouse input on the split bar into changes of the split panel. A left press stores the
 * starting share and size, and each drag step computes a new share from these and reports it
 * through listenerSplitEvent. Entering and leaving only change the bar's cursor and colour. The
 * two actions do from a menu what can also be done in code on the panel: swap the components or
 * turn the arrangement.
 */
#include "panel/SplitMouse_p.h"

#include <orv/Log.h>
#include <orv/lumex/SplitLayout.h>
#include <orv/lumex/Splitter.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanelOldSplit.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/XTools.h>

#include <memory>

namespace orv {

SplitMouse::SplitMouse(XPanelOldSplit* p, Splitter* b) : panel(p), bar(b) {}

void SplitMouse::mousePressLeft(const XMouseEvent& e)
{
    // the press anchors the drag, so the first move already counts
    panel->delta.reset();
    panel->delta.fromPoint(e.posGlobal(), XMouseDelta::DELTA_XY);
    // Later drag steps are computed from these two values, not from the previous step, so rounding
    // errors do not add up.
    percentStart = panel->getPercentDevider();
    rectStart = panel->rect();
}

void SplitMouse::mousePressRight(const XMouseEvent&)
{
    logDebug("context menu");
    // The menu belongs to this handler and is deleted when it returns, so nothing may keep a
    // pointer to it.
    std::unique_ptr<XMenu> menu(panel->createContextMenu());
    menu->exec_at_mouse_Pos();
    logDebug("MouseSplitContext::~mouseContextMenu");
}

// Nothing is left to do on release, since each drag step has already been applied.
void SplitMouse::mouseReleaseLeft(const XMouseEvent&) {}

// The movement along the split direction is turned into percent of the space without the bar. With
// a width of 406 and a bar of 6, moving 40 pixels from 50 percent gives 40 / 400 * 100 + 50 = 60.
void SplitMouse::mouseDragLeft(const XMouseEvent& e)
{
    panel->delta.fromPoint(e.posGlobal(), XMouseDelta::DELTA_XY);
    const bool vertical = panel->isFlagVert();
    const int t = panel->getDimDevider();
    const int extent = (vertical ? rectStart.width() : rectStart.height()) - t;
    // Guards the division below; a panel no larger than its bar is not moved and fires no event.
    if (extent <= 0)
        return;
    const int movement = vertical ? panel->delta.dx : panel->delta.dy;
    const float percent = static_cast<float>(movement) / static_cast<float>(extent) * 100.0f + percentStart;
    const float min = panel->getPercentMin();
    const float max = panel->getPercentMax();
    XSplitPanelEvent event(panel, percent, XSplitPanelEvent::AREA_NEUTRAL);
    // Outside the range the event carries the limit and the reason, and setPercentDevider() is not
    // called for this step.
    if (percent < min) {
        event = XSplitPanelEvent(panel, min, XSplitPanelEvent::MIN_REACHED);
    } else if (percent > max) {
        event = XSplitPanelEvent(panel, max, XSplitPanelEvent::MAX_REACHED);
    } else {
        panel->setPercentDevider(percent);
    }
    panel->listenerSplitEvent.fire(event);
}

void SplitMouse::mouseEnter(const XEnterEvent&)
{
    // A vertical bar moves left and right, hence the horizontal split cursor.
    bar->setCursor(panel->isFlagVert() ? Qt::SplitHCursor : Qt::SplitVCursor);
    bar->setBackground(panel->colorHighlightSplitter());
    panel->update();
}

void SplitMouse::mouseLeave(const XEnterEvent&)
{
    bar->setCursor(Qt::ArrowCursor);
    bar->setBackground(panel->colorSplitter());
    panel->update();
}

void SplitMouse::mouseDoubleClick(const XMouseEvent&)
{
    logDebug("SplitMouse::mouseDoubleClick, vert:$", panel->isFlagVert() ? "true" : "false");
    panel->setFlagVert(!panel->isFlagVert());
}

ActionSwap::ActionSwap(XPanelOldSplit* p, QObject* parent) : XAction(parent, xt(QStringLiteral("swap views"))), panel(p)
{
    setObjectName(QStringLiteral("orv.swap"));
}

void ActionSwap::doAction()
{
    logDebug("ActionSwap::doAction");
    // The QPointer becomes null when the panel is destroyed, so an action that outlives it does
    // nothing.
    if (panel)
        panel->swapWidgets();
}

ActionOrientation::ActionOrientation(XPanelOldSplit* p, QObject* parent)
    : XAction(parent, xt(QStringLiteral("swap vert/horz"))), panel(p)
{
    setObjectName(QStringLiteral("orv.split.orientation"));
}

void ActionOrientation::doAction()
{
    logDebug("ActionOrientation::doAction");
    if (panel)
        panel->setFlagVert(!panel->isFlagVert());
}

} // namespace orv
