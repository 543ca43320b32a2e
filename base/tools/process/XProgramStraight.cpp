/*
 * Starts a configured program, either as a child through startProgram or in place of the calling
 * process through reStartProgram. Both find the program with lookUpProgram in the caller's PATH
 * and pass on the command line and recEnv. A child's XProcess frees itself through its listeners,
 * so the caller may use the returned pointer but must not delete it, nor keep it after the child
 * has ended.
 */
#include <orv/XProgramStraight.h>

#include <orv/ArgsEnv.h>
#include <orv/EnvTools.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/LogLevel.h>
#include <orv/SystemTools.h>
#include <orv/XProcess.h>

#include <QFile>
#include <QFileInfo>

namespace orv {

XProgramStraight::XProgramStraight() = default;
XProgramStraight::XProgramStraight(const XProgramStraight& other) = default;
XProgramStraight::XProgramStraight(XProgramStraight&& other) = default;
XProgramStraight& XProgramStraight::operator=(const XProgramStraight& other) = default;
XProgramStraight& XProgramStraight::operator=(XProgramStraight&& other) = default;
XProgramStraight::~XProgramStraight() = default;

CommandLine XProgramStraight::getCmd() const
{
    return cmd;
}

void XProgramStraight::setCmd(const CommandLine& c)
{
    cmd = c;
}

XRecord XProgramStraight::getRecEnv() const
{
    return recEnv;
}

void XProgramStraight::setRecEnv(const XRecord& rec)
{
    recEnv = rec;
}

QString XProgramStraight::getWorkPath() const
{
    return workPath;
}

void XProgramStraight::setWorkPath(const QString& path)
{
    workPath = path;
}

bool XProgramStraight::hasValidWorkPath() const
{
    return !workPath.isEmpty() && dirExists(workPath);
}

QString XProgramStraight::lookUpProgram(const QString& program)
{
    // A name with a path in it is used as it stands; only bare names are searched, and the first
    // match in PATH order wins.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')))
        return program;
    const QStringList folders = getEnv(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + program;
        const QFileInfo info(candidate);
        // Folders can carry the execute permission too, so isFile() is needed.
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    // Not found: the bare name goes back, and reStartProgram tells that by the missing '/'.
    return program;
}

QStringList XProgramStraight::arguments() const
{
    QStringList args;
    if (!cmd.getCommand().isEmpty())
        args << cmd.getCommand();
    for (const CommandLineItem& item : cmd.getItems()) {
        // Key and value are separate arguments and need no quoting: port = 80 gives "--port" and
        // "80"; an empty value leaves the key alone.
        args << QStringLiteral("--") + item.key;
        if (!item.value.isEmpty())
            args << item.value;
    }
    return args;
}

XProcess* XProgramStraight::startProgram()
{
    logDebug("XProgramStraight::startProgram");

    const QString path = lookUpProgram(cmd.getProgram());
    logDebug("XProgramStraight::startProgram, strPath '$'", path);

    auto* process = new XProcess();
    // The listeners are added before start(), which can already report a state or an error. They
    // use deleteLater, as deleting the object inside its own signal would pull it from under
    // QProcess.
    process->listenerStateChanged.add([process]() {
        if (process->isRunning())
            logDebug("XProgramStraight::startProgram, running PID:$", process->processId());
    });
    process->listenerError.add([process]() {
        logError("XProgramStraight::startProgram, da proc err:$", process->toString());
        // a child that never started never finishes: nothing else would delete it
        if (process->error() == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->listenerExit.add([process](bool crashed) {
        if (crashed)
            logError("XProgramStraight::startProgram, listenerExit, process [$] exit, flagCrashed:$",
                     process->processId_past(), "true");
        else
            logTest("XProgramStraight::startProgram, listenerExit, process [$] exit", process->processId_past());
        process->deleteLater();
    });

    cmd.showParsedArgs(8);

    // the working folder is the child's own; the calling process's folder stays
    if (!workPath.isEmpty()) {
        // If the folder is missing, the child still starts, in the caller's folder.
        if (dirExists(workPath))
            process->setWorkingDirectory(workPath);
        else
            logError("WinStarter::execProgram, cannot set directory to '$'", workPath);
    }

    process->setArguments(arguments());
    // recEnv goes on top of the inherited environment; a name present in both takes recEnv's
    // value.
    process->addEnv(recEnv);
    process->setProgram(path);
    process->start(QIODevice::ReadWrite);

    // Blocks the calling thread for up to START_WAIT_MS.
    if (!process->waitForStarted(START_WAIT_MS)) {
        logError("XProgramStraight::startProgram, processID cannot start_global:$", getLastErrorMessage());
        if (process->isNotRunning()) {
            // The error listener may have called this already; Qt still deletes the object once.
            process->deleteLater();
            return nullptr;
        }
        return process; // still starting: start or failure arrive through the listeners
    }
    logInfo("XProgramStraight::startProgram, processID:$ started", process->processId());
    return process;
}

bool XProgramStraight::reStartProgram()
{
    logDebug("XProgramStraight::reStartProgram");
    // another program: a bare name is looked up in PATH, never taken for this program
    const QString path = lookUpProgram(cmd.getProgram());
    if (!path.contains(QLatin1Char('/'))) {
        logError("XProgramStraight::reStartProgram, program not found in PATH:'$'", cmd.getProgram());
        return false;
    }
    ArgsEnv args;
    args.fromCommandLine(cmd, false);
    args.fromRecord(recEnv);
    // The encoded bytes live until the end of this statement, so the pointer must not be kept.
    args.replaceProcess(QFile::encodeName(path).constData());
    // Whoever gets an answer is still running the old program, so it is false in either case.
    return false;
}

void XProgramStraight::show(unsigned int indent) const
{
    logDebug(indent, "XProgramStraight");
    cmd.showParsedArgs(static_cast<int>(indent + 4));
    logDebug(indent + 4, "Environment");
    recEnv.showContents(indent + 8, LOG_DEBUG, [](const QString& key, const QString& value) {
        return AbstractXRecord::kvAsString(key, maskSecretValue(key, value));
    });
}

} // namespace orv
