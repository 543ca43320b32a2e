#ifndef ORV_LUMEX_EVENT_XORVEVENT_H
#define ORV_LUMEX_EVENT_XORVEVENT_H

#include <orv/lumex/lumex_export.h>

#include <QEvent>
#include <QWidget>

namespace orv {

// A Qt event as widget listeners receive it: the receiving widget, the event and a consumed
// flag that a handling listener sets through its const reference. Valid only during the call.
template <typename W, typename E>
class XOrvEvent
{
public:
    XOrvEvent(const W* widget, const E* event) : m_widget(widget), m_event(event) {}

    const W* widget() const { return m_widget; }
    const E* event() const { return m_event; }
    bool isConsumed() const { return m_consumed; }
    void setConsumed(bool consumed) const { m_consumed = consumed; }

private:
    const W* m_widget;
    const E* m_event;
    mutable bool m_consumed = false;
};

} // namespace orv

#endif
