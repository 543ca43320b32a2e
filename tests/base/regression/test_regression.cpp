/*
 * Tests how a regression list is read and how its run is reported. The first group works in this
 * process: names registered below are looked up by lines from temporary files, by single calls or
 * by a filter, and the resulting tests are inspected without being run. The second group starts a
 * separate runner program with a list file or filter as its argument and checks its exit status
 * and output. That split lets failing tests and exit codes be examined without ending this
 * process.
 */
#include <orv/ModuleTests.h>
#include <orv/RegTest.h>
#include <orv/RegTestConfig.h>
#include <orv/RegressionTests.h>
#include <orv/TestContext.h>

#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Returns the full path, or a null string when opening fails or fewer bytes are written than
// asked. The file is closed when f goes out of scope, so the data is complete before a caller
// reads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

// Building this object makes the three names known to the lookups below, although no test refers
// to the object itself. It has static lifetime so that the names exist before the first test runs.
// Adding a name changes the counts and filter results expected below.
orv::ModuleTests registered{
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("first"), QString(), true},
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("second"), QString(), true},
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("Third"), QString(), false},
};

// Collects the stored lines in run order, with their options, so one comparison covers which lines
// were accepted and in what order.
QStringList lines(const orv::RegressionTests& tests)
{
    QStringList out;
    for (const orv::RegTest& test : tests.tests())
        out << test.line;
    return out;
}

using orvtest::RunResult;

// The runner is looked for beside the test program. It has its own registered names, so the lists
// passed to it use "okOne" and the like, not the names above.
RunResult runRegprog(const QStringList& args)
{
    return orvtest::runProgram(orvtest::besideTest(ORV_REGPROG), args);
}

} // namespace

TEST(RegressionList, LinesAreClassifiedInOrder)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        QStringList expected;
    };
    // Only "exit" at the very start of a line ends the list; with blanks before it the line is an
    // unknown name, which is skipped, and "second" still follows. A # drops the whole line, even
    // inside an option value.
    const Case cases[] = {
        {"empty file", "", {}},
        {"comment anywhere, also inside a value", "first\n# second\nsecond --x a#b\n", {"first"}},
        {"exit at the start ends the list", "first\nexit now\nsecond\n", {"first"}},
        {"exit after blanks is a test line of an unknown name", "  exit\nsecond\n", {"second"}},
        {"exit inside a line is a test line", "second --mode exit\n", {"second --mode exit"}},
        {"crlf and a last line without line feed", "first --a 1\r\nsecond", {"first --a 1", "second"}},
        {"same name twice runs twice, unknown names skipped", "first\nnope\nfirst --b 2\n", {"first", "first --b 2"}},
        {"options lines are not tests", "RegTestConfig --logLevel 2\nfirst\n", {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = writeFile(dir, QStringLiteral("list.txt"), c.file);
        ASSERT_FALSE(path.isEmpty());
        orv::RegressionTests tests;
        // Unknown names and an empty file do not make reading fail.
        EXPECT_TRUE(tests.fromFile(path));
        EXPECT_EQ(lines(tests), c.expected);
        for (const orv::RegTest& test : tests.tests())
            EXPECT_EQ(test.result, orv::RegTest::NOT_RUN_YET);
    }
}

TEST(RegressionList, LongLinesComeOutInPieces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 65535 bytes of a known name, then the rest of the line as a second piece
    QByteArray line = "first --pad ";
    // "first --pad " has 12 bytes, so 65523 letters fill the first piece to exactly 65535 bytes.
    line += QByteArray(65535 - line.size(), 'p');
    line += "second\n";
    const QString path = writeFile(dir, QStringLiteral("long.txt"), line);
    orv::RegressionTests tests;
    ASSERT_TRUE(tests.fromFile(path));
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests.tests()[0].line.size(), 65535);
    // The rest of a cut line is classified like a line of its own, so it becomes a test because it
    // starts with a known name.
    EXPECT_EQ(tests.tests()[1].line, QStringLiteral("second"));
}

TEST(RegressionList, MissingFileAndUnknownNames)
{
    orv::RegressionTests tests;
    EXPECT_FALSE(tests.fromFile(QStringLiteral("/nonexistent/folder/list.txt")));
    EXPECT_EQ(tests.size(), 0u);
    EXPECT_FALSE(tests.addTest(QStringLiteral("unknownName --a 1")));
    EXPECT_TRUE(tests.addTest(QStringLiteral("second --a 1")));
    EXPECT_EQ(tests.notFound(), QStringList{QStringLiteral("unknownName")});
    // One name was not found and the other test has not run, so the list may not count as passed.
    EXPECT_FALSE(tests.allOk());
}

TEST(RegressionList, OptionsLineLastOneWinsAndDefaults)
{
    struct Case
    {
        QString line;
        bool reset;
        unsigned int level;
    };
    const Case cases[] = {
        {"RegTestConfig --resetLogLineNumber true --logLevel 2", true, 2},
        {"RegTestConfig --logLevel 5", false, 5},
        {"RegTestConfig", false, 3},
    };
    for (const Case& c : cases) {
        orv::RegTestConfig config;
        // 9 is none of the expected levels, so the last case shows that fromString() puts back the
        // default 3 when the option is missing.
        config.logLevel = 9;
        EXPECT_TRUE(config.fromString(c.line));
        EXPECT_EQ(config.resetLogLineNumber, c.reset) << c.line.toStdString();
        EXPECT_EQ(config.logLevel, c.level) << c.line.toStdString();
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path =
        writeFile(dir, QStringLiteral("opts.txt"),
                  "RegTestConfig --resetLogLineNumber true --logLevel 2\nfirst\nRegTestConfig --logLevel 4\n");
    orv::RegressionTests tests;
    ASSERT_TRUE(tests.fromFile(path));
    // The later options line replaces the earlier one as a whole: the level becomes 4 and the
    // reset flag returns to false instead of staying true.
    EXPECT_FALSE(tests.config().resetLogLineNumber);
    EXPECT_EQ(tests.config().logLevel, 4u);
}

TEST(RegressionList, FilterSelectsByKeyInAnyCase)
{
    orv::RegressionTests some;
    EXPECT_TRUE(some.fromFilter(QStringLiteral("IR")));
    // "IR" is found in "Third" and "first" whatever the case. The results come in key order, where
    // the capital T sorts before the small f, not in the order of registration.
    EXPECT_EQ(lines(some), (QStringList{QStringLiteral("Third"), QStringLiteral("first")}));

    orv::RegressionTests all;
    EXPECT_TRUE(all.fromFilter(QStringLiteral("all")));
    // "all" is part of none of the names and still selects the three of them, including "Third",
    // which is registered with false.
    EXPECT_EQ(all.size(), 3u);

    orv::RegressionTests none;
    EXPECT_FALSE(none.fromFilter(QStringLiteral("zzz")));
}

TEST(RegressionList, CountsAndTexts)
{
    orv::RegressionTests tests;
    ASSERT_TRUE(tests.fromFilter(QStringLiteral("all")));
    EXPECT_EQ(tests.countNotRun(), 3u);
    EXPECT_EQ(tests.tests()[0].toString(), QStringLiteral("Third, NOT_RUN_YET"));
    orv::RegTest empty;
    // A test without a context must still give a text, so toString() has to check the pointer
    // before using it.
    EXPECT_EQ(empty.toString(), QStringLiteral("RegTest, testContext == nullptr"));
}

TEST(RegressionRunner, ExitStatusAndSummary)
{
    struct Case
    {
        const char* name;
        QByteArray list;
        // The status only says whether the run passed: failThree returns 3, yet the program ends
        // with 1. A list that runs nothing passes with 0.
        int exitCode;
        QStringList present;
    };
    const Case cases[] = {
        {"all pass", "okOne\nokTwo\n", 0, {"TEST [001] 'okOne', in", "*** RegressionTests: All 2 tests are OK"}},
        {"a failing test fails the run",
         "okOne\nfailThree\n",
         1,
         {"TEST [002] 'failThree' Error:3 => 'mathematical problem'",
          "~~~ RegressionTests: Total Tests:2, 1 are OK, 1 Failed"}},
        {"a list that starts with exit runs nothing",
         "exit\nfailThree\n",
         0,
         {"*** RegressionTests: All 0 tests are OK"}},
        {"an empty list runs nothing", "", 0, {"*** RegressionTests: All 0 tests are OK"}},
        {"a name that cannot run fails the run",
         "okOne\nmissingOne\n",
         1,
         {"RegressionTests::addTest, test <missingOne> not found",
          "~~~ RegressionTests: 1 tests not found: missingOne"}},
        {"lines may name files beside the list",
         "echoArg --file $(RELPATH)/list.txt\n",
         0,
         {"*** RegressionTests: All 1 tests are OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = writeFile(dir, QStringLiteral("list.txt"), c.list);
        ASSERT_FALSE(path.isEmpty());
        // The list is the only argument. In the last case $(RELPATH) must become the folder of
        // this list, since echoArg returns 0 only when the named file exists.
        const RunResult run = runRegprog({path});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString();
        for (const QString& text : c.present)
            EXPECT_TRUE(run.out.contains(text)) << "missing: " << text.toStdString() << "\n" << run.out.toStdString();
    }
}

TEST(RegressionRunner, ArgumentsAndFilters)
{
    // Without an argument the runner ends with its own status 30, distinct from the 1 of a failed
    // run.
    EXPECT_EQ(runRegprog({}).exitCode, 30);

    // "OK" matches okOne and okTwo but not failThree, so the run passes with two tests.
    const RunResult filtered = runRegprog({QStringLiteral("OK")});
    EXPECT_EQ(filtered.exitCode, 0) << filtered.out.toStdString();
    EXPECT_TRUE(filtered.out.contains(QStringLiteral("All 2 tests are OK"))) << filtered.out.toStdString();

    // A filter that matches nothing fails with 1, while an empty list file passes with 0.
    const RunResult none = runRegprog({QStringLiteral("nothingMatches")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.contains(QStringLiteral("no tests found with filter  <nothingMatches>")))
        << none.out.toStdString();
}
