#ifndef ORV_LUMEX_EVENT_XMOUSEEVENT_H
#define ORV_LUMEX_EVENT_XMOUSEEVENT_H

#include <orv/Vector2.h>
#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QMouseEvent>
#include <QPoint>
#include <QString>

namespace orv {

// A mouse press, release, double click or move.
class ORV_LUMEX_EXPORT XMouseEvent : public XOrvEvent<QWidget, QMouseEvent>
{
public:
    using XOrvEvent::XOrvEvent;

    QPoint pos() const;
    QPoint posGlobal() const;
    Vector2 getVPos() const;

    // own true: the button that caused the event; false: among the held buttons
    bool isLeftButton(bool own) const;
    bool isRightButton(bool own) const;
    bool isMiddleButton(bool own) const;
    bool isAnyButton() const;

    int modifiers() const;
    bool hasModifiers() const;
    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    bool isAnyMetaKey() const;

    QString toString() const;

private:
    bool hasButton(Qt::MouseButton button, bool own) const;
};

} // namespace orv

#endif
