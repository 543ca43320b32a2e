#include <gtest/gtest.h>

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
        const QStringList args = QStringList{dir.path(), QStringLiteral("run"), QStringLiteral("--text"),
                                             QStringLiteral("a b"), QStringLiteral("--name"), QString::fromUtf8("東京")}
            + more;
        process.start(QStringLiteral(ORV_RESTART_HELPER), args);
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
