// Drives the demo program as a subprocess with a temporary HOME.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
};

class DemoRun : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    Outcome run(const QStringList& args, const QStringList& extraEnv = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("CONSOLEONLY"));
        env.remove(QStringLiteral("ORV_NEW_CONFIG"));
        env.insert(QStringLiteral("ORVTESTING"), QStringLiteral("1"));
        env.insert(QStringLiteral("orvShowState"), QStringLiteral("2"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString& kv : extraEnv)
            env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ORV_DEMO_PATH), args);
        Outcome r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return r;
        }
        r.out = QString::fromUtf8(process.readAll());
        if (process.exitStatus() == QProcess::NormalExit)
            r.exitCode = process.exitCode();
        return r;
    }

    QString configDir() const { return home.path() + QStringLiteral("/.local/share/orvane/lumex_demo"); }
    QString configPath() const { return configDir() + QStringLiteral("/lumex_demo-config.xml"); }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // the document without its header comment, the temporary HOME as a placeholder
    QString body(const QString& path) const
    {
        QString text = QString::fromUtf8(readAll(path));
        const int end = text.indexOf(QStringLiteral("-->"));
        if (end >= 0)
            text = text.mid(end + 3).trimmed();
        return text.replace(home.path(), QStringLiteral("@HOME@"));
    }

    QTemporaryDir home;
};

TEST_F(DemoRun, HelpExitsWith20AndPrintsTheHelp)
{
    for (const QString& word : {QStringLiteral("--HELP"), QStringLiteral("--help"), QStringLiteral("--HeLp")}) {
        const Outcome r = run({QStringLiteral("ok"), word}, {QStringLiteral("CONSOLEONLY=1")});
        EXPECT_EQ(r.exitCode, 20) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("XRuntime - based on Orvane"))) << r.out.toStdString();
    }
    // a single dash is no help request
    EXPECT_EQ(run({QStringLiteral("ok"), QStringLiteral("-HELP")}).exitCode, 0);
}

TEST_F(DemoRun, FirstSuccessfulRunWritesTheDefaultConfiguration)
{
    const Outcome r = run({QStringLiteral("ok")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_TRUE(QFile::exists(configPath()));
    const QString golden = QString::fromUtf8(readAll(QStringLiteral(ORV_GOLDEN_DIR "/lumex_demo-config.xml"))).trimmed();
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(body(configPath()).toStdString(), golden.toStdString());
    EXPECT_TRUE(r.out.contains(QStringLiteral("Start Test 'ok'"))) << r.out.toStdString();
}

TEST_F(DemoRun, FailedRunLeavesTheFileByteIdentical)
{
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    const QByteArray before = readAll(configPath());
    ASSERT_FALSE(before.isEmpty());
    const Outcome r = run({QStringLiteral("fail3")});
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_EQ(readAll(configPath()), before);
    // a successful run stores its change
    ASSERT_EQ(run({QStringLiteral("change")}).exitCode, 0);
    EXPECT_TRUE(readAll(configPath()).contains("changedByRun=\"yes\""));
    EXPECT_FALSE(readAll(configPath()).contains("changedByFailedRun"));
}

TEST_F(DemoRun, BrokenDefaultFileIsKeptAsBakAndDefaultsAreUsed)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"not XML", QByteArray("this is <not xml")},
        {"another root", QByteArray("<?xml version=\"1.0\"?>\n<notes><n>keep me</n></notes>\n")},
        {"another configuration name",
         QByteArray("<?xml version=\"1.0\"?>\n<Orvane name=\"Other\"><lumex_demo/></Orvane>\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(configDir());
        QFile::remove(configPath());
        {
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const Outcome r = run({QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_EQ(readAll(configPath() + QStringLiteral(".bak")), c.content);
        EXPECT_TRUE(readAll(configPath()).contains("name=\"Tiska\""));
        EXPECT_TRUE(r.out.contains(QStringLiteral(".bak"))) << r.out.toStdString();
    }
}

TEST_F(DemoRun, CfgAtANonConfigurationIsRefusedAndLeftUnchanged)
{
    const QString notes = home.path() + QStringLiteral("/notes.xml");
    const QByteArray content("<?xml version=\"1.0\"?>\n<notes><n>my notes</n></notes>\n");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Outcome r = run({QStringLiteral("ok"), QStringLiteral("--cfg"), notes});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("is not a configuration file"))) << r.out.toStdString();
    EXPECT_EQ(readAll(notes), content);
    EXPECT_FALSE(QFile::exists(notes + QStringLiteral(".bak")));
}

TEST_F(DemoRun, CfgAtAMissingFileCreatesAndUsesIt)
{
    const QString other = home.path() + QStringLiteral("/sub/other-config.xml");
    const Outcome r = run({QStringLiteral("change"), QStringLiteral("--cfg"), other});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(readAll(other).contains("changedByRun=\"yes\""));
}

TEST_F(DemoRun, MonoFontEverywhereLoadsTheMonospacedSet)
{
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    QString text = QString::fromUtf8(readAll(configPath()));
    const QString off = QStringLiteral("antialias=\"true\" enabled=\"false\" monoFont=\"widget Code Pro\" size=\"10\"");
    ASSERT_TRUE(text.contains(off)) << text.toStdString();
    text.replace(off, QStringLiteral("antialias=\"false\" enabled=\"true\" monoFont=\"DejaVu Sans Mono\" size=\"13\""));
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    const Outcome r = run({QStringLiteral("font")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("font: 'DejaVu Sans Mono' 13 noAntialias fixed=1"))) << r.out.toStdString();
}

} // namespace
