#ifndef ORV_LUMEX_KEPTSCREENS_H
#define ORV_LUMEX_KEPTSCREENS_H

#include <orv/lumex/lumex_export.h>

class QGuiApplication;

namespace orv {

// Qt 5.15 never deletes the platform plugin's screens. Under the leak checker each one left at
// exit is a leak to match against the suppressions, and naming its stack frames reads the debug
// information of every loaded library: about a third of a sanitized process start. The screens
// the application has, and those added later, are told to the checker as kept until exit
// (everything they own with them). Keeps the drivers too (keepDriversUntilExit). Does nothing in a
// build without AddressSanitizer.
ORV_LUMEX_EXPORT void keepScreensUntilExit(QGuiApplication& app);

// The OpenGL driver of an X display (Mesa's DRI driver) is loaded with the first window and unloaded
// when the display closes, in the application's destructor: the leak check at exit could then neither
// reach what the driver kept nor name its frames (a leak of an unknown module on some machines). Every
// library loaded when the application goes, or the process ends without it, stays loaded until exit,
// as those the program was linked with do. Does nothing in a build without AddressSanitizer.
ORV_LUMEX_EXPORT void keepDriversUntilExit();

} // namespace orv

#endif
