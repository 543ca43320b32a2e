#ifndef ORV_GUIDISPATCH_H
#define ORV_GUIDISPATCH_H

#include <QMutex>

#include <functional>

namespace orv {

struct KernelEvents;

// Posting of kernel events to the application object.
class GuiDispatch
{
public:
    static bool isGuiThread();
    // In the GUI thread: at once (ms 0) or after a single shot; elsewhere: posted.
    static void run(std::function<void()> fn, unsigned long long ms);
    // Posts the event to the application object; without one the event runs at once.
    static void post(KernelEvents* event);

    static QMutex& mutex();
};

} // namespace orv

#endif
