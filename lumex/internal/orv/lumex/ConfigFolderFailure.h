#ifndef ORV_LUMEX_CONFIGFOLDERFAILURE_H
#define ORV_LUMEX_CONFIGFOLDERFAILURE_H

#include <QString>

namespace orv {

// The exit code of a start whose configuration folder cannot be made.
constexpr int EXIT_CONFIG_FOLDER = 1;

// Ends the start when the configuration folder dir cannot be made: the folder and the reason go to
// standard error and, where a window can be shown, into a box the user closes; without a box the
// process pauses 3 s as before. Exits with EXIT_CONFIG_FOLDER.
[[noreturn]] void endForConfigFolder(const QString& dir, const QString& reason);

} // namespace orv

#endif
