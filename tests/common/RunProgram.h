#ifndef ORV_TESTS_RUN_PROGRAM_H
#define ORV_TESTS_RUN_PROGRAM_H

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace orvtest {

struct RunResult
{
    int exitCode = -1; // -1: did not finish, or crashed
    QString out;       // standard output and error, merged
};

// A path given relative to the folder of the running test executable, made absolute: the build's
// programs are named so, which keeps the test's code the same in every build folder.
QString besideTest(const char* relative);

// Starts a program with an argument list, its output channels merged; an empty env keeps the
// test's environment, an empty workDir the test's working folder.
std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& args,
                                       const QProcessEnvironment& env = QProcessEnvironment(),
                                       const QString& workDir = QString());

// Waits for the end of a started program (killed after timeoutMs) and collects its whole output.
RunResult finishProgram(QProcess& process, int timeoutMs = 120000);

// Runs a program and waits for it (at most a minute).
RunResult runProgram(const QString& program, const QStringList& args,
                     const QProcessEnvironment& env = QProcessEnvironment(), int timeoutMs = 60000);

// A private per-user world below root: the folders home, data, config, cache and runtime (the
// last for the owner only). False when one could not be made.
bool makePrivateHome(const QString& root);

// The test's environment with HOME and the XDG folders in the private world below root, offscreen.
QProcessEnvironment privateHomeEnvironment(const QString& root);

// The program's configuration file below the world's data folder, or empty.
QString privateConfigFile(const QString& root);

// A fixture that runs a program in a fresh private world in a temporary folder, outside test
// mode and without a quit hook.
class ProgramSandboxTest : public ::testing::Test
{
protected:
    explicit ProgramSandboxTest(QString program);

    void SetUp() override;

    QProcessEnvironment env() const;
    std::unique_ptr<QProcess> start(const QProcessEnvironment& e, const QStringList& args = {});
    // started as start() does, on a full disk: no file it writes can grow (RLIMIT_FSIZE 0); with
    // signalIgnored false a write past the limit raises SIGXFSZ as the shell's ulimit leaves it
    std::unique_ptr<QProcess> startOnFullDisk(const QProcessEnvironment& e, bool signalIgnored = true);
    // waits for the end (at most two minutes) and returns the whole output; exitCode -1: killed or crashed
    static QString finish(QProcess& p, int* exitCode);
    // reads the output of p into out until it holds text or p ended (at most two minutes); whether it holds it
    static bool readUntil(QProcess& p, QString& out, const QString& text);
    // the program's configuration file below the data folder, or empty
    QString configFile() const;
    // a folder "tree" in tmp with a.txt, b.md and sub/c.txt, each holding line; its path
    QString makeTree(const QByteArray& line) const;

    const QString program;
    QTemporaryDir tmp;
};

} // namespace orvtest

#endif
