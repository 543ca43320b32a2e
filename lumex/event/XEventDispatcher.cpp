/*
 * Writes a debug line whenever an event dispatcher is destroyed.
 */
#include <orv/lumex/event/XEventDispatcher.h>

#include <orv/Log.h>

namespace orv {

XEventDispatcher::~XEventDispatcher()
{
    logDebug("XEventDispatcher::~XEventDispatcher");
}

} // namespace orv
