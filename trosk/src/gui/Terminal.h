#ifndef TROSKAR_TERMINAL_H
#define TROSKAR_TERMINAL_H

#include <QFileInfo>
#include <QString>

namespace orv {
class XProcess;
}

namespace troskar {

// Opens an interactive terminal window in a folder.
class Terminal
{
public:
    // The folder itself, or the folder that holds the file.
    static QString folderOf(const QFileInfo& file);
    // Opens a terminal in folderOf(file); see open_terminal_windows.
    static orv::XProcess* open_here(const QFileInfo& file);
};

// Starts the desktop's terminal (see TerminalLauncher) with the folder as its working directory; the
// folder never becomes text of a command line. The started process, which deletes itself when the
// terminal ends; null when it did not start (logged).
orv::XProcess* open_terminal_windows(const QString& folder);

} // namespace troskar

#endif
