#include "Terminal.h"

#include "gui/apps/TerminalLauncher.h"

#include <orv/Log.h>
#include <orv/XProcess.h>

#include <QDir>

namespace troskar {

QString Terminal::folderOf(const QFileInfo& file)
{
    return file.isDir() ? file.absoluteFilePath() : file.absolutePath();
}

orv::XProcess* Terminal::open_here(const QFileInfo& file)
{
    const QString folder = folderOf(file);
    orv::logDebug("Terminal::open_here '$'", folder);
    return open_terminal_windows(folder);
}

orv::XProcess* open_terminal_windows(const QString& folder)
{
    orv::logDebug("open_terminal_windows,*, sPath '$'", folder);
    const QString terminal = TerminalLauncher::findTerminal();
    if (terminal.isEmpty()) {
        orv::logError("open_terminal_windows, no terminal program found (set $TERMINAL or install "
                      "x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal or xterm)");
        return nullptr;
    }
    if (!QFileInfo(folder).isDir()) {
        orv::logError("open_terminal_windows, '$' is not a folder", folder);
        return nullptr;
    }

    auto* process = new orv::XProcess;
    process->setProgram(terminal);
    process->setArguments(TerminalLauncher::openArguments(terminal, folder));
    process->setWorkingDirectory(folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->listenerStateChanged.add([process]() {
        if (process->isRunning())
            orv::logTest("open_terminal_windows, running PID:$", process->processId());
    });
    process->listenerError.add(
        [process]() { orv::logError("open_terminal_windows, da proc err:$", process->toString()); });
    process->listenerExit.add([process](bool crashed) {
        if (crashed)
            orv::logError("open_terminal_windows, listenerExit, process [$] exit, flagCrashed:$",
                          process->processId_past(), "true");
        else
            orv::logTest("open_terminal_windows, listenerExit, process [$] exit", process->processId_past());
        process->deleteLater();
    });

    process->start(QIODevice::ReadOnly);
    const bool started = process->waitForStarted(30000);
    if (!started) {
        orv::logError("open_terminal_windows, processID cannot start_global:$", process->errorString());
        // no exit follows a failed start
        process->deleteLater();
    } else {
        orv::logInfo("open_terminal_windows, processID:$ started", process->processId());
    }
    orv::logDebug("~open_terminal_windows");
    return started ? process : nullptr;
}

} // namespace troskar
