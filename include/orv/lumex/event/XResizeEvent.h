/*
 * Gives widget listeners the size carried by a Qt resize event, and a text form of it, through the
 * wrapper shared by the event classes.
 */
#ifndef ORV_LUMEX_EVENT_XRESIZEEVENT_H
#define ORV_LUMEX_EVENT_XRESIZEEVENT_H

#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QResizeEvent>
#include <QSize>
#include <QString>

namespace orv {

// A resize.
class ORV_LUMEX_EXPORT XResizeEvent : public XOrvEvent<QWidget, QResizeEvent>
{
public:
    using XOrvEvent::XOrvEvent;

    QSize getSize() const;
    // "RESIZE: <size>, "
    QString toString() const;
};

} // namespace orv

#endif
