#ifndef TROSKAR_TERMINAL_H
#define TROSKAR_TERMINAL_H

#include <QFileInfo>
#include <QString>

#include <functional>

namespace orv {
class XProcess;
}

namespace troskar {

// Opens an interactive terminal window in a folder.
class Terminal
{
public:
    // Told the text a user reads when no terminal could be started.
    using FailureHandler = std::function<void(const QString& text)>;

    // The folder itself, or the folder that holds the file.
    static QString folderOf(const QFileInfo& file);
    // Opens a terminal in folderOf(file); see open_terminal_windows.
    static orv::XProcess* open_here(const QFileInfo& file, const FailureHandler& onFailure = {});
};

// Starts the desktop's terminal (see TerminalLauncher) with the folder as its working directory; the
// folder never becomes text of a command line. The start does not wait: the process object deletes
// itself when the terminal ends or fails to start. Null when no terminal or no folder is there. Every
// failure is logged and, also when the start fails later, told to onFailure.
orv::XProcess* open_terminal_windows(const QString& folder, const Terminal::FailureHandler& onFailure = {});

} // namespace troskar

#endif
