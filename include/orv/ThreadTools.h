#ifndef ORV_THREADTOOLS_H
#define ORV_THREADTOOLS_H

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <functional>

namespace orv {

// The operating system's id of the calling thread.
ORV_BASE_EXPORT unsigned int getCurrentThreadID();

// Sleeps up to ms milliseconds in steps, returning as soon as stopFlag is true.
ORV_BASE_EXPORT void xSleep_breakable(unsigned long long ms, unsigned long long stepMs, const XAtomic<bool>& stopFlag);
ORV_BASE_EXPORT void xSleep_breakable(unsigned long long ms, const XAtomic<bool>& stopFlag);

namespace qt {

// True without an application object, else when called in the application object's thread.
ORV_BASE_EXPORT bool is_Gui_Thread();
// Runs fn in the GUI thread: at once there (or after ms through a single shot), queued from others.
ORV_BASE_EXPORT void run_in_Gui_Thread(std::function<void()> fn, unsigned int ms = 0);

} // namespace qt
} // namespace orv

#endif
