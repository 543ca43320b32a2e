/*
 * Opens terminals through Terminal and TerminalLauncher and checks which program starts, in which
 * folder and with which arguments. Small shell scripts play the terminals and append what they saw
 * to one file, and the tests process events until the expected records are there and the process
 * objects are gone. The choice of terminal depends on PATH and TERMINAL in the environment of the
 * test process, so the fixture prepares both before a test adds its scripts.
 */
#include <gui/Terminal.h>
#include <gui/apps/TerminalLauncher.h>

#include "common/ProcessUntil.h"

#include <orv/EnvTools.h>
#include <orv/XProcess.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>

using troskar::Terminal;

namespace {

// A folder with fake terminal programs on an otherwise empty PATH. Each fake writes its name, its
// working directory and its arguments to the file named by FAKE_TERM_OUT.
class FakeTerminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        savedPath = orv::getEnv(QStringLiteral("PATH"));
        savedTerminal = qgetenv("TERMINAL");
        // TERMINAL takes precedence over the search in PATH, so a value from the user's own
        // session would decide which program the tests start.
        qunsetenv("TERMINAL");
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("bin")));
        out = tmp.filePath(QStringLiteral("term.out"));
        qputenv("FAKE_TERM_OUT", QFile::encodeName(out));
        orv::setEnv(QStringLiteral("PATH"), bin());
    }
    void TearDown() override
    {
        orv::setEnv(QStringLiteral("PATH"), savedPath);
        if (!savedTerminal.isNull())
            qputenv("TERMINAL", savedTerminal);
        qunsetenv("FAKE_TERM_OUT");
    }

    QString bin() const { return tmp.filePath(QStringLiteral("bin")); }

    void addFake(const QString& name)
    {
        QFile f(QDir(bin()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The closing line "end" marks a record as complete. Output is appended, so several starts
        // in one test leave their records one after the other.
        f.write("#!/bin/sh\n"
                "{ printf 'name=%s\\n' \"${0##*/}\"; printf 'cwd=%s\\n' \"$(pwd)\";\n"
                "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; printf 'end\\n'; } >> \"$FAKE_TERM_OUT\"\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // the records of the finished fakes, one list of lines each
    QList<QStringList> records() const
    {
        QFile f(out);
        QList<QStringList> list;
        if (!f.open(QIODevice::ReadOnly))
            return list;
        QStringList current;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            // A record counts once its end line is there. Lines of a script that is still writing
            // stay in current and are dropped, so a poll in between sees no half record.
            if (line == QLatin1String("end")) {
                list << current;
                current.clear();
            } else if (!line.isEmpty()) {
                current << line;
            }
        }
        return list;
    }

    // opens, waits for the fake to write its record and for the process object to delete itself
    QStringList openAndWait(const QFileInfo& target, int expectedRecords)
    {
        // The QPointer turns null when the process object is deleted, which is how the wait below
        // notices the end without touching a dead object.
        QPointer<orv::XProcess> process = Terminal::open_here(target);
        EXPECT_FALSE(process.isNull());
        EXPECT_TRUE(orvtest::processUntil([&] { return records().size() >= expectedRecords; }));
        EXPECT_TRUE(orvtest::processUntil([&] { return process.isNull(); })) << "the process object stays";
        const QList<QStringList> all = records();
        // expectedRecords counts the whole file, earlier calls included: the second call of a test
        // passes 2 and gets the record at index 1. After a timeout the list may be too short, and
        // the empty result then fails the caller's comparison.
        return all.size() >= expectedRecords ? all[expectedRecords - 1] : QStringList();
    }

    QTemporaryDir tmp;
    QString out;
    QString savedPath;
    QByteArray savedTerminal;
};

} // namespace

TEST_F(FakeTerminal, OpensInTheFolderWithoutPuttingItIntoACommand)
{
    addFake(QStringLiteral("x-terminal-emulator"));
    // The name holds a blank and characters that a shell would read as syntax. The folder must
    // arrive as the working directory alone, so the expected records have no arg line.
    const QString hostile = tmp.filePath(QStringLiteral("a b&c;touch pwned$(id)"));
    ASSERT_TRUE(QDir().mkpath(hostile));
    QFile file(QDir(hostile).filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // a file opens its folder, a folder itself
    EXPECT_EQ(openAndWait(QFileInfo(file.fileName()), 1), (QStringList{"name=x-terminal-emulator", "cwd=" + hostile}));
    EXPECT_EQ(openAndWait(QFileInfo(hostile), 2), (QStringList{"name=x-terminal-emulator", "cwd=" + hostile}));
    EXPECT_FALSE(QFile::exists(QDir(hostile).filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("pwned"))));
}

TEST_F(FakeTerminal, PicksConfiguredThenDebianDefaultThenKnownTerminals)
{
    addFake(QStringLiteral("xterm"));
    addFake(QStringLiteral("gnome-terminal"));
    // gnome-terminal wins although xterm was added first, so the order of the known terminals
    // decides and not the order of creation.
    EXPECT_EQ(QFileInfo(troskar::TerminalLauncher::findTerminal()).fileName(), QStringLiteral("gnome-terminal"));
    // gnome-terminal gets the folder as an argument of its own as well
    EXPECT_EQ(openAndWait(QFileInfo(tmp.path()), 1), (QStringList{"name=gnome-terminal", "cwd=" + tmp.path(),
                                                                  "arg=--working-directory", "arg=" + tmp.path()}));

    addFake(QStringLiteral("x-terminal-emulator"));
    EXPECT_EQ(QFileInfo(troskar::TerminalLauncher::findTerminal()).fileName(), QStringLiteral("x-terminal-emulator"));

    // A bare name is enough here. xterm lost both choices above, so its record shows that the
    // variable outranks the other two.
    qputenv("TERMINAL", "xterm");
    EXPECT_EQ(openAndWait(QFileInfo(tmp.path()), 2), (QStringList{"name=xterm", "cwd=" + tmp.path()}));
}

TEST_F(FakeTerminal, TwoCallsOpenTwoTerminals)
{
    addFake(QStringLiteral("xterm"));
    QPointer<orv::XProcess> a = troskar::open_terminal_windows(tmp.path());
    QPointer<orv::XProcess> b = troskar::open_terminal_windows(tmp.path());
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // Both calls return before events are processed, so the second start must not reuse or replace
    // the process object of the first.
    EXPECT_NE(a.data(), b.data());
    EXPECT_TRUE(orvtest::processUntil([&] { return records().size() == 2 && a.isNull() && b.isNull(); }));
}

TEST_F(FakeTerminal, NoTerminalOrNoFolderStartsNothing)
{
    EXPECT_EQ(troskar::open_terminal_windows(tmp.path()), nullptr); // empty PATH folder
    addFake(QStringLiteral("xterm"));
    // A terminal is available now, so the null result comes from the missing folder.
    EXPECT_EQ(troskar::open_terminal_windows(tmp.filePath(QStringLiteral("gone"))), nullptr);
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(FakeTerminal, StartDoesNotWaitAndEveryFailureIsTold)
{
    addFake(QStringLiteral("xterm"));
    QPointer<orv::XProcess> p = troskar::open_terminal_windows(tmp.path());
    ASSERT_FALSE(p.isNull());
    // Has to be read before events are processed, since the state changes once the start is
    // reported.
    EXPECT_EQ(p->state(), QProcess::Starting) << "the caller waited for the start";
    EXPECT_TRUE(orvtest::processUntil([&] { return records().size() == 1 && p.isNull(); }));

    // the interpreter of this one is missing: its start fails after the call returned
    const QString broken = QDir(bin()).filePath(QStringLiteral("broken-term"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/no/such/interpreter\n");
    }
    ASSERT_TRUE(QFile(broken).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("TERMINAL", QFile::encodeName(broken));
    QStringList told;
    // Holds told by reference and is called after open_terminal_windows has returned, so told must
    // live until the process object is gone; the wait below sees to that.
    const auto tell = [&told](const QString& text) { told << text; };
    QPointer<orv::XProcess> failing = troskar::open_terminal_windows(tmp.path(), tell);
    ASSERT_FALSE(failing.isNull());
    EXPECT_TRUE(orvtest::processUntil([&] { return !told.isEmpty() && failing.isNull(); }));
    // The failed start is told once, not once per signal or state change.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(broken)) << told[0].toStdString();

    // no folder, then no terminal at all
    qunsetenv("TERMINAL");
    EXPECT_EQ(troskar::open_terminal_windows(tmp.filePath(QStringLiteral("gone")), tell), nullptr);
    ASSERT_TRUE(QFile::remove(QDir(bin()).filePath(QStringLiteral("xterm"))));
    ASSERT_TRUE(QFile::remove(broken));
    EXPECT_EQ(troskar::open_terminal_windows(tmp.path(), tell), nullptr);
    // One message from the failed start, one for the missing folder and one for the missing
    // terminal.
    ASSERT_EQ(told.size(), 3);
    EXPECT_TRUE(told[1].contains(QStringLiteral("gone")));
    EXPECT_TRUE(told[2].contains(QStringLiteral("No terminal program found")));
    // The single record is from the xterm that ran at the beginning; the three failures wrote
    // none.
    EXPECT_EQ(records().size(), 1);
}
