#ifndef TROSKAR_FIRSTWINDOW_H
#define TROSKAR_FIRSTWINDOW_H

#include <QString>

class QWidget;

namespace orv {
struct XNode;
}

namespace troskar {

// The program's use of its main window class, in one place.
namespace FirstWindow {

// Routes the output of started applications to the main windows.
void connectProgramOutput();
// A new main window on the window node, built with the start path; not shown yet.
QWidget* create(orv::XNode* nWindow, const QString& startPath);
// The preview-cycling hot key: the main window that holds the focus widget cycles its previews.
void cyclePreviews(QWidget* focus);
// Removes the tray icon (if any).
void deleteTray();
// The user's quit without the question: stops the windows' background work, saves, closes every
// window and leaves the event loop; false when the user cancelled it on a failed save.
bool quit();

} // namespace FirstWindow

} // namespace troskar

#endif
