/*
 * Finds a terminal program and builds the argument lists to start it with. findTerminal gives the
 * path of an executable; arguments and openArguments choose their options by its file name. A
 * terminal they do not know gets no folder option, so the caller has to set the working directory
 * of the process.
 */
#include "TerminalLauncher.h"

#include <orv/EnvTools.h>

#include <QFileInfo>
#include <QStandardPaths>

namespace troskar {

QString TerminalLauncher::findTerminal()
{
    const QString own = orv::getEnv(QStringLiteral("TERMINAL")).trimmed();
    if (!own.isEmpty()) {
        // The whole value is taken as one program name or path; with options behind the name it is
        // normally not found, and the search goes on below.
        const QString found = QStandardPaths::findExecutable(own);
        if (!found.isEmpty())
            return found;
    }
    // The order is the order of preference: the first one found is used.
    for (const char* name : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// For konsole, "/tmp" and "ls" the result is --workdir /tmp -e bash -c ls. The command stays one
// argument, which bash parses.
QStringList TerminalLauncher::arguments(const QString& terminal, const QString& workingDir, const QString& command)
{
    // "/usr/bin/konsole" matches as "konsole". A link is not followed, so x-terminal-emulator
    // counts as unknown whatever it points to.
    const QString name = QFileInfo(terminal).fileName();
    QStringList args;
    QString runOption = QStringLiteral("-e");
    if (name == QLatin1String("gnome-terminal")) {
        if (!workingDir.isEmpty())
            args << QStringLiteral("--working-directory") << workingDir;
        runOption = QStringLiteral("--");
    } else if (name == QLatin1String("konsole")) {
        if (!workingDir.isEmpty())
            args << QStringLiteral("--workdir") << workingDir;
    } else if (name == QLatin1String("xfce4-terminal")) {
        if (!workingDir.isEmpty())
            args << QStringLiteral("--working-directory") << workingDir;
        runOption = QStringLiteral("-x");
    }
    // the others take the working directory of their own process
    args << runOption << QStringLiteral("bash") << QStringLiteral("-c") << command;
    return args;
}

QStringList TerminalLauncher::openArguments(const QString& terminal, const QString& workingDir)
{
    if (workingDir.isEmpty())
        return {};
    const QString name = QFileInfo(terminal).fileName();
    if (name == QLatin1String("gnome-terminal") || name == QLatin1String("xfce4-terminal"))
        return {QStringLiteral("--working-directory"), workingDir};
    if (name == QLatin1String("konsole"))
        return {QStringLiteral("--workdir"), workingDir};
    // the others start in the working directory of their own process
    return {};
}

} // namespace troskar
