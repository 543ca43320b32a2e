#ifndef ORV_LUMEX_EVENT_BASEXEVENTDISPATCHERS_H
#define ORV_LUMEX_EVENT_BASEXEVENTDISPATCHERS_H

#include <orv/lumex/lumex_export.h>

#include <vector>

class QEvent;
class QWidget;

namespace orv {

class XEventDispatcher;

// The dispatcher list of one widget, in order of addition; the dispatchers are not owned.
class ORV_LUMEX_EXPORT BaseXEventDispatchers
{
public:
    BaseXEventDispatchers() = default;
    BaseXEventDispatchers(const BaseXEventDispatchers& other) = default;
    BaseXEventDispatchers& operator=(const BaseXEventDispatchers& other) = default;
    BaseXEventDispatchers(BaseXEventDispatchers&& other) noexcept;
    BaseXEventDispatchers& operator=(BaseXEventDispatchers&& other) noexcept;

    // a null dispatcher ends the program
    void add_event_dispatcher(XEventDispatcher* dispatcher);
    // with deleteThem the dispatchers are deleted before the list is emptied
    void clear_event_dispatcher(bool deleteThem);
    std::vector<XEventDispatcher*>& get_event_dispatcher() { return dispatchers; }

    // asks the dispatchers in order; the first that consumes the event ends the walk
    virtual bool dispatch_event(QWidget* widget, QEvent* event);

protected:
    ~BaseXEventDispatchers() = default;

private:
    std::vector<XEventDispatcher*> dispatchers;
};

} // namespace orv

#endif
