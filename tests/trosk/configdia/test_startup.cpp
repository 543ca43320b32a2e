// Starts of the program on one configuration: the configuration question is no start-up ritual.
#include "common/RunProgram.h"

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

class Startup : public orvtest::ProgramSandboxTest
{
protected:
    Startup() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    // one start with the same HOME each time; the hook says Yes to the question ("ask again")
    QString run()
    {
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        e.insert(QStringLiteral("TROSKAR_TEST_YES"), QStringLiteral("Configuration Info"));
        auto p = start(e);
        int code = -2;
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(SHOWN)) << out.toStdString();
        return out;
    }
};

} // namespace

TEST_F(Startup, ConfigurationQuestionOnlyAfterAChange)
{
    // the first start made the configuration: no other build wrote one before, nothing to ask
    // the same program on the same configuration: nothing changed, nothing asked
    for (int i = 0; i < 3; ++i) {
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
