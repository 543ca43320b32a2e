#ifndef ORV_LUMEX_LWCOMPONENTS_LWMOUSEEVENT_H
#define ORV_LUMEX_LWCOMPONENTS_LWMOUSEEVENT_H

#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QString>

#include <stack>

namespace orv {

class XMouseEvent;

namespace LW {

class Component;

// A mouse event of the owner widget on its way down the light-weight component tree.
class ORV_LUMEX_EXPORT LWMouseEvent
{
public:
    explicit LWMouseEvent(const XMouseEvent* event);
    LWMouseEvent(const LWMouseEvent& other) = default;
    LWMouseEvent& operator=(const LWMouseEvent& other) = default;

    const XMouseEvent* xevent() const { return ev; }
    // the position in the coordinates of the component that receives the event
    QPoint localPos;
    // nesting depth, used as log indent
    int depth = 0;

    QString toString() const;

private:
    const XMouseEvent* ev;
};

struct Component_Event_Pair
{
    Component* component;
    LWMouseEvent event;
};

using HitStack = std::stack<Component_Event_Pair>;

} // namespace LW
} // namespace orv

#endif
