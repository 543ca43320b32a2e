#ifndef TROSKAR_TESTHOOK_H
#define TROSKAR_TESTHOOK_H

class QWidget;

namespace troskar {

// Lets a test run the program unattended. Off unless one of these is set:
//   TROSKAR_TEST_QUIT=<ms>       quit that long after the main window is shown
//   TROSKAR_TEST_QUIT_FILE=<path> quit once that file exists (after the main window is shown)
// Without a watched main window (a run context) the hook waits for the first visible top-level window
// and quits by closing all windows.
// While on, every modal dialog is rejected as it opens (the first-start hint counts as closed), and
// lines starting with "TROSKAR-TEST-HOOK:" go to standard output. Quitting is the user's quit without
// its question. TROSKAR_TEST_HINT=<language 0..2>,<1 OK|2 OK + save> answers the first-start
// hint instead of closing it. TROSKAR_TEST_SEARCH=<folder>|<name patterns>|<content expression>[;...]
// starts those searches in the main window once it is shown, each after the one before has ended;
// TROSKAR_TEST_CONFIG=1 then runs the configuration command. TROSKAR_TEST_ACCEPT=<title>[,<title>...]
// accepts the dialogs of those titles as they stand instead of closing them, and
// TROSKAR_TEST_YES=<title>[,<title>...] answers the question boxes of those titles with Yes. A
// requested restart prints "restart" with the program's arguments instead of starting the program again.
namespace TestHook {

// Starts the hook when the environment asks for it; needs the application object.
void install();
bool isActive();
// The main window the hook waits for.
void watch(QWidget* mainWindow);

} // namespace TestHook

} // namespace troskar

#endif
