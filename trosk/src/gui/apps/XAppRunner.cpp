/*
 * Turns an application record and a file into a running child process without waiting for it. The
 * record's terminal flag picks one of two paths; each builds the program, arguments, environment
 * and working directory, attaches its handlers and then starts the process. From there on events
 * drive everything, so a running event loop is needed: the start outcome goes to one listener,
 * text for the user to another. A process object lives on the heap and deletes itself after its
 * exit or after a failed start.
 */
#include "XAppRunner.h"

#include "AppCommand.h"
#include "TerminalLauncher.h"
#include "XApp.h"

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/XProcess.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <memory>
#include <mutex>

namespace troskar {

namespace {

const QString PROCESS_ERROR = QStringLiteral("Process Error\nProcess Error\n");
const QString PROCESS_CRASHED = QStringLiteral("Process crashed\n").repeated(4);
const QString RESULT_EMPTY = QStringLiteral("Process result is empty!");

// The application object is the timer's context, so the listeners run in its thread and a pending
// report is dropped if it is destroyed first. With no application object the text is discarded.
void report(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QTimer::singleShot(XAppRunner::REPORT_DELAY_MS, app, [text]() { XAppRunner::outputListener().fire(text); });
}

// Later entries win: a record with LANG=de overrides LANG=C from the system. The file's variables
// are added last.
QProcessEnvironment childEnvironment(const XApp& app, const FileVariables& vars, const AppCommand::Resolver& resolve)
{
    QProcessEnvironment env;
    {
        // Another thread may change the environment while it is read, so the copy is made under
        // the lock. Resolving the record's own pairs happens after the lock is released.
        std::lock_guard<std::recursive_mutex> lock(orv::environmentMutex());
        env = QProcessEnvironment::systemEnvironment();
    }
    for (const auto& pair : AppCommand::environmentPairs(app.enviro(false), resolve))
        env.insert(pair.first, pair.second);
    vars.addTo(env);
    return env;
}

// An empty result tells the callers to set no working directory; the child then inherits this
// program's own.
QString existingDir(const QString& dir)
{
    return !dir.isEmpty() && QDir(dir).exists() ? dir : QString();
}

// Output of one process, kept up to the limit.
struct Output
{
    QByteArray bytes;
    bool cut = false;

    void take(QByteArray chunk)
    {
        // With 1048570 bytes held, room is 6: a chunk of 10 is truncated to 6 and cut is set. The
        // next chunk finds room 0 and adds nothing. A chunk that fits exactly is not marked as
        // cut.
        const int room = XAppRunner::MAX_OUTPUT_BYTES - bytes.size();
        if (chunk.size() > room) {
            chunk.truncate(room > 0 ? room : 0);
            cut = true;
        }
        bytes += chunk;
    }
};

// The start and failure handlers shared by both kinds of start.
void watchStart(orv::XProcess* process)
{
    // Shared by both handlers, which outlive this function; it limits each start to one report,
    // whichever event comes first.
    auto reported = std::make_shared<bool>(false);
    process->listenerStateChanged.add([process, reported]() {
        if (*reported || process->state() != QProcess::Running)
            return;
        *reported = true;
        const qint64 pid = process->processId();
        orv::logInfo("WinRunProgram::on_exec, processID:$ started", (long long)pid);
        XAppRunner::startListener().fire(true, QString::number(pid));
    });
    process->listenerError.add([process, reported]() {
        // Errors after a successful start, such as a crash, are passed over here, because the exit
        // handler then deletes the process.
        if (process->error() != QProcess::FailedToStart)
            return;
        orv::logError("WinRunProgram::on_exec, processID cannot start:$", process->errorString());
        if (!*reported) {
            *reported = true;
            XAppRunner::startListener().fire(false, process->errorString());
        }
        // no finished signal follows a failed start
        process->deleteLater();
    });
}

// Returning true means only that the start was requested; whether the terminal came up is told by
// the start listener.
bool startInTerminal(const XApp& app, const FileVariables& vars, const AppCommand::Resolver& resolve)
{
    const QString terminal = TerminalLauncher::findTerminal();
    if (terminal.isEmpty()) {
        orv::logError("WinRunProgram::on_exec, no terminal program found");
        report(QStringLiteral("No terminal program found\n"));
        XAppRunner::startListener().fire(false, QStringLiteral("no terminal program"));
        return false;
    }
    if (app.flagTermWinOpen())
        orv::logDebug("TERM OPEN");
    // Path and arguments go in unsubstituted: the shell command refers to the file's values
    // through the child's environment, which is set below. Only the working directory is resolved
    // here.
    const QString command = AppCommand::terminalCommand(app.path(false), app.arguments(false), app.flagTermWinOpen());
    const QString workingDir = existingDir(AppCommand::substitute(app.workingDir(false), resolve).trimmed());
    orv::logDebug("-");
    orv::logDebug("WinRunProgram::on_exec, terminal '$', command '$'", terminal, command);
    orv::logDebug("-");

    auto* process = new orv::XProcess;
    process->setProgram(terminal);
    process->setArguments(TerminalLauncher::arguments(terminal, workingDir, command));
    process->setProcessEnvironment(childEnvironment(app, vars, resolve));
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
    // These are the streams of the terminal program itself. flagShowOutput() is not consulted on
    // this path, so nothing is collected.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->listenerExit.add([process](bool) {
        orv::logDebug("fertig !");
        process->deleteLater();
    });
    // The handlers must be in place before start(), since a state change or a failure can be
    // signalled from within that call.
    watchStart(process);
    process->start(QIODevice::ReadOnly);
    return true;
}

bool startDirect(const XApp& app, const FileVariables& vars, const AppCommand::Resolver& resolve)
{
    orv::logDebug("WinRunProgram::on_exec, no terminal");
    // The substituted path is trimmed but not split, so "/opt/my app/run" remains one program
    // name.
    const QString program = AppCommand::substitute(app.path(false), resolve).trimmed();
    if (program.isEmpty()) {
        orv::logError("WinRunProgram::on_exec, record '$' names no program", app.name(false));
        report(PROCESS_ERROR);
        XAppRunner::startListener().fire(false, QStringLiteral("no program"));
        return false;
    }
    // Copied out of the record because the exit handler runs later, when the record may have been
    // changed or deleted.
    const bool showOutput = app.flagShowOutput();
    auto* process = new orv::XProcess;
    process->setProgram(program);
    process->setArguments(AppCommand::splitArguments(app.arguments(false), resolve));
    process->setProcessEnvironment(childEnvironment(app, vars, resolve));
    const QString workingDir = existingDir(AppCommand::substitute(app.workingDir(false), resolve).trimmed());
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto output = std::make_shared<Output>();
    // Output is drained as it arrives, even beyond the limit, so the child does not stall on a
    // full pipe.
    if (showOutput) {
        QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                         [process, output]() { output->take(process->readAllStandardOutput()); });
    } else {
        process->setStandardOutputFile(QProcess::nullDevice());
    }
    process->listenerExit.add([process, showOutput, output](bool crashed) {
        if (showOutput) {
            QString text;
            if (crashed) {
                orv::logError("XAppRunner::start_program, process crashed");
                text = PROCESS_CRASHED;
            } else {
                orv::logDebug("XAppRunner::start_program, process exit");
                // Bytes may still be waiting at exit, so the rest is fetched before the text is
                // made. Decoding the whole at once keeps a UTF-8 character that was spread over
                // two chunks intact.
                output->take(process->readAllStandardOutput());
                text = QString::fromUtf8(output->bytes);
                if (output->cut)
                    text += QStringLiteral("\n[output cut after %1 bytes]").arg(XAppRunner::MAX_OUTPUT_BYTES);
                if (text.isEmpty())
                    text = RESULT_EMPTY;
            }
            report(text);
        }
        process->deleteLater();
    });
    // Reports an error even when the record shows no output. A failed start also reaches the
    // handler of watchStart(), which sends the start outcome and deletes the process.
    process->listenerError.add([]() {
        orv::logError("XAppRunner::start_program, process error");
        report(PROCESS_ERROR);
    });
    watchStart(process);
    process->start(QIODevice::ReadOnly);
    return true;
}

} // namespace

XAppRunner::OutputListener& XAppRunner::outputListener()
{
    static OutputListener* listener = new OutputListener;
    return *listener;
}

XAppRunner::StartListener& XAppRunner::startListener()
{
    static StartListener* listener = new StartListener;
    return *listener;
}

// The variables and the resolver live only for this call: everything is derived from them before
// the start, and no handler keeps them. flagEnabled() is not consulted, so a disabled record is
// started too.
bool WinRunProgram::on_exec(const XApp& app, const QFileInfo& file)
{
    const FileVariables vars(file);
    const AppCommand::Resolver resolve = AppCommand::resolver(vars);
    if (app.flagTerminal())
        return startInTerminal(app, vars, resolve);
    return startDirect(app, vars, resolve);
}

} // namespace troskar
