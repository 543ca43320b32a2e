/*
 * Sorts mouse, wheel and enter events into one handler for each action, such as a left press or a
 * right drag. The doAction methods are the way in and choose the handler; the handlers here do no
 * more than write a debug line, apart from mouseWheel, which splits by direction. The button
 * remembered in m_pressedButton at a press selects the release handler later.
 */
#include <orv/lumex/event/XMouseEventListener.h>

#include <orv/Log.h>
#include <orv/lumex/event/XEnterEvent.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/event/XWheelEvent.h>

namespace orv {

// Shared by all listeners and off at the start.
XAtomic<bool> XMouseEventListener::atomicDebugFlag(false);

namespace {

template <typename E>
void debugLine(const char* format, const E& e)
{
    // The flag is tested before toString is called, so that frequent events such as moves cost no
    // text building while debugging is off.
    if (XMouseEventListener::atomicDebugFlag)
        logDebug(format, e.toString());
}

} // namespace

XMouseEventListener::~XMouseEventListener() = default;

void XMouseEventListener::mousePressLeft(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mousePressLeft, e:$", e);
}

void XMouseEventListener::mousePressRight(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mousePressRight, e:$", e);
}

void XMouseEventListener::mousePressMiddle(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mousePressMiddle, e:$", e);
}

void XMouseEventListener::mouseReleaseLeft(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseReleaseLeft, e:$", e);
}

void XMouseEventListener::mouseReleaseRight(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseReleaseRight, e:$", e);
}

void XMouseEventListener::mouseReleaseMiddle(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseReleaseMiddle, e:$", e);
}

void XMouseEventListener::mouseMove(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseMove, e:$", e);
}

void XMouseEventListener::mouseDragLeft(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseDragLeft, e:$", e);
}

void XMouseEventListener::mouseDragRight(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseDragRight, e:$", e);
}

void XMouseEventListener::mouseDragMiddle(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseDragMiddle, e:$", e);
}

void XMouseEventListener::mouseEnter(const XEnterEvent& e)
{
    debugLine("XMouseEventListener::mouseEnter, e:$", e);
}

void XMouseEventListener::mouseLeave(const XEnterEvent& e)
{
    debugLine("XMouseEventListener::mouseLeave, e:$", e);
}

void XMouseEventListener::mouseWheel(const XWheelEvent& e, bool forward)
{
    if (atomicDebugFlag)
        logDebug("XMouseEventListener::mouseWheel => ...");
    // The direction comes from the caller and is not read from e again.
    if (forward)
        mouseWheelForward(e);
    else
        mouseWheelBackward(e);
}

void XMouseEventListener::mouseWheelForward(const XWheelEvent& e)
{
    debugLine("XMouseEventListener::mouseWheelForward, e:$", e);
}

void XMouseEventListener::mouseWheelBackward(const XWheelEvent& e)
{
    debugLine("XMouseEventListener::mouseWheelBackward, e:$", e);
}

void XMouseEventListener::mouseDoubleClick(const XMouseEvent& e)
{
    debugLine("XMouseEventListener::mouseDoubleClick, e:$", e);
}

void XMouseEventListener::doActionMouseEvent(const XMouseEvent& e)
{
    switch (e.event()->type()) {
    case QEvent::MouseButtonPress:
        // The argument false asks for held buttons, and the three tests are not exclusive: each
        // button that is down gets its press handler.
        if (e.isLeftButton(false)) {
            m_pressedButton = LEFT;
            mousePressLeft(e);
        }
        if (e.isRightButton(false)) {
            m_pressedButton = RIGHT;
            mousePressRight(e);
        }
        if (e.isMiddleButton(false)) {
            m_pressedButton = MIDDLE;
            mousePressMiddle(e);
        }
        break;
    case QEvent::MouseButtonRelease: {
        // In a release the button let go is no longer among the held ones, so the one remembered
        // from the press is used. It is cleared before the handler runs, so a handler that causes
        // further events finds no button pending. A release without a remembered press calls
        // nothing.
        const int button = m_pressedButton;
        m_pressedButton = NONE;
        if (button == LEFT)
            mouseReleaseLeft(e);
        else if (button == RIGHT)
            mouseReleaseRight(e);
        else if (button == MIDDLE)
            mouseReleaseMiddle(e);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The button is not remembered here. Qt sends press, release, double click, release, so
        // the second release finds NONE and calls no release handler.
        mouseDoubleClick(e);
        break;
    case QEvent::MouseMove:
        // Without one of the three main buttons it is a plain move. Otherwise each held button
        // gets its own drag call, so with left and right down both drag handlers run, left first.
        if (!e.isAnyButton()) {
            mouseMove(e);
            break;
        }
        if (e.isLeftButton(false))
            mouseDragLeft(e);
        if (e.isRightButton(false))
            mouseDragRight(e);
        if (e.isMiddleButton(false))
            mouseDragMiddle(e);
        break;
    default:
        break;
    }
}

void XMouseEventListener::doActionWheelEvent(const XWheelEvent& e)
{
    mouseWheel(e, e.isPositive());
}

void XMouseEventListener::doActionEnterEvent(const XEnterEvent& e)
{
    if (e.isEnteredComponent())
        mouseEnter(e);
    else
        mouseLeave(e);
}

} // namespace orv
