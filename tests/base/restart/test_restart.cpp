#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(Restart, ProgramReplacesItselfOnceWithSameArgumentsAndEnvironment)
{
    // with the program's path as argv[0], and with a bare program name
    const QStringList extra[] = {{}, {QStringLiteral("--bare")}};
    for (const QStringList& more : extra) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORV_RESTART_MARKER"), QStringLiteral("kept \"quoted\""));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path()); // a bare name cannot be found from here
        const QStringList args = QStringList{dir.path(),
                                             QStringLiteral("run"),
                                             QStringLiteral("--text"),
                                             QStringLiteral("a b"),
                                             QStringLiteral("--name"),
                                             QString::fromUtf8("東京")}
                                 + more;
        process.start(orvtest::besideTest(ORV_RESTART_HELPER), args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();

        const QStringList first = readLines(dir.filePath(QStringLiteral("first")));
        const QStringList second = readLines(dir.filePath(QStringLiteral("second")));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty()) << "the program did not run a second time";
        // execve keeps the process: same id, same arguments, same environment
        EXPECT_EQ(first.front(), second.front());
        EXPECT_EQ(first.mid(1), second.mid(1));
        EXPECT_EQ(second.mid(1, args.size()), args);
        EXPECT_EQ(second.last(), QStringLiteral("env:kept \"quoted\""));

        // the logger was stopped and its file written out before the process image was replaced
        QFile log(dir.filePath(QStringLiteral("helper.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("restart_helper, restarting now"));
    }
}

// Another program by a bare name is looked up in PATH; a name not found there is refused, and
// in neither case does the program start itself again.
TEST(Restart, BareNameOfAnotherProgramIsLookedUpInPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const QString target = dir.filePath(QStringLiteral("bin/orv-restart-target"));
    {
        QFile script(target);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$$ $1\" > \"$1/other\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const struct
    {
        const char* name;
        int exitCode;
        const char* marker; // the file that tells where the run ended
    } cases[] = {{"orv-restart-target", 0, "other"}, {"orv-restart-missing", 3, "refused"}};
    for (const auto& c : cases) {
        QDir(dir.path()).remove(QStringLiteral("first"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(orvtest::besideTest(ORV_RESTART_HELPER),
                      {dir.path(), QStringLiteral("--other"), QString::fromLatin1(c.name)});
        ASSERT_TRUE(process.waitForFinished(60000)) << c.name;
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.name << process.readAllStandardOutput().toStdString();
        const QStringList first = readLines(dir.filePath(QStringLiteral("first")));
        const QStringList ended = readLines(dir.filePath(QString::fromLatin1(c.marker)));
        ASSERT_FALSE(first.isEmpty()) << c.name;
        ASSERT_FALSE(ended.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second")))) << c.name << ": the program started itself";
        // the process was replaced: same process id
        EXPECT_EQ(ended.front().section(QLatin1Char(' '), 0, 0), first.front()) << c.name;
    }
}
