/*
 * Turns Qt events of a widget into typed event objects, fires them at the matching listener lists
 * and reports whether the event was consumed. _propagateEvent is the way in: registered
 * dispatchers see the event first, and one that accepts it ends the handling; after that a switch
 * on the event type picks the listeners. Branches that break out of the switch also fire the
 * update listeners, while those that return inside it do not. A touch that ends without movement
 * is sent to the widget again as mouse events. The touchUpdated flag links the calls of one touch
 * sequence.
 */
#include <orv/lumex/event/BaseEventPropagation.h>

#include <orv/Log.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

namespace orv {

// One switch for all instances: when false, Enter and Leave events still reach the dispatchers but
// none of the listeners.
XAtomic<bool> BaseEventPropagation::atomicFlagEnterEventsEnabled(true);

// The base constructor takes only the dispatcher list out of other, so touchUpdated and the
// listeners can still be read from it afterwards.
BaseEventPropagation::BaseEventPropagation(BaseEventPropagation&& other) noexcept
    : BaseXEventDispatchers(std::move(other)), touchUpdated(other.touchUpdated)
{
    swapListeners(other);
}

BaseEventPropagation& BaseEventPropagation::operator=(BaseEventPropagation&& other) noexcept
{
    if (this != &other) {
        BaseXEventDispatchers::operator=(std::move(other));
        touchUpdated = other.touchUpdated;
        swapListeners(other);
    }
    return *this;
}

// Both move operations depend on this list: a listener member that is not named here stays behind
// in the old object when the rest moves.
void BaseEventPropagation::swapListeners(BaseEventPropagation& o)
{
    listenerMouseMove.swapCallbacks(o.listenerMouseMove);
    listenerMouseDrag.swapCallbacks(o.listenerMouseDrag);
    listenerMousePress.swapCallbacks(o.listenerMousePress);
    listenerMouseRelease.swapCallbacks(o.listenerMouseRelease);
    listenerMouseDoubleClick.swapCallbacks(o.listenerMouseDoubleClick);
    listenerMousePressRight.swapCallbacks(o.listenerMousePressRight);
    listenerWheel.swapCallbacks(o.listenerWheel);
    listenerWheelForward.swapCallbacks(o.listenerWheelForward);
    listenerFocus.swapCallbacks(o.listenerFocus);
    listenerUpdate.swapCallbacks(o.listenerUpdate);
    listenerKeyPress.swapCallbacks(o.listenerKeyPress);
    listenerKeyRelease.swapCallbacks(o.listenerKeyRelease);
    listenerEnterLeave.swapCallbacks(o.listenerEnterLeave);
    listenerEntered.swapCallbacks(o.listenerEntered);
    listenerResize.swapCallbacks(o.listenerResize);
    listenerSize.swapCallbacks(o.listenerSize);
    listenerTouch.swapCallbacks(o.listenerTouch);
}

// The cast is valid because _propagateEvent calls this only for press, release, double click and
// move; the default branch is therefore the move.
bool BaseEventPropagation::propagateMouse(QWidget* widget, QEvent* event)
{
    const auto* me = static_cast<const QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        widget->setFocus(Qt::OtherFocusReason);
        // a listener may run a menu or a dialog that frees the widget with its window: then the
        // press counts as consumed and nothing of the widget is touched after
        const QPointer<QWidget> alive(widget);
        const auto goOn = [&alive] { return !alive.isNull(); };
        // buttons() is the set of buttons held, not the one that caused the event, so a left press
        // while the right button is down comes through here too. If no right-press listener
        // consumes it, the general press listeners run as well, with a fresh event object.
        if (me->buttons() & Qt::RightButton) {
            const XMouseEvent right(widget, me);
            listenerMousePressRight.fireWhile(goOn, right);
            if (!alive || right.isConsumed())
                return true;
        }
        const XMouseEvent press(widget, me);
        listenerMousePress.fireWhile(goOn, press);
        return !alive || press.isConsumed();
    }
    case QEvent::MouseButtonRelease: {
        const XMouseEvent e(widget, me);
        listenerMouseRelease.fire(e);
        return e.isConsumed();
    }
    case QEvent::MouseButtonDblClick: {
        const XMouseEvent e(widget, me);
        listenerMouseDoubleClick.fire(e);
        return e.isConsumed();
    }
    default: {
        const XMouseEvent e(widget, me);
        // A move with a button held is a drag, for example buttons() == LeftButton; a plain move
        // has NoButton. One event never reaches both lists.
        if (me->buttons() != Qt::NoButton)
            listenerMouseDrag.fire(e);
        else
            listenerMouseMove.fire(e);
        return e.isConsumed();
    }
    }
}

// The plain bool goes out first and has no way to consume; only the listeners that get the
// XEnterEvent decide the result.
bool BaseEventPropagation::propagateEnterLeave(QWidget* widget, QEvent* event, bool entered)
{
    listenerEntered.fire(entered);
    const XEnterEvent e(widget, event, entered);
    listenerEnterLeave.fire(e);
    if (e.isConsumed())
        logWarning(entered ? "BaseEventPropagation::_propagateUpdateEvent, Enter, CONSUMED"
                           : "BaseEventPropagation::_propagateUpdateEvent, Leave, CONSUMED");
    return e.isConsumed();
}

// Returns true whatever the touch listeners did, so a touch end always counts as handled. A
// listener that consumes the event does not stop the click that may follow.
bool BaseEventPropagation::touchEnd(QWidget* widget, QEvent* event)
{
    const auto* te = static_cast<const QTouchEvent*>(event);
    const XTouchEvent e(widget, te);
    listenerTouch.fire(e);
    if (!touchUpdated) {
        // a tap without movement becomes a left click at the touch point
        const QPoint local = te->touchPoints().isEmpty() ? widget->mapFromGlobal(QCursor::pos())
                                                         : te->touchPoints().first().pos().toPoint();
        const QPoint global = widget->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack
        // and the press is fully handled before the release is built.
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }
    touchUpdated = false;
    return true;
}

bool BaseEventPropagation::_propagateEvent(QWidget* widget, QEvent* event)
{
    // a listener may run a menu or a dialog that frees the widget with its window: the event then
    // counts as consumed, so that its widget's handler stops
    const QPointer<QWidget> alive(widget);
    if (dispatch_event(widget, event) || !alive)
        return true;

    bool consumed = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        consumed = propagateMouse(widget, event);
        break;
    case QEvent::Wheel: {
        const auto* we = static_cast<const QWheelEvent*>(event);
        const XWheelEvent e(widget, we);
        listenerWheel.fire(e);
        consumed = e.isConsumed();
        // Listeners of this list get just the direction: a delta of 120 gives true, -120 gives
        // false, and 0 also counts as false. They run even when the wheel event was consumed.
        listenerWheelForward.fire(XWheelEvent::deltaOf(we) > 0);
        break;
    }
    case QEvent::KeyPress: {
        const XOrvKeyEvent e(widget, static_cast<const QKeyEvent*>(event));
        listenerKeyPress.fireWhile([&alive] { return !alive.isNull(); }, e);
        // The pointer is tested first, so a widget freed by a listener gives true without asking
        // the event.
        return !alive || e.isConsumed();
    }
    case QEvent::KeyRelease: {
        const XOrvKeyEvent e(widget, static_cast<const QKeyEvent*>(event));
        listenerKeyRelease.fireWhile([&alive] { return !alive.isNull(); }, e);
        return !alive || e.isConsumed();
    }
    case QEvent::FocusIn:
        listenerFocus.fire(true);
        return false;
    case QEvent::FocusOut:
        listenerFocus.fire(false);
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        if (!atomicFlagEnterEventsEnabled)
            return false;
        consumed = propagateEnterLeave(widget, event, event->type() == QEvent::Enter);
        break;
    case QEvent::Resize: {
        const auto* re = static_cast<const QResizeEvent*>(event);
        listenerSize.fire(re->size());
        const XResizeEvent e(widget, re);
        listenerResize.fire(e);
        return e.isConsumed();
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        // TouchBegin clears the flag and TouchUpdate sets it, and touchEnd reads it: Begin, End
        // makes a click, while Begin, Update, End does not.
        touchUpdated = event->type() == QEvent::TouchUpdate;
        const XTouchEvent e(widget, static_cast<const QTouchEvent*>(event));
        listenerTouch.fire(e);
        consumed = e.isConsumed();
        break;
    }
    case QEvent::TouchEnd:
        return touchEnd(widget, event);
    default:
        return false;
    }
    // A listener called in the switch may have freed the widget; the update listeners are then
    // skipped.
    if (!alive)
        return true;
    listenerUpdate.fire();
    return consumed;
}

} // namespace orv
