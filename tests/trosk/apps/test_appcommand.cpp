/*
 * Checks how a command template with $(NAME) references becomes either an argument list for a
 * direct start or text for bash. Both ways must keep a value in one argument whatever characters
 * it holds: the direct way splits the template first and substitutes afterwards, the shell way
 * leaves quoted variable references for bash to expand. The early tests compare strings; the last
 * two run real bash processes and compare what printf receives. They need bash on the search path.
 */
#include "gui/apps/AppCommand.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace troskar;

namespace {

AppCommand::Resolver fixed(std::map<QString, QString> values)
{
    // The map is captured by copy, so the resolver stays valid after the argument is gone. An
    // unknown name gives an empty string, the same as a name with an empty value.
    return [values](const QString& name) {
        auto it = values.find(name);
        return it == values.end() ? QString() : it->second;
    };
}

// Values with blanks, quotes, newlines, substitutions or wildcards that a shell would act on if
// they reached it unquoted. Several would create a file called PWNED, which the bash test looks
// for.
const QStringList hostileNames{QStringLiteral("a b;touch PWNED"), QStringLiteral("$(touch PWNED)"),
                               QStringLiteral("`touch PWNED`"),   QStringLiteral("x\"; touch PWNED; echo \""),
                               QStringLiteral("it's ' quoted"),   QStringLiteral("line\ntouch PWNED"),
                               QStringLiteral("-rf *"),           QStringLiteral("${HOME} $HOME \\ back")};

} // namespace

// Quotes and backslashes in the template decide where arguments end. Thus $(G_PATH) gives one
// argument despite the blank in its value. An unquoted reference that comes out empty disappears,
// while a quoted one leaves an empty argument. A reference without its closing bracket stays as
// plain text.
TEST(AppCommand, SplitsTheTemplateBeforeSubstituting)
{
    const auto resolve = fixed({{"G_PATH", "/tmp/my file.txt"}, {"G_DIR", "/tmp"}, {"EMPTY", ""}});
    struct Row
    {
        const char* templ;
        QStringList expected;
    } rows[] = {
        {"$(G_PATH)", {"/tmp/my file.txt"}},
        {"\"$(G_PATH)\"", {"/tmp/my file.txt"}},
        {"a  b", {"a", "b"}},
        {"a\t\nb", {"a", "b"}},
        {"--file=$(G_PATH) -d $(G_DIR)", {"--file=/tmp/my file.txt", "-d", "/tmp"}},
        {"'single $(G_DIR) stays one'", {"single /tmp stays one"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"a\\ b", {"a b"}},
        {"$(EMPTY) x", {"x"}},
        {"\"$(EMPTY)\" x", {"", "x"}},
        {"", {}},
        {"unclosed $(G_DIR", {"unclosed", "$(G_DIR"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AppCommand::splitArguments(QString::fromUtf8(r.templ), resolve), r.expected) << r.templ;
}

TEST(AppCommand, AHostileValueStaysOneArgument)
{
    for (const QString& name : hostileNames) {
        const auto resolve = fixed({{"G_PATH", name}});
        EXPECT_EQ(AppCommand::splitArguments(QStringLiteral("-o $(G_PATH)"), resolve),
                  (QStringList{QStringLiteral("-o"), name}))
            << name.toStdString();
        // a value is never scanned for references again
        EXPECT_EQ(AppCommand::substitute(QStringLiteral("$(G_PATH)"), resolve), name);
    }
}

TEST(AppCommand, EnvironmentPairsAreSplitBeforeSubstituting)
{
    // The value contains something that looks like another pair. Were it substituted before
    // splitting, LD_PRELOAD would become a variable of its own and the count would be three.
    const auto resolve = fixed({{"G_PATH", "x --LD_PRELOAD /tmp/evil.so"}});
    const auto pairs = AppCommand::environmentPairs(QStringLiteral("--FILE $(G_PATH) --MODE \"a b\""), resolve);
    ASSERT_EQ(pairs.size(), 2u);
    // The leading dashes mark a name in the template and are not part of the key.
    EXPECT_EQ(pairs.at("FILE"), QStringLiteral("x --LD_PRELOAD /tmp/evil.so"));
    EXPECT_EQ(pairs.at("MODE"), QStringLiteral("a b"));
    EXPECT_TRUE(AppCommand::environmentPairs(QStringLiteral("   "), resolve).empty());
}

// An unquoted reference uses the :+ form, which expands to nothing when the variable is empty, so
// the argument vanishes as in splitArguments. Inside double quotes the plain form keeps an empty
// argument. Inside single quotes, where bash expands nothing, the quote is closed, the reference
// put in double quotes, and the quote opened again. An escaped dollar is left alone.
TEST(AppCommand, ShellTextQuotesEveryReference)
{
    struct Row
    {
        const char* in;
        const char* out;
    } rows[] = {
        {"$(G_PATH)", "${G_PATH:+\"${G_PATH}\"}"},
        {"\"$(G_PATH)\"", "\"${G_PATH}\""},
        {"'$(G_PATH)'", "''\"${G_PATH}\"''"},
        {"-a $(G_DIR)/x | less", "-a ${G_DIR:+\"${G_DIR}\"}/x | less"},
        {"\\$(G_PATH)", "\\$(G_PATH)"},
        {"$(not a name)", "$(not a name)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AppCommand::shellText(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
    // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
    // quote added, and the word reopened.
    EXPECT_EQ(AppCommand::shellWord(QStringLiteral("/opt/my app/it's")), QStringLiteral("'/opt/my app/it'\\''s'"));
    EXPECT_EQ(AppCommand::shellWord(QStringLiteral("$(G_DIR)/run")), QStringLiteral("\"${G_DIR}\"'/run'"));
    EXPECT_EQ(AppCommand::terminalCommand(QStringLiteral("ls"), QString(), false), QStringLiteral("'ls' "));
    // With true, a new bash takes over after the command ends, so the terminal stays open.
    EXPECT_EQ(AppCommand::terminalCommand(QStringLiteral("ls"), QString(), true), QStringLiteral("'ls' ; exec bash"));
}

// The shell command of a terminal record, run by bash with the file values in its environment:
// each value arrives as exactly one argument and nothing in it is executed.
TEST(AppCommand, BashReceivesHostileNamesAsOneArgument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList templates{QStringLiteral("$(G_PATH)"), QStringLiteral("\"$(G_PATH)\""),
                                QStringLiteral("'$(G_PATH)'"), QStringLiteral("--in=$(G_PATH)")};
    for (const QString& name : hostileNames) {
        for (const QString& templ : templates) {
            // A zero byte ends each argument because no argument can contain one, while newlines
            // can. printf repeats its format for further arguments, so a value split in two would
            // show an extra zero byte.
            const QString command =
                AppCommand::terminalCommand(QStringLiteral("printf"), QStringLiteral("'%s\\0' ") + templ, false);
            QProcess bash;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("G_PATH"), name);
            bash.setProcessEnvironment(env);
            // A relative touch would create its file in this fresh folder, where the check below
            // finds it.
            bash.setWorkingDirectory(dir.path());
            bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
            ASSERT_TRUE(bash.waitForFinished(30000));
            const QByteArray out = bash.readAllStandardOutput();
            const QString expected = templ.startsWith(QLatin1String("--in=")) ? QStringLiteral("--in=") + name : name;
            // Comparing the whole output catches split, altered and dropped values alike.
            EXPECT_EQ(out, expected.toUtf8() + '\0') << templ.toStdString() << " / " << name.toStdString();
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("PWNED"))));
        }
    }
}

// The terminal start and the direct start give the same arguments, empty values included.
TEST(AppCommand, TerminalAndDirectStartsGiveTheSameArguments)
{
    const std::map<QString, QString> values{{"G_PATH", "/tmp/my file.txt"}, {"EMPTY", ""}};
    const char* const templates[] = {
        "$(EMPTY) x",   "\"$(EMPTY)\" x",     "'$(EMPTY)' x",        "$(EMPTY)$(EMPTY) x", "a$(EMPTY) x",
        "$(EMPTY)'' x", "$(G_PATH) $(EMPTY)", "x $(UNSET_NAME_XYZ)", "--f=$(EMPTY) x",     "$(EMPTY)$(G_PATH)",
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed in case the surrounding environment defines it. The direct side gets an empty string
    // from its resolver, so unset and empty must act the same in bash.
    env.remove(QStringLiteral("UNSET_NAME_XYZ"));
    for (const auto& v : values)
        env.insert(v.first, v.second);
    for (const char* templ : templates) {
        SCOPED_TRACE(templ);
        const QString text = QString::fromUtf8(templ);
        const QStringList direct = AppCommand::splitArguments(text, fixed(values));
        QProcess bash;
        bash.setProcessEnvironment(env);
        // Brackets make empty arguments visible: an unquoted $(EMPTY) before x prints <x>, a
        // quoted one prints <><x>. printf without arguments would still print <> once, so the
        // templates all leave at least one argument.
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    AppCommand::terminalCommand(QStringLiteral("printf"), QStringLiteral("'<%s>' ") + text, false)});
        ASSERT_TRUE(bash.waitForFinished(30000));
        QString expected;
        for (const QString& arg : direct)
            expected += QLatin1Char('<') + arg + QLatin1Char('>');
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()), expected);
    }
}
