#ifndef TROSKAR_TERMINALLAUNCHER_H
#define TROSKAR_TERMINALLAUNCHER_H

#include <QString>
#include <QStringList>

namespace troskar {

// The terminal program of the desktop and the argument list that runs one shell command in it.
class TerminalLauncher
{
public:
    // The terminal named by $TERMINAL when it is found, else the first of gnome-terminal, konsole,
    // xfce4-terminal, x-terminal-emulator and xterm found on the search path; empty when none is.
    static QString findTerminal();

    // The arguments of the terminal for "bash -c <command>" in the working directory (when given).
    static QStringList arguments(const QString& terminal, const QString& workingDir, const QString& command);
};

} // namespace troskar

#endif
