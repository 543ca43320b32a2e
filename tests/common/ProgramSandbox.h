#ifndef ORV_TESTS_PROGRAM_SANDBOX_H
#define ORV_TESTS_PROGRAM_SANDBOX_H

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace orvtest {

// A fixture that runs a program in a fresh per-user world: its own HOME and XDG folders in a
// temporary folder, offscreen, outside test mode and without a quit hook.
class ProgramSandboxTest : public ::testing::Test
{
protected:
    explicit ProgramSandboxTest(QString program) : program(std::move(program)) {}

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* sub : {"home", "data", "config", "cache", "runtime"})
            ASSERT_TRUE(QDir(tmp.path()).mkpath(QString::fromLatin1(sub)));
        QFile::setPermissions(tmp.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), tmp.filePath(QStringLiteral("cache")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.filePath(QStringLiteral("runtime")));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.remove(QStringLiteral("ORVTESTING"));
        e.remove(QStringLiteral("TROSKAR_TEST_QUIT"));
        e.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
        return e;
    }

    std::unique_ptr<QProcess> start(const QProcessEnvironment& e, const QStringList& args = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(e);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setWorkingDirectory(tmp.path());
        p->start(program, args);
        EXPECT_TRUE(p->waitForStarted(30000));
        return p;
    }

    // waits for the end (at most two minutes) and returns the whole output; exitCode -1: killed or crashed
    static QString finish(QProcess& p, int* exitCode)
    {
        QString out;
        const bool done = processUntil(
            [&] {
                out += QString::fromUtf8(p.readAll());
                return p.state() == QProcess::NotRunning;
            },
            120000);
        if (!done) {
            p.kill();
            p.waitForFinished();
        }
        out += QString::fromUtf8(p.readAll());
        *exitCode = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return out;
    }

    // the program's configuration file below the data folder, or empty
    QString configFile() const
    {
        QDirIterator it(tmp.filePath(QStringLiteral("data")), {QStringLiteral("*-config.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    const QString program;
    QTemporaryDir tmp;
};

} // namespace orvtest

#endif
