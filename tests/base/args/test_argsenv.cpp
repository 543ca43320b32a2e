/*
 * Tests how ArgsEnv builds, copies, cuts and shows the null-terminated argv and env arrays of a
 * process, and how Abstract_ORV_Program recognises and prints help. The helper entries turns such
 * an array into a vector for comparison, and commandLine builds the input in one expression. Texts
 * are checked by capturing standard output or the log, and the fatal case runs as a death test.
 */
#include "common/LogCapture.h"

#include <orv/Abstract_ORV_Program.h>
#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/Kernel.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

using orv::ArgsEnv;

namespace {

// Stops at the null terminator. A null array and an array holding only the terminator both give an
// empty vector, so tests that care about the difference check the pointer as well.
std::vector<std::string> entries(char** arr)
{
    std::vector<std::string> out;
    for (int i = 0; arr && arr[i]; ++i)
        out.emplace_back(arr[i]);
    return out;
}

orv::CommandLine commandLine(const char* program, const char* command,
                             const std::vector<std::pair<const char*, const char*>>& items)
{
    orv::CommandLine cl;
    cl.setProgram(QString::fromUtf8(program));
    cl.setCommand(QString::fromUtf8(command));
    for (const auto& kv : items)
        cl.setString(QString::fromUtf8(kv.first), QString::fromUtf8(kv.second));
    return cl;
}

} // namespace

// The items come out ordered by key, whatever order they were set in: b and a become --a 1 --b. An
// item with an empty value gives only its name.
TEST(ArgsEnv, FromCommandLineTable)
{
    const struct
    {
        const char* name;
        orv::CommandLine cl;
        // The expected entries without the terminator. An empty command still takes its place, so
        // the case without items expects two entries.
        std::vector<std::string> argv;
    } cases[] = {
        {"items with and without values",
         commandLine("tool", "run", {{"b", ""}, {"a", "1"}}),
         {"tool", "run", "--a", "1", "--b"}},
        {"no items", commandLine("tool", "", {}), {"tool", ""}},
        {"value with blanks stays one entry",
         commandLine("tool", "run", {{"p", "a b"}}),
         {"tool", "run", "--p", "a b"}},
        {"UTF-8", commandLine("tool", "run", {{"n", "\xe4\xb8\xad"}}), {"tool", "run", "--n", "\xe4\xb8\xad"}},
    };
    for (const auto& c : cases) {
        ArgsEnv ae;
        ae.fromCommandLine(c.cl, false);
        EXPECT_EQ(ae.argc, static_cast<int>(c.argv.size())) << c.name;
        EXPECT_EQ(entries(ae.argv), c.argv) << c.name;
        ASSERT_NE(ae.argv, nullptr);
        // The terminator stands at argv[argc], just behind the counted entries, where execv-style
        // functions look for the end.
        EXPECT_EQ(ae.argv[ae.argc], nullptr) << c.name;
        EXPECT_EQ(ae.env, nullptr) << c.name;
    }
}

TEST(ArgsEnv, FromCommandLineWithEnvironment)
{
    // Changes the environment of the test process itself, and nothing here sets it back.
    orv::setEnv(QStringLiteral("ORV_ARGSENV_VAR"), QStringLiteral("va\"lue"));
    ArgsEnv ae;
    ae.fromCommandLine(commandLine("tool", "run", {}), true);
    const auto env = entries(ae.env);
    // the value arrives as the process holds it, quote included
    EXPECT_NE(std::find(env.begin(), env.end(), std::string("ORV_ARGSENV_VAR=va\"lue")), env.end());
}

// 40,000 characters are used because they exceed the 32,767 at which an entry is cut.
TEST(ArgsEnv, EntriesAreCut)
{
    const QString longValue(40000, QLatin1Char('v'));
    orv::CommandLine cl = commandLine("tool", "run", {});
    cl.setString(QStringLiteral("k"), longValue);
    ArgsEnv ae;
    ae.fromCommandLine(cl, false);
    // The four entries are tool, run, --k and the value.
    ASSERT_EQ(ae.argc, 4);
    EXPECT_EQ(std::string(ae.argv[3]).size(), 32767u);

    orv::XRecord rec;
    rec.setString(QStringLiteral("LONG"), longValue);
    ae.fromRecord(rec);
    const auto env = entries(ae.env);
    ASSERT_EQ(env.size(), 1u);
    // The limit covers the whole entry: "LONG=" takes 5 characters, which leaves 32,762 of the
    // value.
    EXPECT_EQ(env[0].size(), 32767u);
    EXPECT_EQ(env[0].substr(0, 5), "LONG=");
}

TEST(ArgsEnv, FromRecordReplacesOnlyTheEnvironment)
{
    ArgsEnv ae;
    // Starts with the real environment, so the test shows that fromRecord replaces it and does not
    // add to it.
    ae.fromCommandLine(commandLine("tool", "run", {}), true);
    orv::XRecord rec;
    rec.setString(QStringLiteral("PATH"), QStringLiteral("C:\\bin"));
    rec.setString(QStringLiteral("A"), QString());
    ae.fromRecord(rec);
    // PATH was set first but A comes first, so the order is by name. A null value still gives an
    // entry, "A=".
    EXPECT_EQ(entries(ae.env), (std::vector<std::string>{"A=", "PATH=C:\\bin"}));
    EXPECT_EQ(entries(ae.argv), (std::vector<std::string>{"tool", "run"}));
}

TEST(ArgsEnv, CopiesAreDeepAndMovesEmptyTheSource)
{
    char a0[] = "prog";
    char a1[] = "cmd";
    char e0[] = "X=1";
    char* argv[] = {a0, a1, nullptr};
    char* env[] = {e0, nullptr};
    ArgsEnv src;
    src.fromMain(2, argv, env);
    a0[0] = 'Z'; // the copy does not see later changes
    EXPECT_EQ(entries(src.argv), (std::vector<std::string>{"prog", "cmd"}));

    ArgsEnv copy(src);
    EXPECT_NE(copy.argv, src.argv);
    // Comparing the arrays is not enough for a deep copy; the strings in them must be separate
    // too.
    EXPECT_NE(copy.argv[0], src.argv[0]);
    EXPECT_EQ(entries(copy.env), (std::vector<std::string>{"X=1"}));

    ArgsEnv assigned;
    // The target starts with four entries, so the assignment has to replace longer contents by
    // shorter ones.
    assigned.fromCommandLine(commandLine("other", "x", {{"k", "v"}}), false);
    assigned = copy;
    EXPECT_EQ(assigned.argc, 2);
    EXPECT_EQ(entries(assigned.argv), (std::vector<std::string>{"prog", "cmd"}));
    // Assigning an object to itself must leave its contents usable.
    assigned = assigned;
    EXPECT_EQ(entries(assigned.argv), (std::vector<std::string>{"prog", "cmd"}));

    ArgsEnv moved(std::move(copy));
    // Reading copy after the move is intended: the test requires a moved-from object to be empty,
    // with count 0 and null arrays.
    EXPECT_EQ(copy.argc, 0);
    EXPECT_EQ(copy.argv, nullptr);
    EXPECT_EQ(copy.env, nullptr);
    EXPECT_EQ(entries(moved.env), (std::vector<std::string>{"X=1"}));

    ArgsEnv target;
    target = std::move(moved);
    EXPECT_EQ(moved.argv, nullptr);
    EXPECT_EQ(target.argc, 2);
}

// A null environment becomes an array with only the terminator. This differs from fromCommandLine
// without environment, which leaves env null.
TEST(ArgsEnv, FromMainWithNullEnvironment)
{
    char a0[] = "prog";
    char* argv[] = {a0, nullptr};
    ArgsEnv ae;
    ae.fromMain(1, argv, nullptr);
    EXPECT_EQ(ae.argc, 1);
    ASSERT_NE(ae.env, nullptr);
    EXPECT_EQ(ae.env[0], nullptr);
}

TEST(ArgsEnvDeathTest, NullArgumentIsFatal)
{
    char a0[] = "prog";
    // The count passed below is 2, but the second entry is null, which has to end the process with
    // code 1.
    char* argv[] = {a0, nullptr, nullptr};
    EXPECT_EXIT(
        {
            ArgsEnv ae;
            ae.fromMain(2, argv, nullptr);
        },
        ::testing::ExitedWithCode(1), "");
}

// A successful execv would replace the test process. The program path does not exist, so the call
// comes back with -1 and ENOENT, and the output can be compared.
TEST(ArgsEnv, FailedRestartReportsAndReturns)
{
    const struct
    {
        std::vector<std::string> args;
        const char* last;
    } cases[] = {
        {{"/nonexistent/orv/prog"}, "ok\n"},
        {{"/nonexistent/orv/prog", "run", "--x"}, "what ?\n"},
    };
    for (const auto& c : cases) {
        ArgsEnv ae;
        std::vector<std::string> storage = c.args;
        // Points into the strings of storage, which therefore must not change size while these
        // pointers are in use.
        std::vector<char*> ptrs;
        for (std::string& s : storage)
            ptrs.push_back(&s[0]);
        ptrs.push_back(nullptr);
        ae.fromMain(static_cast<int>(storage.size()), ptrs.data(), nullptr);
        testing::internal::CaptureStdout();
        ae.restartProgram();
        const std::string out = testing::internal::GetCapturedStdout();
        // With only one argument the output still has a second line, with nothing between its
        // markers.
        const std::string second = c.args.size() > 1 ? c.args[1] : std::string();
        const std::string expected = "ArgsEnv::restartProgram, result of execv:-1\n"
                                     "ArgsEnv::restartProgram, errno:"
                                     + std::to_string(ENOENT) + "\n>>>" + c.args[0] + "<<<\n>>>" + second + "<<<\n"
                                     + c.last;
        EXPECT_EQ(out, expected);
    }
}

TEST(ArgsEnv, ShowMasksSecrets)
{
    char a0[] = "prog";
    char a1[] = "--password";
    char a2[] = "hunter2";
    // The two entries cover one name that calls for masking and one, HOME, that has to stay
    // readable.
    char e0[] = "API_TOKEN=abc123";
    char e1[] = "HOME=/home/u";
    char* argv[] = {a0, a1, a2, nullptr};
    char* env[] = {e0, e1, nullptr};
    ArgsEnv ae;
    ae.fromMain(3, argv, env);

    LogCapture log;
    ae.show(2);
    // A default-constructed object must report itself as empty.
    ArgsEnv().show(0);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("ArgsEnv::showInfo")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("argc:3")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("env variables:2")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("env[1] 'HOME=/home/u'")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("argv[0] 'prog'")), nullptr);
    // The entries are logged eight columns deeper than the indent of 2 given to show.
    EXPECT_EQ(log.find(lines, QStringLiteral("argv[0] 'prog'"))->space, 10u);
    EXPECT_NE(log.find(lines, QStringLiteral("ArgsEnv is *EMPTY*")), nullptr);
    // The value of the token and the argument that follows --password must not appear in any log
    // line.
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("abc123")));
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("hunter2")));

    // showCout writes to standard output and not to the log, so the masking is checked again
    // there.
    testing::internal::CaptureStdout();
    ae.showCout();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("argc:3\n    argv[0] 'prog'\n"), std::string::npos);
    EXPECT_NE(out.find("env variables:2\n"), std::string::npos);
    EXPECT_EQ(out.find("abc123"), std::string::npos);
    EXPECT_EQ(out.find("hunter2"), std::string::npos);
}

namespace {

// Gives the tests an object to call the base class methods on; its own main method does nothing.
class HelpProgram : public orv::Abstract_ORV_Program
{
public:
    int mainMethod(int, char**, char**) override { return 0; }
};

} // namespace

// The option is matched without regard to case and at any position, the first included. The word
// help and the short form -h do not count.
TEST(AbstractProgram, CheckHelp)
{
    const struct
    {
        std::vector<std::string> args;
        bool help;
    } cases[] = {
        {{"tool", "--Help"}, true}, {{"--help"}, true},      {{"tool", "run", "--HELP"}, true},
        {{"tool", "help"}, false},  {{"tool", "-h"}, false}, {{}, false},
    };
    HelpProgram program;
    for (const auto& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> ptrs;
        for (std::string& s : storage)
            ptrs.push_back(&s[0]);
        // For the case without arguments this is the only element, so checkHelp gets a count of 0
        // and a valid array.
        ptrs.push_back(nullptr);
        EXPECT_EQ(program.checkHelp(static_cast<int>(storage.size()), ptrs.data()), c.help)
            << (c.args.empty() ? std::string("<none>") : c.args.back());
    }
    EXPECT_TRUE(program.init(0, nullptr, nullptr));
}

TEST(AbstractProgram, HelpTextWithoutTextPrintsNothing)
{
    char a0[] = "tool";
    char* argv[] = {a0, nullptr};
    HelpProgram program;
    testing::internal::CaptureStdout();
    program.showProgramHelp(1, argv, nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string());
    // Asking for help must not leave a kernel behind.
    EXPECT_EQ(orv::Kernel::_kernel, nullptr);
}

TEST(AbstractProgram, HelpTextIsPrinted)
{
    char a0[] = "tool";
    char* argv[] = {a0, nullptr};
    HelpProgram program;
    testing::internal::CaptureStdout();
    program.showProgramHelp(1, argv, nullptr, "usage: tool --dir arg");
    // The expected text ends in a line break that the given help text lacks, so the method has to
    // add it.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("usage: tool --dir arg\n"), std::string::npos);
}
