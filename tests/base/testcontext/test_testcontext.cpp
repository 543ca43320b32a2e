/*
 * Tests how named test contexts are registered, looked up and run against a kernel, and also
 * covers log levels, appenders, start parameters and the console program object. The contexts come
 * from a static object, so they are in the registry before the first test starts. KernelFixture
 * turns a list of strings into the argument array for a kernel, and the contexts are run with that
 * kernel. The registry, the step recorder and the last argument count are shared by the whole
 * process. Tests that look up these contexts must run before deleteAll() empties the registry.
 */
#include <orv/AppenderConsole.h>
#include <orv/FullTest.h>
#include <orv/KernelTerminal.h>
#include <orv/KernelTerminalConfig.h>
#include <orv/ModuleTests.h>
#include <orv/OrvTestFramework.h>
#include <orv/TestContextAdder.h>
#include <orv/XProgramConsole.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the steps it runs; the step named in failAt returns 7.
class Steps : public orv::FullTest
{
public:
    std::string trace;
    std::string failAt;

    // One letter marks each step, so a complete run leaves the trace "pres".
    int parseArguments(orv::Kernel&) override { return step("p"); }
    int prepareTest(orv::Kernel&) override { return step("r"); }
    int exec(orv::Kernel&) override { return step("e"); }
    int shutDown(orv::Kernel&) override { return step("s"); }

private:
    // The name is recorded before the comparison, so a failing step still shows in the trace: with
    // failAt "r" the trace is "pr" and the result 7.
    int step(const std::string& name)
    {
        trace += name;
        return name == failAt ? 7 : 0;
    }
};

// Defined before the registration below, which keeps its address; within one file, statics are
// built in this order and destroyed in reverse.
Steps steps;
// Starts at -1, a value no argument count can have, so a missing call is noticed.
int argsSeen = -1;

// Covers three forms of context: a plain function, one that takes the arguments, and a FullTest
// object. Each entry gives the callable, key, description and a flag.
orv::ModuleTests registered{
    {orv::TestContext::PlainFunction([]() { return 5; }), QStringLiteral("plainFive"), QStringLiteral("five"), true},
    {orv::TestContext::ArgsFunction([](int argc, char**) {
         argsSeen = argc;
         return 0;
     }),
     QStringLiteral("argsCount"), QString(), false},
    {&steps, QStringLiteral("steps"), QStringLiteral("four steps"), true},
};

// a kernel with the given arguments (the program name first)
struct KernelFixture
{
    explicit KernelFixture(std::vector<std::string> args) : strings(std::move(args))
    {
        // The pointers are taken from the member after the move, because short strings may change
        // their address when moved. Altering strings later would leave the pointers dangling.
        for (std::string& s : strings)
            pointers.push_back(s.data());
        // The array ends with a null pointer like the argv of main; count leaves it out.
        pointers.push_back(nullptr);
        count = static_cast<int>(strings.size());
        kernel = std::make_unique<orv::KernelTerminal>(count, pointers.data(), nullptr, false);
    }
    // The kernel is declared last and so destroyed first, while the argument data it was given
    // still exists.
    std::vector<std::string> strings;
    std::vector<char*> pointers;
    int count = 0;
    std::unique_ptr<orv::KernelTerminal> kernel;
};

} // namespace

TEST(TestContext, EachFormRunsAndUnsetGivesMinusOne)
{
    KernelFixture fx({"prog", "argsCount", "--a", "1"});
    EXPECT_EQ(orv::TestContextAdder::getTestContext(QStringLiteral("plainFive")).exec(*fx.kernel), 5);
    EXPECT_EQ(orv::TestContextAdder::getTestContext(QStringLiteral("argsCount")).exec(*fx.kernel), 0);
    // The function sees the whole command line: "prog", "argsCount", "--a" and "1" make 4.
    EXPECT_EQ(argsSeen, 4);

    // This context is built directly and never registered; its result is the option "a" read as a
    // number.
    orv::TestContext kernelForm(
        orv::TestContext::KernelFunction([](orv::Kernel& k) { return k.getInt(QStringLiteral("a")); }),
        QStringLiteral("k"), QString(), true);
    EXPECT_EQ(kernelForm.exec(*fx.kernel), 1);
    EXPECT_TRUE(static_cast<bool>(kernelForm));

    // A context without a callable converts to false, and exec() returns -1 instead of calling
    // anything.
    orv::TestContext unset;
    EXPECT_FALSE(static_cast<bool>(unset));
    EXPECT_EQ(unset.exec(*fx.kernel), -1);
    EXPECT_EQ(kernelForm.toString(), QStringLiteral("k"));
    EXPECT_EQ(orv::TestContextAdder::getTestContext(QStringLiteral("steps")).toString(),
              QStringLiteral("steps, four steps"));
}

TEST(TestContext, FullTestStopsAtTheFirstNonZeroStep)
{
    struct Case
    {
        std::string failAt;
        std::string trace;
        int result;
    };
    // The first non-zero result ends the run and is returned, so shutDown() does not run after an
    // earlier failure. A failure in "s" has the full trace and differs only in its result.
    const Case cases[] = {{"", "pres", 0}, {"p", "p", 7}, {"r", "pr", 7}, {"e", "pre", 7}, {"s", "pres", 7}};
    KernelFixture fx({"prog", "steps"});
    for (const Case& c : cases) {
        // The recorder is shared by all rows, so the old trace must go before the next run.
        steps.trace.clear();
        steps.failAt = c.failAt;
        EXPECT_EQ(orv::TestContextAdder::getTestContext(QStringLiteral("steps")).exec(*fx.kernel), c.result)
            << c.failAt;
        EXPECT_EQ(steps.trace, c.trace) << c.failAt;
    }
}

TEST(TestContextRegistry, LookupsFiltersAndDeleteAll)
{
    EXPECT_TRUE(orv::TestContextAdder::hasTest(QStringLiteral("steps")));
    // Exact lookup respects case, unlike the filter below, where "FIVE" finds "plainFive".
    EXPECT_FALSE(orv::TestContextAdder::hasTest(QStringLiteral("STEPS")));
    // An unknown key gives a reference to one shared empty object, so callers can compare
    // addresses or test it as bool.
    EXPECT_EQ(&orv::TestContextAdder::getTestContext(QStringLiteral("nope")), &orv::TestContext::empty);
    EXPECT_EQ(&orv::TestContextAdder::getTestContext(QString()), &orv::TestContext::empty);

    struct Case
    {
        QString filter;
        QStringList keys;
    };
    // A filter matches part of the key. The results are sorted by key, not by registration:
    // "plainFive" was registered first but comes second.
    const Case cases[] = {
        {"", {"argsCount", "plainFive", "steps"}},
        {"all", {"argsCount", "plainFive", "steps"}},
        {"S", {"argsCount", "steps"}},
        {"FIVE", {"plainFive"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const orv::TestContext* context : orv::TestContextAdder::getTestsByFilter(c.filter))
            keys << context->key();
        EXPECT_EQ(keys, c.keys) << c.filter.toStdString();
    }

    orv::TestContext& kept = orv::TestContextAdder::getTestContext(QStringLiteral("plainFive"));
    orv::TestContextAdder::deleteAll();
    EXPECT_FALSE(orv::TestContextAdder::hasTest(QStringLiteral("steps")));
    EXPECT_TRUE(orv::TestContextAdder::getTests(QStringLiteral("all")).empty());
    EXPECT_EQ(&orv::TestContextAdder::getTestContext(QStringLiteral("steps")), &orv::TestContext::empty);
    // contexts handed out before stay usable
    EXPECT_EQ(kept.key(), QStringLiteral("plainFive"));
    // a later registration attaches the registry again
    orv::TestContextAdder late(orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("late"), QString(),
                               true);
    EXPECT_TRUE(orv::TestContextAdder::hasTest(QStringLiteral("late")));
    // Registering a new context does not bring the deleted ones back.
    EXPECT_FALSE(orv::TestContextAdder::hasTest(QStringLiteral("steps")));
}

TEST(TestContextRegistry, DuplicateKeyEndsTheProcess)
{
    // The block runs in a child process, so neither the exit nor the key "twice" reaches the
    // process of the other tests.
    EXPECT_EXIT(
        {
            const orv::TestContext::PlainFunction fn = []() { return 0; };
            orv::TestContextAdder once(fn, QStringLiteral("twice"), QString(), true);
            orv::TestContextAdder again(fn, QStringLiteral("twice"), QString(), true);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(OrvTestFramework, LogLevelNames)
{
    struct Case
    {
        const char* text;
        unsigned int flags;
    };
    // Names must match in lower case; other spellings get the widest mask, 0x1FFE. From "debug" to
    // "err" each mask is a subset of the one before: "info" to "warn" clears 0x10, and "warn" to
    // "err" clears 0x8.
    const Case cases[] = {{"debug", 0x13FE},  {"test", 0x3DE},  {"info", 0x39E},    {"warn", 0x38E},
                          {"warning", 0x38E}, {"err", 0x386},   {"error", 0x386},   {"Debug", 0x1FFE},
                          {"", 0x1FFE},       {"INFO", 0x1FFE}, {"verbose", 0x1FFE}};
    for (const Case& c : cases)
        EXPECT_EQ(orv::OrvTestFramework::stringToLogLevel(QString::fromLatin1(c.text)), c.flags) << c.text;
}

TEST(OrvTestFramework, OnlyOneConsoleAppender)
{
    KernelFixture fx({"prog"});
    orv::OrvTestFramework framework(*fx.kernel);
    auto* first = new orv::AppenderConsole(true);
    auto* second = new orv::AppenderConsole(false);
    framework.addLogAppender(first);
    framework.addLogAppender(second);
    // A failed check ends the test here, since front() must not be called on an empty list.
    ASSERT_EQ(framework.appenders().size(), 1);
    EXPECT_EQ(framework.appenders().front(), first);
    orv::OrvTestFramework copy(framework);
    EXPECT_EQ(copy.appenders(), framework.appenders());
    // The test owns both appenders, the refused one too. The framework and its copy still exist
    // here, so they must not delete or use them later.
    delete first;
    delete second;
}

TEST(Kernel, StartParameterHoldsProgramCommandAndOptions)
{
    // The options lose their dashes and come back sorted by name, so "alpha" precedes "zeta"
    // although it was given later. An argument with a space stays one value.
    KernelFixture fx({"/bin/prog", "run", "--zeta", "1", "--alpha", "two words"});
    const orv::StartTestParameter p = fx.kernel->getStartTestParameter();
    EXPECT_EQ(p.program, QStringLiteral("/bin/prog"));
    EXPECT_EQ(p.command, QStringLiteral("run"));
    const std::vector<std::pair<QString, QString>> expected = {{"alpha", "two words"}, {"zeta", "1"}};
    EXPECT_EQ(p.items, expected);
}

TEST(XProgramConsole, FirstCompanyNameWins)
{
    // Both calls return the same object, and only the first one sets the name. That holds only if
    // nothing in this process asked for the instance earlier.
    orv::XProgramConsole& first = orv::XProgramConsole::getInstance(QStringLiteral("firstCo"));
    orv::XProgramConsole& second = orv::XProgramConsole::getInstance(QStringLiteral("secondCo"));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(orv::Kernel::companyName(), QStringLiteral("firstCo"));

    char prog[] = "prog";
    char* argv[] = {prog, nullptr};
    EXPECT_TRUE(first.init(1, argv, nullptr, QStringLiteral("mainCtx")));
    // These settings are static, so they keep their values for whatever runs later in this
    // process.
    EXPECT_TRUE(orv::KernelTerminalConfig::flagTesting);
    EXPECT_TRUE(orv::KernelTerminalConfig::flagWindowsConsole);
    EXPECT_EQ(orv::KernelTerminalConfig::mainMethod, QStringLiteral("mainCtx"));
}
