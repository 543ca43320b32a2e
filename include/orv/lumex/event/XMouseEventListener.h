#ifndef ORV_LUMEX_EVENT_XMOUSEEVENTLISTENER_H
#define ORV_LUMEX_EVENT_XMOUSEEVENTLISTENER_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

class XEnterEvent;
class XMouseEvent;
class XWheelEvent;

// Turns a widget's raw press/move/release stream into press, drag, release, move,
// enter/leave, wheel and double-click calls; derived classes override the handlers.
class ORV_LUMEX_EXPORT XMouseEventListener
{
public:
    enum Button { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3 };

    XMouseEventListener() = default;
    XMouseEventListener(const XMouseEventListener& other) = default;
    XMouseEventListener& operator=(const XMouseEventListener& other) = default;
    virtual ~XMouseEventListener();

    virtual void mousePressLeft(const XMouseEvent& e);
    virtual void mousePressRight(const XMouseEvent& e);
    virtual void mousePressMiddle(const XMouseEvent& e);
    virtual void mouseReleaseLeft(const XMouseEvent& e);
    virtual void mouseReleaseRight(const XMouseEvent& e);
    virtual void mouseReleaseMiddle(const XMouseEvent& e);
    virtual void mouseMove(const XMouseEvent& e);
    virtual void mouseDragLeft(const XMouseEvent& e);
    virtual void mouseDragRight(const XMouseEvent& e);
    virtual void mouseDragMiddle(const XMouseEvent& e);
    virtual void mouseEnter(const XEnterEvent& e);
    virtual void mouseLeave(const XEnterEvent& e);
    // splits into forward and backward
    virtual void mouseWheel(const XWheelEvent& e, bool forward);
    virtual void mouseWheelForward(const XWheelEvent& e);
    virtual void mouseWheelBackward(const XWheelEvent& e);
    virtual void mouseDoubleClick(const XMouseEvent& e);

    // connect these to a widget's mouse, wheel and enter/leave listener lists
    void doActionMouseEvent(const XMouseEvent& e);
    void doActionWheelEvent(const XWheelEvent& e);
    void doActionEnterEvent(const XEnterEvent& e);

    // the button of the last press: 0 none, 1 left, 2 right, 3 middle
    int pressedButton() const { return m_pressedButton; }

    static XAtomic<bool> atomicDebugFlag;

private:
    int m_pressedButton = NONE;
};

} // namespace orv

#endif
