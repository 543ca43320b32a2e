#ifndef ORV_LUMEX_KEPTSCREENS_H
#define ORV_LUMEX_KEPTSCREENS_H

#include <orv/lumex/lumex_export.h>

class QGuiApplication;

namespace orv {

// Qt 5.15 never deletes the platform plugin's screens. Under the leak checker each one left at
// exit is a leak to match against the suppressions, and naming its stack frames reads the debug
// information of every loaded library: about a third of a sanitized process start. The screens
// the application has, and those added later, are told to the checker as kept until exit
// (everything they own with them). Does nothing in a build without AddressSanitizer.
ORV_LUMEX_EXPORT void keepScreensUntilExit(QGuiApplication& app);

} // namespace orv

#endif
