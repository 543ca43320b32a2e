// Starts of the program on one configuration: the configuration question is no start-up ritual.
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString QUESTION = QStringLiteral("TROSKAR-TEST-HOOK: answering 'Configuration Info' with Yes");
const QString SHOWN = QStringLiteral("TROSKAR-TEST-HOOK: main window shown");

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* sub : {"home", "data", "config", "cache", "runtime"})
            ASSERT_TRUE(QDir(tmp.path()).mkpath(QString::fromLatin1(sub)));
        QFile::setPermissions(tmp.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // one start with the same HOME each time; the hook says Yes to the question ("ask again")
    QString run()
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), tmp.filePath(QStringLiteral("cache")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.filePath(QStringLiteral("runtime")));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.remove(QStringLiteral("ORVTESTING"));
        e.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        e.insert(QStringLiteral("TROSKAR_TEST_YES"), QStringLiteral("Configuration Info"));
        QProcess p;
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(tmp.path());
        p.start(QStringLiteral(TROSKAR_EXE), QStringList());
        EXPECT_TRUE(p.waitForStarted(30000));
        QString out;
        const bool done = orvtest::processUntil(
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
        EXPECT_TRUE(done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << out.toStdString();
        EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
        return out;
    }

    QString configFile() const
    {
        QDirIterator it(tmp.filePath(QStringLiteral("data")), {QStringLiteral("*-config.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QTemporaryDir tmp;
};

} // namespace

TEST_F(Startup, ConfigurationQuestionOnlyAfterAChange)
{
    // the first start made the configuration: it tells where it is
    EXPECT_TRUE(run().contains(QUESTION));
    // the same program on the same configuration: nothing changed, nothing asked
    for (int i = 0; i < 2; ++i) {
        const QString out = run();
        EXPECT_FALSE(out.contains(QStringLiteral("Configuration Info"))) << out.toStdString();
    }

    // another build ran on the configuration in between: asked again
    const QString path = configFile();
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    const QRegularExpression build(QStringLiteral("configInfoBuild=\"[^\"]*\""));
    ASSERT_TRUE(xml.contains(build)) << xml.toStdString();
    xml.replace(build, QStringLiteral("configInfoBuild=\"0.0 older\""));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    f.close();
    EXPECT_TRUE(run().contains(QUESTION));
    EXPECT_FALSE(run().contains(QStringLiteral("Configuration Info")));
}
