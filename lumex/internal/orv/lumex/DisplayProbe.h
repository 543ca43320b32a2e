#ifndef ORV_LUMEX_DISPLAYPROBE_H
#define ORV_LUMEX_DISPLAYPROBE_H

#include <QString>

namespace orv {

// Qt's platform plugin aborts the process when the platform it is asked for is not installed or its
// display cannot be reached. The start tries the same first: the X and Wayland client libraries are
// loaded at run time (a library that is missing means its plugin cannot load either), each probe in a
// thread of its own that is waited for a bounded time.
namespace DisplayProbe {

// How long a display is waited for before it counts as not answering.
constexpr int ANSWER_MS = 5000;

// Empty when a platform Qt will try can show windows (the one named with -platform, else by
// QT_QPA_PLATFORM, else the default X, then Wayland); else why none can. With no platform named and
// only Wayland reachable, QT_QPA_PLATFORM is set to "wayland"; offscreen with an X display it cannot
// reach is told to do without X (QT_QPA_OFFSCREEN_NO_GLX), it would wait on one that does not answer.
QString missingDisplay(int argc, char** argv);

} // namespace DisplayProbe

} // namespace orv

#endif
