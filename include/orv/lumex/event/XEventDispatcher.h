#ifndef ORV_LUMEX_EVENT_XEVENTDISPATCHER_H
#define ORV_LUMEX_EVENT_XEVENTDISPATCHER_H

#include <orv/lumex/lumex_export.h>

class QEvent;
class QWidget;

namespace orv {

// An object that gets a widget's events before the widget's listeners.
class ORV_LUMEX_EXPORT XEventDispatcher
{
public:
    virtual ~XEventDispatcher();
    // true: the event is consumed
    virtual bool dispatchEvent(QWidget* widget, QEvent* event) = 0;
};

} // namespace orv

#endif
