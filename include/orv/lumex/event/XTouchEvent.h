/*
 * Gives widget listeners the phase, finger states and modifiers of a Qt touch event. The phase
 * belongs to the event as a whole, while the state tests concern its touch points, and one update
 * can carry a moving finger beside a resting one.
 */
#ifndef ORV_LUMEX_EVENT_XTOUCHEVENT_H
#define ORV_LUMEX_EVENT_XTOUCHEVENT_H

#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QList>
#include <QString>
#include <QTouchEvent>

namespace orv {

// A touch begin, update or end.
class ORV_LUMEX_EXPORT XTouchEvent : public XOrvEvent<QWidget, QTouchEvent>
{
public:
    using XOrvEvent::XOrvEvent;

    bool is_Begin() const;
    bool is_Update() const;
    bool is_End() const;
    bool isTouchPointPressed() const;
    bool isTouchPointMoved() const;
    bool isTouchPointStationary() const;
    bool isTouchPointReleased() const;
    // Returned by reference, so a listener that needs the points after the call has to copy the
    // list.
    const QList<QTouchEvent::TouchPoint>& touchPoints() const;

    int modifiers() const;
    bool hasModifiers() const { return modifiers() != 0; }
    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    bool isAnyMetaKey() const;

    // Qt knows at least one touch device
    static bool hasTouchDevice();

    QString toString() const;

private:
    const QTouchEvent* checked() const;
    bool hasState(Qt::TouchPointState state) const;
};

} // namespace orv

#endif
