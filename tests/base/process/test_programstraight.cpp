/*
 * Starts real programs through XProgramStraight and checks what the child sees: its arguments,
 * environment and working folder. A test fills a command line, hands it to the program object and
 * lets runToEnd start the child, turn the event loop and bring back exit state and output. Where
 * the setting is meant for the child, the test also checks that its own environment or current
 * folder stayed as it was. The remaining tests need no running child: they look up programs in
 * PATH, provoke failed starts, copy the object and read its log output.
 */
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/XProcess.h>
#include <orv/XProgramStraight.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

using orv::CommandLine;
using orv::XProcess;
using orv::XProgramStraight;

namespace {

// The defaults describe a child that never reported its exit, so a failed start cannot pass for
// exit code 0.
struct ChildResult
{
    bool exited = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
};

// Starts the program and collects what the child wrote until its process object deleted itself.
ChildResult runToEnd(XProgramStraight& prog)
{
    ChildResult r;
    XProcess* p = prog.startProgram();
    EXPECT_NE(p, nullptr);
    if (!p)
        return r;
    // The process object deletes itself, so p must not be used after the wait. QPointer turns null
    // at that moment and makes the deletion visible.
    QPointer<QObject> alive(p);
    // Exit code and output are copied inside the listener, while the process object still exists;
    // after the wait it is gone.
    p->listenerExit.add([p, &r](bool crashed) {
        r.exited = true;
        r.crashed = crashed;
        r.exitCode = p->exitCode();
        r.output = p->readAllStandardOutput();
    });
    // Waiting for the exit alone would leave the deletion pending, so both conditions must hold.
    EXPECT_TRUE(orvtest::processUntil([&] { return r.exited && alive.isNull(); }));
    return r;
}

// Builds a command line whose items follow the command in the given order, as "--name value":
// program "tool", command "run" and the item a=1 read "tool run --a 1".
CommandLine commandLine(const QString& program, const QString& command,
                        const std::vector<std::pair<QString, QString>>& items = {})
{
    CommandLine cmd;
    cmd.setProgram(program);
    cmd.setCommand(command);
    for (const auto& item : items)
        cmd.setString(item.first, item.second);
    return cmd;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure here
// ends only this helper, not the test that called it.
void writeExecutable(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // A newly written file has no execute permission by default, and the look-up test depends on
    // that difference.
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

TEST(XProgramStraight, ArgumentsAreOneValueEach)
{
    XProgramStraight prog;
    // printf repeats its format for the arguments that are left, so each argument comes out on its
    // own line. "x y --z" on one line shows that the spaces did not split it.
    prog.setCmd(commandLine("printf", "%s\\n", {{"a", "1"}, {"b", ""}, {"c", "x y --z"}}));
    const QStringList expected{"%s\\n", "--a", "1", "--b", "--c", "x y --z"};
    EXPECT_EQ(prog.arguments(), expected);

    const ChildResult r = runToEnd(prog);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.output), "--a\n1\n--b\n--c\nx y --z\n");
}

TEST(XProgramStraight, EmptyCommandGivesNoArgument)
{
    XProgramStraight prog;
    prog.setCmd(commandLine("/bin/true", "", {{"k", "v"}}));
    EXPECT_EQ(prog.arguments(), (QStringList{"--k", "v"}));
}

TEST(XProgramStraight, ChildGetsTheSystemEnvironmentPlusTheRecord)
{
    XProgramStraight prog;
    orv::XRecord rec;
    rec.setString("ORV_X", "1 2 --three");
    prog.setRecEnv(rec);
    prog.setCmd(commandLine("env", ""));
    const ChildResult r = runToEnd(prog);
    const QStringList lines = QString::fromUtf8(r.output).split('\n');
    EXPECT_TRUE(lines.contains("ORV_X=1 2 --three"));
    EXPECT_TRUE(lines.contains("PATH=" + orv::getEnv("PATH")));
    // The record is added for the child; the test's own environment must not gain the variable.
    EXPECT_FALSE(orv::hasEnv("ORV_X"));
}

TEST(XProgramStraight, WorkPathIsTheChildsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();

    XProgramStraight prog;
    prog.setCmd(commandLine("pwd", ""));
    prog.setWorkPath(dir.path());
    EXPECT_TRUE(prog.hasValidWorkPath());
    const ChildResult r = runToEnd(prog);
    // The temporary path may contain symbolic links, and pwd may print the resolved folder, so the
    // comparison uses the canonical path.
    EXPECT_EQ(QString::fromUtf8(r.output).trimmed(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(XProgramStraight, MissingWorkPathIsReportedAndTheProgramStarts)
{
    LogCapture log;
    const QString before = QDir::currentPath();
    XProgramStraight prog;
    prog.setCmd(commandLine("pwd", ""));
    prog.setWorkPath("/nonexistent-orv-folder");
    EXPECT_FALSE(prog.hasValidWorkPath());
    const ChildResult r = runToEnd(prog);
    // With the folder missing, the child starts in the folder of the test process instead.
    EXPECT_EQ(QString::fromUtf8(r.output).trimmed(), before);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, "WinStarter::execProgram, cannot set directory to '/nonexistent-orv-folder'"), nullptr);
}

TEST(XProgramStraight, HasValidWorkPathTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("f");
    // The temporary QFile creates the file and closes it at the end of the statement. What stays
    // is a path that exists but is not a folder.
    QFile(file).open(QIODevice::WriteOnly);
    const struct
    {
        QString path;
        bool valid;
    } cases[] = {{"", false}, {"/nonexistent-orv-folder", false}, {file, false}, {dir.path(), true}};
    for (const auto& c : cases) {
        XProgramStraight prog;
        prog.setWorkPath(c.path);
        EXPECT_EQ(prog.hasValidWorkPath(), c.valid) << c.path.toStdString();
        EXPECT_EQ(prog.getWorkPath(), c.path);
    }
}

TEST(XProgramStraight, LookUpFollowsPathOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    const QString third = dir.filePath("third");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    // Traps for the search: "tool" is a folder in third and a file without execute permission in
    // first, so the right hit is the one in second. "late" can be run from both third and second,
    // and third wins because it comes earlier in PATH.
    ASSERT_TRUE(QDir().mkpath(third + "/tool")); // a folder named like the program
    writeExecutable(second + "/tool");
    writeExecutable(first + "/other");
    QFile plain(first + "/tool"); // not executable
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    writeExecutable(third + "/late");
    writeExecutable(second + "/late");

    // The former PATH stays at the end, so programs outside the temporary folders can still be
    // found. The double colon adds an entry without a name, which must not stop the search.
    orv::setEnv("PATH", third + "::" + first + ":" + second + ":" + orv::getEnv("PATH"));
    EXPECT_EQ(XProgramStraight::lookUpProgram("tool"), second + "/tool");
    EXPECT_EQ(XProgramStraight::lookUpProgram("other"), first + "/other");
    EXPECT_EQ(XProgramStraight::lookUpProgram("late"), third + "/late");
    // A name that is not found comes back unchanged, and so do names that contain a slash.
    EXPECT_EQ(XProgramStraight::lookUpProgram("orv-no-such-tool"), "orv-no-such-tool");
    EXPECT_EQ(XProgramStraight::lookUpProgram("./tool"), "./tool");
    EXPECT_EQ(XProgramStraight::lookUpProgram("/x/tool"), "/x/tool");
}

TEST(XProgramStraight, ProgramThatCannotStartGivesNull)
{
    LogCapture log;
    XProgramStraight prog;
    prog.setCmd(commandLine("/nonexistent-orv-folder/program", "run"));
    XProcess* p = prog.startProgram();
    EXPECT_EQ(p, nullptr);
    // A deferred deletion is only a posted event, and no event loop runs here, so it is delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the deferred deletion runs
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, "XProgramStraight::startProgram, processID cannot start_global:"));
    EXPECT_TRUE(log.anyContains(lines, "XProgramStraight::startProgram, da proc err:"));
}

TEST(XProgramStraight, FailedRestartReturnsFalse)
{
    XProgramStraight prog;
    prog.setCmd(commandLine("/nonexistent-orv-folder/program", "run"));
    // Both streams are captured, and both captures must be ended, since gtest allows one capture
    // per stream at a time. The message is looked for in stdout; the stderr text is dropped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(prog.reStartProgram());
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("ArgsEnv::restartProgram"), std::string::npos);
}

TEST(XProgramStraight, CopiesCarryAllFields)
{
    XProgramStraight prog;
    prog.setCmd(commandLine("tool", "run", {{"a", "1"}}));
    orv::XRecord rec;
    rec.setString("X", "1");
    prog.setRecEnv(rec);
    prog.setWorkPath("/w");

    XProgramStraight copy(prog);
    XProgramStraight assigned;
    assigned = prog;
    // The copy is emptied into moved and not read again; checking moved therefore covers copy and
    // move construction together.
    XProgramStraight moved(std::move(copy));
    for (const XProgramStraight* p : {&assigned, &moved}) {
        EXPECT_EQ(p->getCmd().toString(), "tool run --a 1");
        EXPECT_EQ(p->getRecEnv().getString("X"), "1");
        EXPECT_EQ(p->getWorkPath(), "/w");
    }
}

TEST(XProgramStraight, ShowIndentsThreeBlocksAndMasksSecrets)
{
    LogCapture log;
    XProgramStraight prog;
    prog.setCmd(commandLine("tool", "run", {{"a", "1"}}));
    orv::XRecord rec;
    rec.setString("DB_PASSWORD", "hunter2");
    rec.setString("PLAIN", "seen");
    prog.setRecEnv(rec);
    // The start column 2 shifts the whole output: the title is at 2, the environment heading at 6
    // and its entries at 14.
    prog.show(2);
    const auto lines = log.lines();
    const auto* head = log.find(lines, "XProgramStraight");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->space, 2u);
    const auto* envHead = log.find(lines, "Environment");
    ASSERT_NE(envHead, nullptr);
    EXPECT_EQ(envHead->space, 6u);
    // The harmless entry must appear with its value. Otherwise the missing password below could
    // simply mean that the record was not printed.
    bool plainAt14 = false;
    for (const auto& l : lines)
        plainAt14 = plainAt14 || (l.text.contains("PLAIN") && l.text.contains("seen") && l.space == 14);
    EXPECT_TRUE(plainAt14);
    EXPECT_FALSE(log.anyContains(lines, "hunter2"));
}
