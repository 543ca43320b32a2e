/*
 * Runs XProcess against real shell scripts and checks its listeners, argument handling, child
 * environment and text forms. Most tests with a child go through runShell, which adds an exit
 * listener, starts the script and turns the event loop until the exit is reported. Scripts that
 * print values end each one with a zero byte, and splitNul turns that output back into a list, so
 * spaces and quotes in a value survive the comparison. Listeners must be added before the start,
 * or early state changes would be missed.
 */
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/EnvTools.h>
#include <orv/XArgs.h>
#include <orv/XProcess.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

using orv::XArgs;
using orv::XProcess;

namespace {

// Every argument the child received, as the child saw it.
const QString PRINT_ARGS = QStringLiteral("for a; do printf '%s\\0' \"$a\"; done");

// Each value ends with a zero byte, so splitting leaves one empty piece at the end. Just that one
// is removed: "a", zero, zero gives "a" and an empty value, so an empty last argument is kept.
QStringList splitNul(const QByteArray& bytes)
{
    QStringList out;
    for (const QByteArray& part : bytes.split('\0'))
        out << QString::fromUtf8(part);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// The calls are counted, not just flagged, so that an exit reported twice shows up.
struct ExitRecord
{
    int calls = 0;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
};

// Starts the shell script with the extra arguments and waits for the exit listener.
ExitRecord runShell(XProcess& p, const QString& script, const QStringList& extra = {})
{
    ExitRecord rec;
    p.listenerExit.add([&p, &rec](bool crashed) {
        ++rec.calls;
        rec.crashed = crashed;
        rec.exitCode = p.exitCode();
        // Output is read in the listener, when the child has ended and its output is complete.
        rec.output = p.readAllStandardOutput();
    });
    p.setProgram("/bin/sh");
    // The shell takes the word after the script as $0, so "sh" fills that place and the extra
    // arguments start at $1.
    p.setArguments(QStringList{"-c", script, "sh"} + extra);
    p.start();
    EXPECT_TRUE(orvtest::processUntil([&rec] { return rec.calls > 0; }));
    return rec;
}

} // namespace

TEST(XProcess, ExitCodeReachesTheListeners)
{
    XProcess p;
    std::vector<QString> states;
    p.listenerStateChanged.add([&p, &states]() { states.push_back(p.processStateAsString()); });
    const ExitRecord rec = runShell(p, "exit 3");
    EXPECT_EQ(rec.calls, 1);
    EXPECT_FALSE(rec.crashed);
    EXPECT_EQ(rec.exitCode, 3);
    // After the exit the current id is 0 again, while processId_past still holds the id the child
    // had.
    EXPECT_GT(p.processId_past(), 0);
    EXPECT_EQ(p.processId(), 0);
    const std::vector<QString> expected{"STARTING", "RUNNING", "NOT RUNNING"};
    EXPECT_EQ(states, expected);
}

TEST(XProcess, CrashIsReportedAsCrash)
{
    XProcess p;
    // The shell kills itself with a signal. That counts as a crash, unlike an ordinary exit with a
    // code other than 0.
    const ExitRecord rec = runShell(p, "kill -KILL $$");
    EXPECT_EQ(rec.calls, 1);
    EXPECT_TRUE(rec.crashed);
}

TEST(XProcess, ProgramThatCannotStartFiresTheErrorListener)
{
    XProcess p;
    int errors = 0;
    int exits = 0;
    p.listenerError.add([&errors]() { ++errors; });
    p.listenerExit.add([&exits](bool) { ++exits; });
    p.setProgram("/nonexistent-orv-folder/program");
    p.start();
    EXPECT_FALSE(p.waitForStarted(10000));
    // The error may have been reported during the wait above or may still be pending; the loop
    // covers both cases, and the count of 1 rules out a double report.
    EXPECT_TRUE(orvtest::processUntil([&errors] { return errors > 0; }));
    EXPECT_EQ(errors, 1);
    // A program that never ran has no exit to report.
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(p.processErrorAsString(), "FailedToStart");
    EXPECT_EQ(p.toString(), "[0], NOT RUNNING err:FailedToStart");
}

TEST(XProcess, SetArgsSplitsWithoutQuotingRules)
{
    // White space, including tabs and newlines, separates arguments and runs of it count once.
    // Quotes are ordinary characters, so a quoted "x y" becomes two arguments that keep their
    // quote marks.
    const struct
    {
        QString text;
        QStringList expected;
    } cases[] = {
        {"a  b\tc", {"a", "b", "c"}},
        {"\n a\nb \n", {"a", "b"}},
        {"\"x y\"", {"\"x", "y\""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        XProcess p;
        p.setArgs(c.text);
        EXPECT_EQ(p.arguments(), c.expected) << c.text.toStdString();
    }
}

TEST(XProcess, TemplateValueStaysOneArgument)
{
    const QString hostile = QStringLiteral("-rf my \"file\" 'it''s' --opt x.txt");
    XArgs values;
    values.setString("G_PATH", hostile);
    values.setString("G_DIR", "/tmp/a b");

    // The template is split into words before the values go in, so spaces, quotes and dashes
    // inside a value cannot create new arguments. A placeholder can be part of a word, as in
    // $(G_DIR)/x, and an unknown one stays as written.
    const QStringList args = XProcess::argumentsFromTemplate("--open $(G_PATH)  -v $(G_DIR)/x $(UNKNOWN)", values);
    const QStringList expected{"--open", hostile, "-v", "/tmp/a b/x", "$(UNKNOWN)"};
    EXPECT_EQ(args, expected);

    // the child receives it exactly so
    XProcess p;
    ExitRecord rec;
    p.listenerExit.add([&p, &rec](bool crashed) {
        ++rec.calls;
        rec.crashed = crashed;
        rec.output = p.readAllStandardOutput();
    });
    p.setProgram("/bin/sh");
    // The lambda is called on the spot and adds the script to a copy, so values stays unchanged.
    // The script has spaces of its own and must also arrive as one argument after -c.
    p.setArgsFromTemplate("-c $(SCRIPT) sh $(G_PATH)", [&] {
        XArgs v(values);
        v.setString("SCRIPT", PRINT_ARGS);
        return v;
    }());
    p.start();
    ASSERT_TRUE(orvtest::processUntil([&rec] { return rec.calls > 0; }));
    EXPECT_EQ(splitNul(rec.output), QStringList{hostile});
}

TEST(XProcess, AddEnvSetsTheChildEnvironmentOnly)
{
    XProcess p;
    p.addEnv("--ORV_A 1 --ORV_B \"x y\" --ORV_C");
    const QProcessEnvironment env = p.processEnvironment();
    EXPECT_EQ(env.value("ORV_A"), "1");
    EXPECT_EQ(env.value("ORV_B"), "x y");
    // A name without a value gets the text NIX.
    EXPECT_EQ(env.value("ORV_C"), "NIX");
    EXPECT_EQ(env.value("PATH"), orv::getEnv("PATH")); // built on the system environment
    EXPECT_FALSE(orv::hasEnv("ORV_B"));

    orv::XRecord rec;
    rec.setString("ORV_D", "two words --and more");
    rec.setString("ORV_A", "replaced");
    // The second call adds to the first: ORV_A is replaced, ORV_B and ORV_C stay. Values from a
    // record are not parsed, so "--and more" remains part of ORV_D.
    p.addEnv(rec);
    const ExitRecord out = runShell(p, "printf '%s\\0' \"$ORV_A\" \"$ORV_B\" \"$ORV_C\" \"$ORV_D\"");
    const QStringList expected{"replaced", "x y", "NIX", "two words --and more"};
    EXPECT_EQ(splitNul(out.output), expected);
}

TEST(XProcess, AddToPathChangesTheChildPathOnly)
{
    const QString before = orv::getEnv("PATH");
    XProcess p;
    p.addToPath("");
    EXPECT_TRUE(p.processEnvironment().isEmpty());
    p.addToPath("/opt/orv a");
    p.addToPath("/opt/orv b");
    // Each folder goes to the front, so the one added last is searched first.
    EXPECT_EQ(p.processEnvironment().value("PATH"), "/opt/orv b:/opt/orv a:" + before);
    EXPECT_EQ(orv::getEnv("PATH"), before);

    // addEnv afterwards keeps the folders
    p.addEnv("--ORV_X 1");
    // addEnv must build on the environment that is already set; starting again from the system's
    // would lose both folders.
    const ExitRecord out = runShell(p, "printf '%s\\0' \"$PATH\" \"$ORV_X\"");
    const QStringList expected{"/opt/orv b:/opt/orv a:" + before, "1"};
    EXPECT_EQ(splitNul(out.output), expected);
}

TEST(XProcess, TextForms)
{
    EXPECT_EQ(XProcess::processStateToString(QProcess::NotRunning), "NOT RUNNING");
    EXPECT_EQ(XProcess::processStateToString(QProcess::Starting), "STARTING");
    EXPECT_EQ(XProcess::processStateToString(QProcess::Running), "RUNNING");
    EXPECT_EQ(XProcess::processStateToString(static_cast<QProcess::ProcessState>(7)), "UNKNOWN-PROCESS-STATE:7");

    const struct
    {
        int error;
        QString text;
    } errors[] = {{0, "FailedToStart"}, {1, "Crashed"},      {2, "Timedout"},        {3, "ReadError"},
                  {4, "WriteError"},    {5, "UnknownError"}, {9, "UNKNOWN ERROR:9"}, {-1, "UNKNOWN ERROR:-1"}};
    for (const auto& e : errors)
        EXPECT_EQ(XProcess::processErrorToString(static_cast<QProcess::ProcessError>(e.error)), e.text);

    XProcess p;
    EXPECT_TRUE(p.isNotRunning());
    EXPECT_FALSE(p.isStarting());
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.processId_past(), 0);
    // Without a start the text names no error, whereas a failed start ends it with
    // err:FailedToStart.
    EXPECT_EQ(p.toString(), "[0], NOT RUNNING (unknown?)");
}

TEST(XProcess, EnvironmentDumpMasksSecrets)
{
    XProcess p;
    p.addEnv("--ORV_API_TOKEN s3cr3t-value --ORV_PLAIN visible");
    const QStringList lines = p.environmentLines();
    EXPECT_TRUE(lines.contains("ORV_PLAIN=visible"));
    EXPECT_FALSE(lines.join("\n").contains("s3cr3t-value"));
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));

    LogCapture log;
    p.showEnv(2);
    const auto logged = log.lines();
    // The heading carries the number of variables, which must match the list from
    // environmentLines.
    EXPECT_NE(log.find(logged, QString("environment variables:%1").arg(lines.size())), nullptr);
    EXPECT_FALSE(log.anyContains(logged, "s3cr3t-value"));
    // Masking hides the value but keeps the name, so the dump still shows that the variable is
    // set.
    EXPECT_TRUE(log.anyContains(logged, "ORV_API_TOKEN="));
}

TEST(XProcess, DestroyingARunningProcessIsSafe)
{
    // Lives outside the inner block because the listener refers to it and it is read after the
    // process object is gone.
    int exits = 0;
    {
        auto p = std::make_unique<XProcess>();
        p->listenerExit.add([&exits](bool) { ++exits; });
        p->setProgram("/bin/sh");
        p->setArguments({"-c", "sleep 30"});
        p->start();
        // Waiting for the start ensures that the object is destroyed while its child is running;
        // the sleep lasts far longer than the block.
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    // Destroying the object ends the child without calling the exit listener.
    EXPECT_EQ(exits, 0);
}
