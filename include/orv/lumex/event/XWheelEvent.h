#ifndef ORV_LUMEX_EVENT_XWHEELEVENT_H
#define ORV_LUMEX_EVENT_XWHEELEVENT_H

#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QString>
#include <QWheelEvent>

namespace orv {

// A wheel turn.
class ORV_LUMEX_EXPORT XWheelEvent : public XOrvEvent<QWidget, QWheelEvent>
{
public:
    using XOrvEvent::XOrvEvent;

    // the angle delta along the wheel's main axis (vertical unless the turn is mostly horizontal)
    int delta() const;
    bool isPositive() const { return delta() >= 0; }
    bool isNegative() const { return delta() < 0; }
    QPoint pos() const;

    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    bool isAnyMetaKey() const;

    QString toString() const;

    // the main-axis delta of a Qt wheel event
    static int deltaOf(const QWheelEvent* event);
};

} // namespace orv

#endif
