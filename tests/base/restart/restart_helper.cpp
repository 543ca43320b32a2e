// restart_helper <folder> [args...]: the first run writes "first" and restarts itself with the same
// arguments and environment; the second run writes "second". Each file holds the process id and the
// arguments, one per line. With the argument "--bare" the saved program name has no folder.
// restart_helper <folder> --other NAME: writes "first", then replaces itself by the program NAME
// (looked up in PATH) with the command <folder>; writes "refused" when that returns.

#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XProgramStraight.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern char** environ;

namespace {

bool writeMarker(const QString& path, int argc, char** argv)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray::number(static_cast<qint64>(::getpid())) + "\n");
    for (int i = 1; i < argc; ++i)
        f.write(QByteArray(argv[i]) + "\n");
    const char* marker = std::getenv("ORV_RESTART_MARKER");
    f.write(QByteArray("env:") + (marker ? marker : "") + "\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString first = dir.filePath(QStringLiteral("first"));
    if (QFile::exists(first))
        return writeMarker(dir.filePath(QStringLiteral("second")), argc, argv) ? 0 : 4;

    // the logger runs with a file appender, as in a program; the restart stops it first
    orv::CommandLine cmd;
    cmd.setBool(QStringLiteral("logConsole"), false);
    cmd.setString(QStringLiteral("logDir"), dir.path());
    cmd.setString(QStringLiteral("logFile"), QStringLiteral("helper.log"));
    orv::Logger::ini(cmd);

    if (!writeMarker(first, argc, argv))
        return 4;
    if (argc == 4 && QByteArray(argv[2]) == "--other") {
        orv::CommandLine other;
        other.setProgram(QString::fromLocal8Bit(argv[3]));
        other.setCommand(dir.path());
        orv::XProgramStraight program;
        program.setCmd(other);
        if (program.reStartProgram())
            return 5;
        return writeMarker(dir.filePath(QStringLiteral("refused")), argc, argv) ? 3 : 4;
    }
    orv::logInfo("restart_helper, restarting now");
    orv::ArgsEnv args;
    args.fromMain(argc, argv, environ);
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--bare") {
            delete[] args.argv[0];
            args.argv[0] = new char[sizeof("restart_helper")];
            std::memcpy(args.argv[0], "restart_helper", sizeof("restart_helper"));
        }
    }
    args.restartProgram();
    return 3; // only reached when the restart failed
}
