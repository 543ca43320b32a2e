// Drives the demo program as a subprocess with a temporary HOME.
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

using Outcome = orvtest::RunResult;

// Fixture that gives each test its own temporary directory. Files written by one run() are still
// there for the next run() of the same test, which several tests rely on, but no test sees the
// files of another.
class DemoRun : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test starts the demo without a
    // private HOME.
    void SetUp() override
    {
        ASSERT_TRUE(world.isValid());
        ASSERT_TRUE(orvtest::makePrivateHome(world.path()));
    }

    // Builds the environment anew on each call, so extraEnv of one run does not leak into the
    // next; what runs share is only the files below world. Entries of extraEnv have the form
    // NAME=value.
    Outcome run(const QStringList& args, const QStringList& extraEnv = {})
    {
        // the demo keeps its files below $HOME/.local/share
        QProcessEnvironment env = orvtest::privateHomeEnvironment(world.path());
        // By the XDG convention these two variables take precedence over the folders below $HOME.
        // An inherited value would lead the demo away from configPath() and possibly to the real
        // user's files.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        // Cleared so that a value from the calling shell cannot change a result; a test that wants
        // it passes it in extraEnv, as the help test does.
        env.remove(QStringLiteral("CONSOLEONLY"));
        env.remove(QStringLiteral("ORV_NEW_CONFIG"));
        env.insert(QStringLiteral("ORVTESTING"), QStringLiteral("1"));
        env.insert(QStringLiteral("orvShowState"), QStringLiteral("2"));
        // Applied last, so an entry may also replace a value set above. The name is the text
        // before the first '=', the value is all the rest: "A=b=c" sets A to "b=c".
        for (const QString& kv : extraEnv)
            env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        return orvtest::runProgram(orvtest::besideTest(ORV_DEMO_PATH), args, env);
    }

    // Has to name the folder that makePrivateHome() sets up, because one test writes notes.xml
    // straight into it without creating a folder first.
    QString home() const { return world.filePath(QStringLiteral("home")); }
    // May not exist until the demo has run once. A test that puts a file here before any run calls
    // mkpath() first, since QFile::open() creates no folders.
    QString configDir() const { return home() + QStringLiteral("/.local/share/orvane/lumex_demo"); }
    QString configPath() const { return configDir() + QStringLiteral("/lumex_demo-config.xml"); }

    // Gives an empty array for a missing or unreadable file as well as for an empty one. Where the
    // difference matters the tests also ask QFile::exists() or isEmpty().
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // the document without its header comment, the temporary HOME as a placeholder
    QString body(const QString& path) const
    {
        QString text = QString::fromUtf8(readAll(path));
        // Cuts up to and including the first "-->", so whatever stands before the header comment
        // goes too. Without such a comment the text stays whole and is not trimmed.
        const int end = text.indexOf(QStringLiteral("-->"));
        if (end >= 0)
            text = text.mid(end + 3).trimmed();
        // The temporary path differs from test to run, so the golden file can hold only the
        // placeholder.
        return text.replace(home(), QStringLiteral("@HOME@"));
    }

    // The directory and all that the runs left in it are removed when the fixture is destroyed at
    // the end of the test.
    QTemporaryDir world;
};

// The help word comes after the valid command "ok", which alone exits with 0, so exit code 20
// shows that the help request wins over the command.
TEST_F(DemoRun, HelpExitsWith20AndPrintsTheHelp)
{
    // Three spellings, because the word has to be recognised whatever its case.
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
    // The HOME is fresh, so the file can only come from the run above.
    ASSERT_TRUE(QFile::exists(configPath()));
    const QString golden =
        QString::fromUtf8(readAll(QStringLiteral(ORV_GOLDEN_DIR "/lumex_demo-config.xml"))).trimmed();
    // readAll() gives an empty array if the golden file cannot be read; this stops the test there
    // with a clear cause instead of a long text difference.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(body(configPath()).toStdString(), golden.toStdString());
    EXPECT_TRUE(r.out.contains(QStringLiteral("Start Test 'ok'"))) << r.out.toStdString();
}

TEST_F(DemoRun, FailedRunLeavesTheFileByteIdentical)
{
    // Creates the file whose bytes are compared below; without it the failed run would have
    // nothing to leave alone.
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    const QByteArray before = readAll(configPath());
    ASSERT_FALSE(before.isEmpty());
    const Outcome r = run({QStringLiteral("fail3")});
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    // Compares raw bytes, header comment included, so even a rewrite with equal settings but
    // another header would be noticed.
    EXPECT_EQ(readAll(configPath()), before);
    // a successful run stores its change
    ASSERT_EQ(run({QStringLiteral("change")}).exitCode, 0);
    EXPECT_TRUE(readAll(configPath()).contains("changedByRun=\"yes\""));
    // Checked after a later successful save, so a change of the failed run that had been kept
    // anywhere and stored now would show up too.
    EXPECT_FALSE(readAll(configPath()).contains("changedByFailedRun"));
}

TEST_F(DemoRun, BrokenDefaultFileIsKeptAsBakAndDefaultsAreUsed)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    // Three degrees of wrong: no XML at all, well-formed XML with a foreign root, and the right
    // root with another name attribute.
    const Case cases[] = {
        {"not XML", QByteArray("this is <not xml")},
        {"another root", QByteArray("<?xml version=\"1.0\"?>\n<notes><n>keep me</n></notes>\n")},
        {"another configuration name",
         QByteArray("<?xml version=\"1.0\"?>\n<Orvane name=\"Other\"><lumex_demo/></Orvane>\n")},
    };
    // each unusable file keeps its own copy: ".bak", then ".bak.2", ".bak.3"
    const QString kept[] = {QStringLiteral(".bak"), QStringLiteral(".bak.2"), QStringLiteral(".bak.3")};
    // Index into kept; it moves on once per pass, so the order of cases decides which suffix holds
    // which content.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No run has made the folder on the first pass. On later passes it exists already and
        // mkpath() simply succeeds.
        QDir().mkpath(configDir());
        // From the second pass on this removes the default configuration that the previous run
        // wrote.
        QFile::remove(configPath());
        {
            // The inner block closes the file, and so flushes its buffer, before the demo starts
            // and reads it.
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const Outcome r = run({QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        // First pass compares ".bak", second ".bak.2", third ".bak.3". The earlier copies are
        // still in the folder, so a new one must take the next free name.
        EXPECT_EQ(readAll(configPath() + kept[n++]), c.content);
        // The unusable file has been replaced by a default configuration, recognised by its own
        // name attribute.
        EXPECT_TRUE(readAll(configPath()).contains("name=\"Tiska\""));
        EXPECT_TRUE(r.out.contains(QStringLiteral(".bak"))) << r.out.toStdString();
    }
}

// Seven starts, each on another damaged configuration: seven kept copies, and every name the user was
// told still holds the bytes it was told for; a damaged file equal to an earlier one is told by that
// copy's name.
TEST_F(DemoRun, EveryDamagedConfigurationKeepsTheNameItWasToldBy)
{
    // Eight contents, of which the last repeats the second, so seven are distinct. The empty file
    // counts as damaged too. The binary one is given its length, 10, because its first byte is a
    // NUL at which a plain literal would end.
    const QByteArray damaged[] = {
        QByteArray("this is <not xml"),
        QByteArray("<?xml version=\"1.0\"?>\n<notes><n>keep me</n></notes>\n"),
        QByteArray("<?xml version=\"1.0\"?>\n<Orvane name=\"Other\"><lumex_demo/></Orvane>\n"),
        QByteArray("<?xml version=\"1.0\"?>\n<Orvane name=\"Tiska\"><otherProgram/></Orvane>\n"),
        QByteArray("<Orvane name=\"Tiska\"><lumex_demo>"),
        QByteArray(""),
        QByteArray("\x00\xff\xfe binary", 10),
        QByteArray("<?xml version=\"1.0\"?>\n<notes><n>keep me</n></notes>\n"),
    };
    // Captures the path between the quotes of the message, so the test follows the name the user
    // reads and does not compute it.
    const QRegularExpression keptAs(QStringLiteral("it was kept as '([^']+)'"));
    // A list of pairs in the order of the starts, not a map, because the same name is expected
    // twice with equal content.
    std::vector<std::pair<QString, QByteArray>> told;
    QDir().mkpath(configDir());
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(told.size() + 1);
        {
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        // The run replaces the damaged file with a usable one, so the next pass has to damage it
        // again.
        const Outcome r = run({QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        const QRegularExpressionMatch m = keptAs.match(r.out);
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        told.emplace_back(m.captured(1), content);
        EXPECT_TRUE(readAll(configPath()).contains("name=\"Tiska\""));
    }
    // the last start met the second file again
    EXPECT_EQ(told.back().first, told[1].first);
    QSet<QString> names;
    // Read back only after the last start, so a copy that a later start had overwritten would be
    // found here.
    for (const auto& entry : told) {
        EXPECT_EQ(readAll(entry.first), entry.second) << entry.first.toStdString();
        names.insert(entry.first);
    }
    // Eight entries, but the first and last use of the repeated content share one name, which the
    // set counts once.
    EXPECT_EQ(names.size(), 7);
    // Counts the files on disk as well, so an additional copy that no message mentioned would also
    // fail the test.
    const QStringList kept =
        QDir(configDir())
            .entryList({QStringLiteral("lumex_demo-config.xml.bak*")}, QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(kept.size(), 7) << kept.join(QLatin1Char(' ')).toStdString();
}

// Here root and name are right and only the program's own element is missing, so the file fails at
// a later check than a foreign document would.
TEST_F(DemoRun, ConfigurationWithoutTheProgramsElementIsKeptAsBakAndDefaultsAreUsed)
{
    // The two contents must differ: a damaged file equal to an earlier copy is not kept a second
    // time, and ".bak.2" would then not appear.
    const QByteArray other("<?xml version=\"1.0\"?>\n<Orvane name=\"Tiska\"><otherProgram/></Orvane>\n");
    const QByteArray again("<?xml version=\"1.0\"?>\n<Orvane name=\"Tiska\"><yetAnother/></Orvane>\n");
    QDir().mkpath(configDir());
    for (const QByteArray& content : {other, again}) {
        {
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        const Outcome r = run({QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("has no element <lumex_demo>"))) << r.out.toStdString();
        // No closing bracket in the searched text, as the element may carry attributes.
        EXPECT_TRUE(readAll(configPath()).contains("<lumex_demo"));
    }
    // each unusable file keeps its own copy
    EXPECT_EQ(readAll(configPath() + QStringLiteral(".bak")), other);
    // The first copy must not be overwritten by the second run, hence the numbered name.
    EXPECT_EQ(readAll(configPath() + QStringLiteral(".bak.2")), again);
}

TEST_F(DemoRun, StoredFontScaleOutOfRangeIsClampedBeforeQtStarts)
{
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    const QString text = QString::fromUtf8(readAll(configPath()));
    // Makes sure that the replacement below finds its text; otherwise the cases would all run with
    // the unchanged scale.
    ASSERT_TRUE(text.contains(QStringLiteral("fontScale=\"100\""))) << text.toStdString();
    // The stored number is a percentage: 150 becomes 1.5, while 3000 and 100000 are both held at
    // 3, and 0 gives 1. The blank at the end of the expected text matters, since "scale=1" alone
    // would also match "scale=1.5".
    const struct
    {
        const char* stored;
        const char* scale;
    } cases[] = {{"0", "scale=1 "}, {"3000", "scale=3 "}, {"100000", "scale=3 "}, {"150", "scale=1.5 "}};
    for (const auto& c : cases) {
        // Starts from the first text on each pass and not from the file, which now holds the scale
        // of the previous case.
        QString changed = text;
        changed.replace(QStringLiteral("fontScale=\"100\""),
                        QStringLiteral("fontScale=\"%1\"").arg(QLatin1String(c.stored)));
        {
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(changed.toUtf8());
        }
        const Outcome r = run({QStringLiteral("state")});
        EXPECT_EQ(r.exitCode, 0) << c.stored << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.scale))) << c.stored << r.out.toStdString();
    }
}

TEST_F(DemoRun, DarkStyleSetsTheApplicationStyleSheet)
{
    // (a run stores its style in the configuration, which then wins over the environment)
    const Outcome standard = run({QStringLiteral("state")}, {QStringLiteral("ORVSTYLE=standard")});
    EXPECT_TRUE(standard.out.contains(QStringLiteral("darkSheet=0"))) << standard.out.toStdString();
    // The run before has stored the standard style, so this also shows that the command line wins
    // over the stored value.
    const Outcome dark = run({QStringLiteral("state"), QStringLiteral("--ORVSTYLE"), QStringLiteral("dark")});
    EXPECT_EQ(dark.exitCode, 0) << dark.out.toStdString();
    EXPECT_TRUE(dark.out.contains(QStringLiteral("darkSheet=1"))) << dark.out.toStdString();
}

TEST_F(DemoRun, QtLocaleFollowsTheInterfaceLanguage)
{
    // Also creates the configuration that is edited below.
    const Outcome english = run({QStringLiteral("state")});
    // the interface is English: the runner's German default must not stay
    EXPECT_TRUE(english.out.contains(QStringLiteral("locale=en_"))) << english.out.toStdString();
    // a German interface gets German month names and decimal marks
    QString text = QString::fromUtf8(readAll(configPath()));
    // The blank keeps the match to the element name itself and leaves room to put lang in front of
    // the other attributes. If the text were absent, replace() would do nothing and the German run
    // would test English again.
    ASSERT_TRUE(text.contains(QStringLiteral("<Orvane "))) << text.toStdString();
    text.replace(QStringLiteral("<Orvane "), QStringLiteral("<Orvane lang=\"de\" "));
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    const Outcome german = run({QStringLiteral("state")});
    // Only the language part up to the underscore is compared, so the territory may be any.
    EXPECT_TRUE(german.out.contains(QStringLiteral("locale=de_"))) << german.out.toStdString();
}

TEST_F(DemoRun, BrokenLanguageCopyIsReportedInTheLogOnceTheLoggerRuns)
{
    // The first run puts the language file beside the configuration; the test needs it there to
    // break it.
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    const QString copy = configDir() + QStringLiteral("/lang.xml");
    ASSERT_TRUE(QFile::exists(copy));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two elements are opened and none is closed, so the text is not well-formed XML.
        f.write("<GUI><Message>");
    }
    const Outcome r = run({QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The broken bytes are set aside unchanged under ".bad", and the run still succeeds.
    EXPECT_EQ(readAll(copy + QStringLiteral(".bad")), QByteArray("<GUI><Message>"));
    // only a message logged after the logger started reaches its appenders (console and log window)
    EXPECT_TRUE(r.out.contains(QStringLiteral("kept as '%1.bad'").arg(copy))) << r.out.toStdString();
}

TEST_F(DemoRun, CfgAtANonConfigurationIsRefusedAndLeftUnchanged)
{
    const QString notes = home() + QStringLiteral("/notes.xml");
    const QByteArray content("<?xml version=\"1.0\"?>\n<notes><n>my notes</n></notes>\n");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Outcome r = run({QStringLiteral("ok"), QStringLiteral("--cfg"), notes});
    // Any code but 0 will do. Unlike a broken default file, a file named by the user stops the run
    // and is neither replaced nor moved to ".bak".
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("is not a configuration file"))) << r.out.toStdString();
    EXPECT_EQ(readAll(notes), content);
    EXPECT_FALSE(QFile::exists(notes + QStringLiteral(".bak")));
}

TEST_F(DemoRun, CfgAtAMissingFileCreatesAndUsesIt)
{
    // The folder "sub" does not exist yet, so the demo has to create it along with the file.
    const QString other = home() + QStringLiteral("/sub/other-config.xml");
    // Uses "change" because its mark in the file proves that the run stored its settings there.
    const Outcome r = run({QStringLiteral("change"), QStringLiteral("--cfg"), other});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(readAll(other).contains("changedByRun=\"yes\""));
}

TEST_F(DemoRun, MonoFontEverywhereLoadsTheMonospacedSet)
{
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    QString text = QString::fromUtf8(readAll(configPath()));
    // Matches four attributes as one text, so it depends on the order in which the demo writes
    // them as well as on the default values.
    const QString off =
        QStringLiteral("antialias=\"true\" enabled=\"false\" monoFont=\"DejaVu Sans Mono\" size=\"10\"");
    ASSERT_TRUE(text.contains(off)) << text.toStdString();
    // Antialiasing and size are changed along with enabled, so the expected line can only come
    // from the stored record and not from defaults.
    text.replace(off, QStringLiteral("antialias=\"false\" enabled=\"true\" monoFont=\"DejaVu Sans Mono\" size=\"13\""));
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    const Outcome r = run({QStringLiteral("font")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("font: 'DejaVu Sans Mono' 13 noAntialias fixed=1")))
        << r.out.toStdString();
}

// Switched on as it comes, the context's font is a monospaced family that the run loaded, not a
// substitute for a family the machine lacks.
TEST_F(DemoRun, MonoFontEverywhereDefaultIsTheLoadedMonospacedFamily)
{
    ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
    QString text = QString::fromUtf8(readAll(configPath()));
    // [^>]* cannot leave the tag, so the captured family belongs to this very element and not to a
    // later one.
    const QRegularExpression record(QStringLiteral("<MonoFontEverywhere [^>]*monoFont=\"([^\"]*)\""));
    const QRegularExpressionMatch m = record.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const QString family = m.captured(1);
    ASSERT_TRUE(text.contains(QStringLiteral("enabled=\"false\" monoFont=")));
    // Flips only the switch; family, size and antialiasing stay as the first run wrote them.
    text.replace(QStringLiteral("enabled=\"false\" monoFont="), QStringLiteral("enabled=\"true\" monoFont="));
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    const Outcome r = run({QStringLiteral("font")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // arg() fills both places of %1, so the family asked for and the one really in use must have
    // the same name.
    EXPECT_TRUE(r.out.contains(QStringLiteral("font: '%1' 10 antialias fixed=1 real='%1'").arg(family)))
        << family.toStdString() << "\n"
        << r.out.toStdString();
}

// With --cfg every setting, the font scale too, comes from that file; the default file is
// neither read nor made.
TEST_F(DemoRun, CfgFileGivesTheFontScaleAndTheDefaultFileStaysAsItIs)
{
    const QString other = home() + QStringLiteral("/mine/other-config.xml");
    ASSERT_EQ(run({QStringLiteral("ok"), QStringLiteral("--cfg"), other}).exitCode, 0);
    // The run with --cfg must not create the default file as a side effect. The first case below
    // also needs it to be absent.
    EXPECT_FALSE(QFile::exists(configPath()));
    QString text = QString::fromUtf8(readAll(other));
    ASSERT_TRUE(text.contains(QStringLiteral("fontScale=\"100\""))) << text.toStdString();
    text.replace(QStringLiteral("fontScale=\"100\""), QStringLiteral("fontScale=\"150\""));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // The order matters: the case without a default file has to come first, because the second one
    // creates that file and it then stays.
    struct Case
    {
        const char* name;
        const char* defaultScale; // nullptr: no default file
    } cases[] = {{"no default file", nullptr}, {"default file of another scale", "200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray before;
        // The default file gets 200 and the other one 150, so an output of scale=2 would reveal
        // that the wrong file was read.
        if (c.defaultScale) {
            ASSERT_EQ(run({QStringLiteral("ok")}).exitCode, 0);
            QString own = QString::fromUtf8(readAll(configPath()));
            own.replace(QStringLiteral("fontScale=\"100\""),
                        QStringLiteral("fontScale=\"%1\"").arg(QLatin1String(c.defaultScale)));
            QFile f(configPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(own.toUtf8());
            // f lives until the end of this block, so it is closed by hand; otherwise the bytes
            // still in its buffer would be missing from the copy read next.
            f.close();
            before = readAll(configPath());
        }
        const Outcome r = run({QStringLiteral("state"), QStringLiteral("--cfg"), other});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("scale=1.5 "))) << r.out.toStdString();
        // An existing default file must keep its bytes, a missing one must stay missing.
        if (c.defaultScale)
            EXPECT_EQ(readAll(configPath()), before);
        else
            EXPECT_FALSE(QFile::exists(configPath()));
    }
}

} // namespace
