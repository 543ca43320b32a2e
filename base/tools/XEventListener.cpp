/*
 * Gives AbstractXEventListener its destructor, defined here outside the class.
 */
#include <orv/XEventListener.h>

namespace orv {

AbstractXEventListener::~AbstractXEventListener() = default;

} // namespace orv
