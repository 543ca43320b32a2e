/*
 * Finds a terminal program and starts it in a given folder without blocking the caller. Problems
 * known before the start give null, while a failed start is reported later through the process's
 * listeners. Both ways go through fail, which logs the text and passes it to the handler if there
 * is one.
 */
#include "Terminal.h"

#include "gui/apps/TerminalLauncher.h"

#include <orv/Log.h>
#include <orv/XProcess.h>
#include <orv/lumex/XTools.h>

#include <QDir>

namespace troskar {

// A path that does not exist is no folder either, so it yields its parent.
QString Terminal::folderOf(const QFileInfo& file)
{
    return file.isDir() ? file.absoluteFilePath() : file.absolutePath();
}

orv::XProcess* Terminal::open_here(const QFileInfo& file, const FailureHandler& onFailure)
{
    const QString folder = folderOf(file);
    orv::logDebug("Terminal::open_here '$'", folder);
    return open_terminal_windows(folder, onFailure);
}

namespace {

void fail(const Terminal::FailureHandler& onFailure, const QString& text)
{
    orv::logError("open_terminal_windows, $", text);
    if (onFailure)
        onFailure(text);
}

} // namespace

orv::XProcess* open_terminal_windows(const QString& folder, const Terminal::FailureHandler& onFailure)
{
    orv::logDebug("open_terminal_windows,*, sPath '$'", folder);
    const QString terminal = TerminalLauncher::findTerminal();
    if (terminal.isEmpty()) {
        fail(onFailure, orv::xt(QStringLiteral("No terminal program found. Set $TERMINAL or install "
                                               "x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal "
                                               "or xterm.")));
        return nullptr;
    }
    if (!QFileInfo(folder).isDir()) {
        fail(onFailure, orv::xt(QStringLiteral("'%1' is not a folder.")).arg(folder));
        return nullptr;
    }

    // Has no parent object: the error listener deletes it after a failed start, the exit listener
    // after a run. A caller must not use the returned pointer beyond that.
    auto* process = new orv::XProcess;
    process->setProgram(terminal);
    process->setArguments(TerminalLauncher::openArguments(terminal, folder));
    process->setWorkingDirectory(folder);
    // With the null device no pipes are set up that this program would have to read or feed.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The listeners are attached before start, so that no early report is missed.
    process->listenerStateChanged.add([process]() {
        if (process->isRunning())
            orv::logTest("open_terminal_windows, running PID:$", process->processId());
    });
    // Captures the handler by value, because the caller's reference may be gone when the error
    // arrives. Errors other than a failed start are only logged here; when the process ends, the
    // exit listener does the deleting.
    process->listenerError.add([process, terminal, onFailure]() {
        orv::logError("open_terminal_windows, da proc err:$", process->toString());
        if (process->error() != QProcess::FailedToStart)
            return;
        fail(onFailure, orv::xt(QStringLiteral("The terminal '%1' could not be started: %2"))
                            .arg(terminal, process->errorString()));
        // no exit follows a failed start
        process->deleteLater();
    });
    process->listenerExit.add([process](bool crashed) {
        if (crashed)
            orv::logError("open_terminal_windows, listenerExit, process [$] exit, flagCrashed:$",
                          process->processId_past(), "true");
        else
            orv::logTest("open_terminal_windows, listenerExit, process [$] exit", process->processId_past());
        // Deferred, since the process is still running its own listener at this point.
        process->deleteLater();
    });

    // the start is reported by the listeners; the GUI thread does not wait for it
    process->start(QIODevice::ReadOnly);
    orv::logInfo("open_terminal_windows, starting '$'", terminal);
    return process;
}

} // namespace troskar
