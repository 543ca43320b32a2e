#ifndef TROSKAR_TERMINALLAUNCHER_H
#define TROSKAR_TERMINALLAUNCHER_H

#include <QString>
#include <QStringList>

namespace troskar {

// The terminal program of the desktop and the argument list that runs one shell command in it.
class TerminalLauncher
{
public:
    // The terminal named by $TERMINAL when it is found, else x-terminal-emulator, else the first of
    // gnome-terminal, konsole, xfce4-terminal and xterm found on the search path; empty when none is.
    static QString findTerminal();

    // The arguments of the terminal for "bash -c <command>" in the working directory (when given).
    static QStringList arguments(const QString& terminal, const QString& workingDir, const QString& command);

    // The arguments of the terminal for an interactive shell in the working directory; the folder is
    // passed as an argument of its own (or only as the process's working directory), never as shell text.
    static QStringList openArguments(const QString& terminal, const QString& workingDir);
};

} // namespace troskar

#endif
