#ifndef ORV_TESTS_RUN_PROGRAM_H
#define ORV_TESTS_RUN_PROGRAM_H

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvtest {

struct RunResult
{
    int exitCode = -1; // -1: did not finish, or crashed
    QString out;       // standard output and error, merged
};

// Runs a program with an argument list and waits for it (at most a minute).
inline RunResult runProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    RunResult run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

} // namespace orvtest

#endif
