/*
 * Extends QProcess with listener lists, argument templates and edits to the child's environment.
 * The constructor ties three QProcess signals to handlers, which run directly inside the emission
 * and pass the event on to the listeners. The argument and environment setters change what the
 * next start() will use, so they must be called before it. Each environment edit follows one path:
 * take childEnvironment(), change the copy, set it back.
 */
#include <orv/XProcess.h>

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>
#include <orv/XArgs.h>
#include <orv/XRecord.h>

#include <algorithm>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orv {

XAtomic<bool> XProcess::atomicFlagDebug(false);

namespace {

const QString ARG_DELIMITERS = QStringLiteral(" \t\n");

QStringList splitWords(const QString& text)
{
    Tokenizer words(text, ARG_DELIMITERS);
    QStringList result;
    for (unsigned int i = 0; i < words.size(); ++i)
        result << words.tokenAt(i);
    return result;
}

} // namespace

XProcess::XProcess() : QProcess(nullptr)
{
    if (atomicFlagDebug)
        logDebug("XProcess::XProcess");
    // DirectConnection runs the handler in the emitting thread before the emit returns. The
    // connection is kept so that the destructor can cut it.
    m_stateConnection = connect(
        this, &QProcess::stateChanged, this, [this](QProcess::ProcessState s) { onStateChanged(s); },
        Qt::DirectConnection);
    m_errorConnection = connect(
        this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) { onErrorOccurred(e); },
        Qt::DirectConnection);
    m_finishedConnection = connect(
        this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        [this](int code, QProcess::ExitStatus status) { onFinished(code, status); }, Qt::DirectConnection);
}

XProcess::~XProcess()
{
    if (atomicFlagDebug)
        logDebug("XProcess::~XProcess");
    // QProcess's destructor kills a running child and may emit signals: the lists are gone by then
    disconnect(m_stateConnection);
    disconnect(m_errorConnection);
    disconnect(m_finishedConnection);
}

void XProcess::onStateChanged(QProcess::ProcessState newState)
{
    if (atomicFlagDebug)
        logDebug("XProcess::XProcess, QProcess::stateChanged, state:$", processStateToString(newState));
    listenerStateChanged.fire();
    // processId() is 0 once the child has ended, so the id is saved while it runs. The listeners
    // above are called first and still see the former saved id.
    if (state() == QProcess::Running)
        m_processIdPast = QProcess::processId();
}

// After FailedToStart QProcess emits no finished signal, so listenerExit stays silent and any
// cleanup for that case must hang on listenerError.
void XProcess::onErrorOccurred(QProcess::ProcessError error)
{
    if (atomicFlagDebug)
        logWarning("XProcess::XProcess, QProcess::ProcessError, error:$", processErrorToString(error));
    listenerError.fire();
}

void XProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    Q_UNUSED(exitCode);
    if (atomicFlagDebug)
        logWarning("XProcess::XProcess, QProcess::ExitStatus:$", status == QProcess::CrashExit ? "CRASH" : "NORMAL");
    // Only a crash counts here: a child that ends normally with a non-zero exit code fires false.
    listenerExit.fire(status == QProcess::CrashExit);
}

// Quotes have no meaning here: "-t 'a b'" becomes the three arguments -t, 'a and b'.
void XProcess::setArgs(const QString& text)
{
    setArguments(splitWords(text));
}

QStringList XProcess::argumentsFromTemplate(const QString& argTemplate, const XArgs& values)
{
    QStringList result;
    // Splitting comes before replacing, so a value with blanks stays one argument: "-o $(file)"
    // with file = "my doc" gives "-o" and "my doc".
    for (const QString& piece : splitWords(argTemplate))
        result << values.replacedEnvironment(piece);
    return result;
}

void XProcess::setArgsFromTemplate(const QString& argTemplate, const XArgs& values)
{
    setArguments(argumentsFromTemplate(argTemplate, values));
}

QProcessEnvironment XProcess::childEnvironment() const
{
    QProcessEnvironment env = processEnvironment();
    // An empty QProcessEnvironment means that the child inherits everything. Setting one with just
    // the new variable would take all others away from the child, so edits start from a copy of
    // the system environment. The lock helps only against threads that change the environment
    // under the same mutex.
    if (env.isEmpty()) {
        std::lock_guard<std::recursive_mutex> lock(environmentMutex());
        env = QProcessEnvironment::systemEnvironment();
    }
    return env;
}

void XProcess::addEnv(const QString& text)
{
    if (atomicFlagDebug)
        logDebug("XProcess::addEnv, strEnv:$", text);
    XArgs args;
    args.fromString(text);
    QProcessEnvironment env = childEnvironment();
    for (const auto& entry : args.getAttributes()) {
        if (atomicFlagDebug)
            logDebug(4, "XProcess::addEnv, key:$, val:$", entry.first, maskSecretValue(entry.first, entry.second));
        env.insert(entry.first, entry.second);
    }
    setProcessEnvironment(env);
}

void XProcess::addEnv(const XRecord& record)
{
    QProcessEnvironment env = childEnvironment();
    for (const auto& entry : record.getAttributes()) {
        if (entry.first.isEmpty())
            continue;
        if (atomicFlagDebug)
            logDebug(4, "XProcess::addEnv, key:$, val:$", entry.first, maskSecretValue(entry.first, entry.second));
        env.insert(entry.first, entry.second);
    }
    setProcessEnvironment(env);
}

void XProcess::addToPath(const QString& dir)
{
    if (dir.isEmpty())
        return;
    QProcessEnvironment env = childEnvironment();
    const QString pathOld = env.value(QStringLiteral("PATH"));
    logInfo("pathOld:'$'", pathOld);
    // dir goes first and is searched first. With no old PATH no ':' is added, since an empty entry
    // stands for the current folder on POSIX systems.
    const QString pathNew = pathOld.isEmpty() ? dir : dir + QLatin1Char(':') + pathOld;
    logInfo("pathNew:'$'", pathNew);
    env.insert(QStringLiteral("PATH"), pathNew);
    setProcessEnvironment(env);
}

void XProcess::setWindowsConsoleWin()
{
#ifdef Q_OS_WIN
    // The modifier runs when start() creates the process, so it must be set earlier. Without
    // STARTF_USESTDHANDLES the child uses the new console rather than QProcess's pipes, so its
    // output cannot be read through this object.
    setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        logDebug("XProcess::setWindowsConsoleWin");
        args->flags |= CREATE_NEW_CONSOLE;
        args->startupInfo->dwFlags &= ~STARTF_USESTDHANDLES;
    });
#else
    // no console windows here: the child's standard channels stay the pipes QProcess makes
    if (atomicFlagDebug)
        logDebug("XProcess::setWindowsConsoleWin, not available on this platform");
#endif
}

QString XProcess::processStateToString(QProcess::ProcessState state)
{
    // The cast lets the default branch catch numbers outside the enum.
    switch (static_cast<int>(state)) {
    case QProcess::NotRunning:
        return QStringLiteral("NOT RUNNING");
    case QProcess::Starting:
        return QStringLiteral("STARTING");
    case QProcess::Running:
        return QStringLiteral("RUNNING");
    default:
        return QStringLiteral("UNKNOWN-PROCESS-STATE:%1").arg(static_cast<int>(state));
    }
}

QString XProcess::processStateAsString() const
{
    return processStateToString(state());
}

QString XProcess::processErrorToString(QProcess::ProcessError error)
{
    switch (static_cast<int>(error)) {
    case QProcess::FailedToStart:
        return QStringLiteral("FailedToStart");
    case QProcess::Crashed:
        return QStringLiteral("Crashed");
    case QProcess::Timedout:
        return QStringLiteral("Timedout");
    case QProcess::ReadError:
        return QStringLiteral("ReadError");
    case QProcess::WriteError:
        return QStringLiteral("WriteError");
    case QProcess::UnknownError:
        return QStringLiteral("UnknownError");
    default:
        return QStringLiteral("UNKNOWN ERROR:%1").arg(static_cast<int>(error));
    }
}

QString XProcess::processErrorAsString() const
{
    return processErrorToString(error());
}

QString XProcess::toString() const
{
    // QProcess reports UnknownError also when nothing has gone wrong, so this form covers a
    // healthy process too.
    if (error() == QProcess::UnknownError)
        return QStringLiteral("[%1], %2 (unknown?)").arg(processId()).arg(processStateAsString());
    return QStringLiteral("[%1], %2 err:%3").arg(processId()).arg(processStateAsString(), processErrorAsString());
}

QStringList XProcess::environmentLines() const
{
    // Lists only what was set on this object: with nothing set the result is empty, although the
    // child would inherit the caller's variables.
    const QProcessEnvironment env = processEnvironment();
    QStringList lines;
    for (const QString& name : env.keys())
        lines << name + QLatin1Char('=') + maskSecretValue(name, env.value(name));
    std::sort(lines.begin(), lines.end());
    return lines;
}

void XProcess::showEnv(unsigned int indent) const
{
    const QStringList lines = environmentLines();
    logDebug(indent, "environment variables:$", lines.size());
    for (const QString& line : lines)
        logDebug(indent + 4, line);
}

} // namespace orv
