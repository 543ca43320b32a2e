#ifndef ORV_QUITSIGNALS_H
#define ORV_QUITSIGNALS_H

#include <orv/base_export.h>

#include <functional>

namespace orv {

// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) turned into a call in the thread
// of the Qt event loop: the handler only writes the signal's number into a pipe, a socket notifier
// reads it there. A second signal while the first one's quit is pending ends the process at once,
// as the signal's default action does: nobody may be there to wait for. Needs a QCoreApplication;
// call from its thread.
class ORV_BASE_EXPORT QuitSignals
{
public:
    // Catches the signals from now on; onSignal gets each signal's number once the event loop runs.
    // A second call replaces the function. False (and the signals left as they were) when the pipe or
    // a handler could not be set up.
    static bool install(std::function<void(int)> onSignal);
    // The signals' earlier handlers back; the function is dropped.
    static void uninstall();
    static bool isInstalled();
};

} // namespace orv

#endif
