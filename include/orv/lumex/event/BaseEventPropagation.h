#ifndef ORV_LUMEX_EVENT_BASEEVENTPROPAGATION_H
#define ORV_LUMEX_EVENT_BASEEVENTPROPAGATION_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/event/BaseXEventDispatchers.h>
#include <orv/lumex/event/XEnterEvent.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/event/XOrvKeyEvent.h>
#include <orv/lumex/event/XResizeEvent.h>
#include <orv/lumex/event/XTouchEvent.h>
#include <orv/lumex/event/XWheelEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QSize>

#include <functional>

class QEvent;
class QWidget;

namespace orv {

// The listener lists of one widget and the propagation of its Qt events to them.
class ORV_LUMEX_EXPORT BaseEventPropagation : public BaseXEventDispatchers
{
public:
    BaseEventPropagation() = default;
    BaseEventPropagation(BaseEventPropagation&& other) noexcept;
    BaseEventPropagation& operator=(BaseEventPropagation&& other) noexcept;
    BaseEventPropagation(const BaseEventPropagation&) = delete;
    BaseEventPropagation& operator=(const BaseEventPropagation&) = delete;

    using MouseListener = XEventListener<std::function<void(const XMouseEvent&)>>;
    using BoolListener = XEventListener<std::function<void(bool)>>;

    MouseListener listenerMouseMove;
    MouseListener listenerMouseDrag;
    MouseListener listenerMousePress;
    MouseListener listenerMouseRelease;
    MouseListener listenerMouseDoubleClick;
    // a press while the right button is held, before listenerMousePress
    MouseListener listenerMousePressRight;
    XEventListener<std::function<void(const XWheelEvent&)>> listenerWheel;
    // after listenerWheel: true when the delta is greater than 0
    BoolListener listenerWheelForward;
    // focus in (true) or out (false); focus events are never consumed
    BoolListener listenerFocus;
    // after the mouse, wheel, enter/leave, touch-begin and touch-update lists
    XEventListener<std::function<void()>> listenerUpdate;
    XEventListener<std::function<void(const XOrvKeyEvent&)>> listenerKeyPress;
    XEventListener<std::function<void(const XOrvKeyEvent&)>> listenerKeyRelease;
    XEventListener<std::function<void(const XEnterEvent&)>> listenerEnterLeave;
    BoolListener listenerEntered;
    XEventListener<std::function<void(const XResizeEvent&)>> listenerResize;
    XEventListener<std::function<void(const QSize&)>> listenerSize;
    XEventListener<std::function<void(const XTouchEvent&)>> listenerTouch;

    static void enableEnterEvent(bool on) { atomicFlagEnterEventsEnabled = on; }
    static bool isEnterEventEnabled() { return atomicFlagEnterEventsEnabled; }

    // while false no widget propagates enter and leave events
    static XAtomic<bool> atomicFlagEnterEventsEnabled;

protected:
    ~BaseEventPropagation() = default;

    // true: the event is consumed and the widget's Qt handling is skipped
    bool _propagateEvent(QWidget* widget, QEvent* event);

private:
    bool propagateMouse(QWidget* widget, QEvent* event);
    bool propagateEnterLeave(QWidget* widget, QEvent* event, bool entered);
    bool touchEnd(QWidget* widget, QEvent* event);
    void swapListeners(BaseEventPropagation& other);

    bool touchUpdated = false;
};

} // namespace orv

#endif
