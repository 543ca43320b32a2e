/*
 * Runs programs as child processes, collects their merged output and exit code, and gives them a
 * per-user world of their own. startProgram only launches; finishProgram polls through
 * processUntil until the process ends or is killed at the deadline. The fixture builds on these
 * functions: SetUp makes the folders, env() points the variables at them, and start, readUntil and
 * finish take a process through its life. What readUntil reads is consumed, so finish returns only
 * the output after it.
 */
#include "common/RunProgram.h"

#include "common/FileSizeLimit.h"
#include "common/ProcessUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace orvtest {

// Resolves against the running executable, not the working directory: for /b/tests/t, "../bin/x"
// gives /b/bin/x.
QString besideTest(const char* relative)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(self).absolutePath() + QLatin1Char('/') + QString::fromUtf8(relative));
}

std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                       const QString& workDir)
{
    auto p = std::make_unique<QProcess>();
    // An empty environment leaves the child with the one it inherits from the test.
    if (!env.isEmpty())
        p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p->setWorkingDirectory(workDir);
    p->start(program, args);
    return p;
}

RunResult finishProgram(QProcess& p, int timeoutMs)
{
    RunResult run;
    if (p.state() == QProcess::Starting)
        p.waitForStarted(30000);
    // A program that never ran has no output to wait for; the result goes back as constructed.
    if (p.error() == QProcess::FailedToStart)
        return run;
    // waitForFinished reads the output and sees the end without an event loop as well
    const bool done = processUntil(
        [&] {
            // Blocks for at most 10 ms a round, so processUntil gets to check its deadline between
            // rounds.
            p.waitForFinished(10);
            run.out += QString::fromUtf8(p.readAll());
            return p.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (!done) {
        p.kill();
        p.waitForFinished();
    }
    // Picks up what arrived after the last round's read, including output written before a kill.
    run.out += QString::fromUtf8(p.readAll());
    // After a kill or a crash exitCode keeps its initial value, so it can't pass for the program's
    // own code.
    if (done && p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    return run;
}

RunResult runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    std::unique_ptr<QProcess> p = startProgram(program, args, env);
    return finishProgram(*p, timeoutMs);
}

bool makePrivateHome(const QString& root)
{
    for (const char* sub : {"home", "data", "config", "cache", "runtime"}) {
        if (!QDir(root).mkpath(QString::fromLatin1(sub)))
            return false;
    }
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    return QFile::setPermissions(QDir(root).filePath(QStringLiteral("runtime")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Starts from the test's own environment, so PATH and the like stay. It creates no folders:
// makePrivateHome does that for the same root.
QProcessEnvironment privateHomeEnvironment(const QString& root)
{
    const QDir w(root);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), w.filePath(QStringLiteral("home")));
    e.insert(QStringLiteral("XDG_DATA_HOME"), w.filePath(QStringLiteral("data")));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), w.filePath(QStringLiteral("config")));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), w.filePath(QStringLiteral("cache")));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), w.filePath(QStringLiteral("runtime")));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return e;
}

QString privateConfigFile(const QString& root)
{
    QDirIterator it(QDir(root).filePath(QStringLiteral("data")), {QStringLiteral("*-config.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

ProgramSandboxTest::ProgramSandboxTest(QString program) : program(std::move(program)) {}

void ProgramSandboxTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(makePrivateHome(tmp.path()));
}

QString ProgramSandboxTest::makeTree(const QByteArray& line) const
{
    const QString tree = tmp.filePath(QStringLiteral("tree"));
    EXPECT_TRUE(QDir(tree).mkpath(QStringLiteral("sub")));
    for (const char* name : {"a.txt", "b.md", "sub/c.txt"}) {
        QFile f(QDir(tree).filePath(QString::fromLatin1(name)));
        // write() may only fill QFile's buffer; flush() brings a failed disk write to light here.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(line) == line.size() && f.flush())
            << f.fileName().toStdString();
    }
    return tree;
}

QProcessEnvironment ProgramSandboxTest::env() const
{
    QProcessEnvironment e = privateHomeEnvironment(tmp.path());
    e.remove(QStringLiteral("ORVTESTING"));
    e.remove(QStringLiteral("TROSKAR_TEST_QUIT"));
    e.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
    return e;
}

std::unique_ptr<QProcess> ProgramSandboxTest::start(const QProcessEnvironment& e, const QStringList& args)
{
    std::unique_ptr<QProcess> p = startProgram(program, args, e, tmp.path());
    EXPECT_TRUE(p->waitForStarted(30000));
    return p;
}

std::unique_ptr<QProcess> ProgramSandboxTest::startOnFullDisk(const QProcessEnvironment& e, bool signalIgnored)
{
    // Repeats startProgram's setup because that function creates a plain QProcess and this needs
    // the subclass.
    auto p = std::make_unique<FileSizeLimitedProcess>(0, signalIgnored);
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setWorkingDirectory(tmp.path());
    p->start(program, QStringList());
    EXPECT_TRUE(p->waitForStarted(30000));
    return p;
}

QString ProgramSandboxTest::finish(QProcess& p, int* exitCode)
{
    const RunResult run = finishProgram(p, 120000);
    *exitCode = run.exitCode;
    return run.out;
}

// Searches all of out, not just the newest piece, so "rea" followed by "dy" still matches "ready";
// text already in out on entry counts too. The wait also stops when the process ends, hence the
// final check on out.
bool ProgramSandboxTest::readUntil(QProcess& p, QString& out, const QString& text)
{
    processUntil(
        [&] {
            out += QString::fromUtf8(p.readAll());
            return out.contains(text) || p.state() == QProcess::NotRunning;
        },
        120000);
    out += QString::fromUtf8(p.readAll());
    return out.contains(text);
}

QString ProgramSandboxTest::configFile() const
{
    return privateConfigFile(tmp.path());
}

} // namespace orvtest
