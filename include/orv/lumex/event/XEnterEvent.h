#ifndef ORV_LUMEX_EVENT_XENTEREVENT_H
#define ORV_LUMEX_EVENT_XENTEREVENT_H

#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// The mouse entering or leaving a widget.
class ORV_LUMEX_EXPORT XEnterEvent : public XOrvEvent<QWidget, QEvent>
{
public:
    XEnterEvent(const QWidget* widget, const QEvent* event, bool entered) : XOrvEvent(widget, event), m_entered(entered)
    {}

    bool isEnteredComponent() const { return m_entered; }
    bool isExitedComponent() const { return !m_entered; }
    // "ENTER" or "LEAVE"
    QString toString() const;

private:
    bool m_entered;
};

} // namespace orv

#endif
