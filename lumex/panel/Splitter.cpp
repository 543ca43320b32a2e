/*
 * Builds the bar between two components as a small panel whose mouse events all go to one
 * SplitMouse. The constructor connects the listeners; from then on the bar has no logic of its
 * own.
 */
#include <orv/lumex/Splitter.h>

#include "panel/SplitMouse_p.h"

#include <orv/lumex/XPanelOldSplit.h>

namespace orv {

Splitter::Splitter(XPanelOldSplit* panel) : XPanel(true), mouse(std::make_unique<SplitMouse>(panel, this))
{
    setFocusPolicy(Qt::NoFocus);
    setBackground(panel->colorSplitter());
    setAutoFillBackground(true);
    // The lambdas keep this raw pointer, so the SplitMouse must not be exchanged after
    // construction.
    SplitMouse* m = mouse.get();
    auto onMouse = [m](const XMouseEvent& e) { m->doActionMouseEvent(e); };
    listenerMousePress += onMouse;
    listenerMouseRelease += onMouse;
    listenerMouseDrag += onMouse;
    listenerMouseDoubleClick += onMouse;
    listenerEnterLeave += [m](const XEnterEvent& e) { m->doActionEnterEvent(e); };
}

Splitter::~Splitter() = default;

QString Splitter::toString()
{
    return QStringLiteral("Splitter");
}

} // namespace orv
