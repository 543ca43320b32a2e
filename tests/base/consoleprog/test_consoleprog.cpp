/*
 * Runs the console program as a process of its own for each table row and checks its exit code and
 * output. A row gives the arguments, the expected code, the texts that must occur and those that
 * must not. Some texts come from the contexts the program registers, others from the library's
 * listing, help and result lines, so renaming a context or its description needs a change here
 * too.
 */
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

using orvtest::RunResult;

RunResult runProgram(const QStringList& args)
{
    return orvtest::runProgram(orvtest::besideTest(ORV_CONSOLEPROG), args);
}

// present and absent are plain, case-sensitive substrings, found anywhere in the output. Leading
// blanks and the + mark belong to the match.
struct Case
{
    const char* name;
    QStringList args;
    int exitCode;
    QStringList present;
    QStringList absent;
};

} // namespace

TEST(ConsoleProgram, ExitCodesAndOutputPerCommand)
{
    // The exit code is 1 when contexts are only listed, 20 for the help text, and otherwise the
    // result of the context, such as 3 from beta or 12 from the failing prepareTest. The value
    // given to --apiToken must not appear in the output, hence "hush" among the absent texts.
    const Case cases[] = {
        {"no command lists the basic contexts",
         {},
         1,
         {"alpha ..... writes its option", "beta ...... fails with 3", "basic tests:3", "extra tests:1",
          "all   tests:4", "Tests total:4"},
         {"extraOne", "not found", "executing test"}},
        {"all lists every context with its mark",
         {"all"},
         1,
         {" alpha ..... writes", "+extraOne", " stepper ..."},
         {"Tests total", "not found"}},
        {"part of a name in another case lists the near matches",
         {"ALP"},
         1,
         {" alpha .. writes its option", "Tests total:1 of 4 - filtered by:'ALP'", "test 'ALP' not found"},
         {"beta", "executing test"}},
        {"a named context runs with its options",
         {"alpha", "--out", "value one", "--apiToken", "hush"},
         0,
         {"executing test 'alpha'", "alpha out=<value one>", "*** 'alpha', result:0", "command: 'alpha'"},
         {"hush", "EXIT_ORV_ERROR"}},
        {"a failing context gives its result as exit code",
         {"beta"},
         3,
         {"~~~ 'beta', result:3", "EXIT_ORV_ERROR 3 - 'mathematical problem'"},
         {"*** 'beta'"}},
        {"the help switch in any case prints the help text",
         {"--HELP"},
         20,
         {"testing based on Orvane", " --logRotate (minute | hour | day | month | year)", "main method 'XMem.simple'"},
         {"executing test"}},
        {"help after a command still wins",
         {"alpha", "--Help"},
         20,
         {"if $ORVTESTING exists program switches to testMode"},
         {"executing test"}},
        {"all steps of a full test run in order",
         {"stepper"},
         0,
         {"step parseArguments", "step prepareTest", "step exec", "step shutDown"},
         {}},
        {"a failing step stops the later ones",
         {"stepper", "--failAt", "2"},
         12,
         {"step parseArguments", "step prepareTest"},
         {"step exec", "step shutDown"}},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message. The EXPECT checks do not stop the loop, so one
        // run reports all failing rows.
        SCOPED_TRACE(c.name);
        const RunResult run = runProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString();
        for (const QString& text : c.present)
            EXPECT_TRUE(run.out.contains(text)) << "missing: " << text.toStdString() << "\n" << run.out.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(run.out.contains(text)) << "unexpected: " << text.toStdString() << "\n"
                                                 << run.out.toStdString();
    }
}
