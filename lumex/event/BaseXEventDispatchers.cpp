/*
 * Keeps an ordered list of raw dispatcher pointers and offers each event to them until one accepts
 * it.
 */
#include <orv/lumex/event/BaseXEventDispatchers.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/event/XEventDispatcher.h>

#include <utility>

namespace orv {

BaseXEventDispatchers::BaseXEventDispatchers(BaseXEventDispatchers&& other) noexcept
    : dispatchers(std::move(other.dispatchers))
{
    // Leaves the source empty whatever the move did, so that two objects never hold, and later
    // delete, the same pointers.
    other.dispatchers.clear();
}

BaseXEventDispatchers& BaseXEventDispatchers::operator=(BaseXEventDispatchers&& other) noexcept
{
    if (this != &other) {
        dispatchers = std::move(other.dispatchers);
        other.dispatchers.clear();
    }
    return *this;
}

void BaseXEventDispatchers::add_event_dispatcher(XEventDispatcher* dispatcher)
{
    if (!dispatcher)
        ORV_FATAL_NULL("eventDispatcher == NULL");
    // Duplicates are not filtered out, so a caller that clears with deleteThem must have added
    // each dispatcher once.
    dispatchers.push_back(dispatcher);
}

void BaseXEventDispatchers::clear_event_dispatcher(bool deleteThem)
{
    logDebug("BaseXEventDispatchers::clear_event_dispatcher");
    if (deleteThem) {
        for (XEventDispatcher* d : dispatchers)
            delete d;
    }
    dispatchers.clear();
}

bool BaseXEventDispatchers::dispatch_event(QWidget* widget, QEvent* event)
{
    for (XEventDispatcher* d : dispatchers) {
        // Order of adding is order of asking; later dispatchers do not see an accepted event.
        if (d->dispatchEvent(widget, event))
            return true;
    }
    return false;
}

} // namespace orv
