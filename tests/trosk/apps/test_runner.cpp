/*
 * Runs real programs through WinRunProgram::on_exec and checks what reaches them and what is
 * reported back. A script in a temporary folder records its arguments, and a fake terminal does
 * the same before it runs its command. The file handed to the programs has a name that a shell
 * would split and execute, so the recorded words show whether it stayed one argument. Results come
 * through the two listeners of XAppRunner, partly after on_exec has returned, so the tests run the
 * event loop until they arrive.
 */
#include "gui/apps/TerminalLauncher.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <orv/EnvTools.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace troskar;

namespace {

// Read by a shell as text, this would become two commands, the second of which creates a file
// PWNED; noPwned looks for that file.
const QString HOSTILE = QStringLiteral("a b;touch PWNED");

// Scripts in a temporary folder: "args" writes its arguments NUL-separated to $ARGS_OUT; a fake
// "gnome-terminal" writes its own arguments to $TERM_OUT and runs what follows "--". Both write
// beside the file and rename, so a reader never sees half a list.
class Runner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work")));
        // The NUL after each argument keeps words with spaces apart and marks the end of the list
        // for waitForWords.
        argsScript = script(QStringLiteral("args"),
                            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ARGS_OUT.part\"\n"
                            "mv \"$ARGS_OUT.part\" \"$ARGS_OUT\"\n");
        // The loop drops the terminal's own options, the shift after it drops "--", and exec runs
        // the rest as the command.
        script(QStringLiteral("gnome-terminal"),
               "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$TERM_OUT.part\"\nmv \"$TERM_OUT.part\" \"$TERM_OUT\"\n"
               "while [ \"$#\" -gt 0 ] && [ \"$1\" != \"--\" ]; do shift; done\nshift\nexec \"$@\"\n");
        oldPath = orv::getEnv(QStringLiteral("PATH"));
        oldTerminal = orv::getEnv(QStringLiteral("TERMINAL"));
        orv::setEnv(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + oldPath);
        // the fake terminal by its path: a terminal installed on the machine is never found first
        orv::setEnv(QStringLiteral("TERMINAL"), dir.filePath(QStringLiteral("bin/gnome-terminal")));

        file = QFileInfo(dir.filePath(QStringLiteral("work/") + HOSTILE));
        QFile f(file.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();

        outputs.clear();
        starts.clear();
        // The listeners are shared by the whole process and refer to this fixture, so TearDown has
        // to clear them before it is destroyed.
        XAppRunner::outputListener().set([this](const QString& text) { outputs << text; });
        XAppRunner::startListener().set([this](bool ok, const QString& text) { starts.push_back({ok, text}); });
    }

    void TearDown() override
    {
        // the process objects delete themselves when they are done
        orvtest::processUntil([] { return false; }, 300);
        // deleteLater takes effect once control is back in an event loop. None is running here, so
        // the pending deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        XAppRunner::outputListener().clear();
        XAppRunner::startListener().clear();
        orv::setEnv(QStringLiteral("PATH"), oldPath);
        orv::setEnv(QStringLiteral("TERMINAL"), oldTerminal);
    }

    QString script(const QString& name, const char* text)
    {
        const QString path = dir.filePath(QStringLiteral("bin/") + name);
        QFile f(path);
        // An ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Linux refuses to run a file that is still open for writing, and closing also writes out
        // the buffer.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QString outFile(const QString& name) const { return dir.filePath(name); }

    // the NUL-separated words of a file once it is complete
    QStringList waitForWords(const QString& path)
    {
        QByteArray bytes;
        orvtest::processUntil([&] {
            bytes = orvtest::readFile(path);
            // readFile gives "<missing>" for a file that isn't there yet, so the wait goes on
            // until the closing NUL.
            return bytes != "<missing>" && bytes.endsWith('\0');
        });
        QStringList words;
        // The wait ran out: an empty list makes the caller's comparison fail.
        if (!bytes.endsWith('\0'))
            return words;
        // Without the last NUL split gives no empty word at the end: "-x", NUL, "/p", NUL becomes
        // "-x" and "/p".
        bytes.chop(1);
        for (const QByteArray& w : bytes.split('\0'))
            words << QString::fromUtf8(w);
        return words;
    }

    bool noPwned() const
    {
        // The command could have run in the folder of the file, in the temporary folder or in the
        // test's own working directory.
        return !QFileInfo::exists(dir.filePath(QStringLiteral("work/PWNED")))
               && !QFileInfo::exists(dir.filePath(QStringLiteral("PWNED")))
               && !QFileInfo::exists(QStringLiteral("PWNED"));
    }

    XApp record(const QString& arguments)
    {
        XApp app;
        app.setName(QStringLiteral("args"));
        app.setPath(argsScript);
        app.setArguments(arguments);
        // The variables are written as "--NAME value" pairs and tell the scripts where to write.
        app.setEnviro(QStringLiteral("--ARGS_OUT ") + outFile(QStringLiteral("args.out"))
                      + QStringLiteral(" --TERM_OUT ") + outFile(QStringLiteral("term.out")));
        app.setWorkingDir(QStringLiteral("$(G_DIR)"));
        return app;
    }

    QTemporaryDir dir;
    QString argsScript;
    QString oldPath;
    QString oldTerminal;
    QFileInfo file;
    QStringList outputs;
    std::vector<std::pair<bool, QString>> starts;
};

} // namespace

TEST_F(Runner, DirectStartPassesTheFileAsOneArgument)
{
    // Unquoted, quoted and joined to other text. The file name has no dot, so $(G_SUFFIX) is empty
    // and the third template gives one word, not two.
    const char* templates[] = {"$(G_PATH)", "\"$(G_PATH)\"", "--name=$(G_FILE) $(G_SUFFIX)"};
    const QStringList expected[] = {
        {file.absoluteFilePath()}, {file.absoluteFilePath()}, {QStringLiteral("--name=") + HOSTILE}};
    for (int i = 0; i < 3; ++i) {
        // The output of the round before would otherwise satisfy the wait at once.
        QFile::remove(outFile(QStringLiteral("args.out")));
        starts.clear();
        ASSERT_TRUE(WinRunProgram::on_exec(record(QString::fromUtf8(templates[i])), file));
        EXPECT_EQ(waitForWords(outFile(QStringLiteral("args.out"))), expected[i]) << templates[i];
        ASSERT_TRUE(orvtest::processUntil([&] { return !starts.empty(); }));
        EXPECT_TRUE(starts[0].first);
        EXPECT_TRUE(noPwned());
    }
    // the program's own environment never gets the file values
    EXPECT_NE(orv::getEnv(QStringLiteral("G_PATH")), file.absoluteFilePath());
}

TEST_F(Runner, TerminalStartPassesTheFileAsOneArgument)
{
    for (bool keepOpen : {false, true}) {
        QFile::remove(outFile(QStringLiteral("args.out")));
        QFile::remove(outFile(QStringLiteral("term.out")));
        XApp app = record(QStringLiteral("-x $(G_PATH) \"$(G_FILE)\""));
        app.setFlagTerminal(true);
        app.setFlagTermWinOpen(keepOpen);
        ASSERT_TRUE(WinRunProgram::on_exec(app, file));
        const QStringList term = waitForWords(outFile(QStringLiteral("term.out")));
        // Five fixed words come first and the command for bash is the last.
        ASSERT_GE(term.size(), 6);
        EXPECT_EQ(term.mid(0, 5), (QStringList{"--working-directory", file.absolutePath(), "--", "bash", "-c"}));
        EXPECT_FALSE(term.last().contains(HOSTILE)) << "the file name never reaches the shell as text";
        // The added "exec bash" opens a new shell when the command is done, which keeps the window
        // open.
        EXPECT_EQ(term.last().endsWith(QStringLiteral("; exec bash")), keepOpen);
        // The words passed through bash and still arrive whole, whether the template had quotes or
        // not.
        EXPECT_EQ(waitForWords(outFile(QStringLiteral("args.out"))),
                  (QStringList{"-x", file.absoluteFilePath(), HOSTILE}));
        EXPECT_TRUE(noPwned());
    }
}

TEST_F(Runner, TerminalArgumentsWithoutWorkingDirectory)
{
    EXPECT_EQ(TerminalLauncher::arguments(QStringLiteral("/usr/bin/gnome-terminal"), QString(), QStringLiteral("ls ")),
              (QStringList{"--", "bash", "-c", "ls "}));
    EXPECT_EQ(TerminalLauncher::arguments(QStringLiteral("/usr/bin/gnome-terminal"), QStringLiteral("/tmp"),
                                          QStringLiteral("ls ")),
              (QStringList{"--working-directory", "/tmp", "--", "bash", "-c", "ls "}));
    // xterm gets "-e" and no option for the working directory, even though one is given.
    EXPECT_EQ(TerminalLauncher::arguments(QStringLiteral("xterm"), QStringLiteral("/tmp"), QStringLiteral("ls ")),
              (QStringList{"-e", "bash", "-c", "ls "}));
    EXPECT_EQ(TerminalLauncher::findTerminal(), dir.filePath(QStringLiteral("bin/gnome-terminal")));
}

TEST_F(Runner, NoTerminalIsReported)
{
    // The "work" folder has no programs in it, so with an empty TERMINAL no terminal can be found.
    // The script itself is given by its full path and would start.
    orv::setEnv(QStringLiteral("PATH"), dir.filePath(QStringLiteral("work")));
    orv::setEnv(QStringLiteral("TERMINAL"), QString());
    XApp app = record(QStringLiteral("$(G_PATH)"));
    app.setFlagTerminal(true);
    EXPECT_FALSE(WinRunProgram::on_exec(app, file));
    // The failed start is reported before on_exec returns; the text for the output is waited for.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].first);
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));
}

TEST_F(Runner, OutputIsReportedOnlyWhenAsked)
{
    XApp app;
    app.setPath(QStringLiteral("/bin/echo"));
    app.setArguments(QStringLiteral("a  b"));
    app.setFlagShowOutput(true);
    ASSERT_TRUE(WinRunProgram::on_exec(app));
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));
    // The two spaces separate two arguments, which echo joins with a single one.
    EXPECT_EQ(outputs, QStringList{QStringLiteral("a b\n")});

    outputs.clear();
    app.setPath(QStringLiteral("/bin/true"));
    ASSERT_TRUE(WinRunProgram::on_exec(app));
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));
    // A program that prints nothing still gets a report, so the user sees that it has ended.
    EXPECT_EQ(outputs, QStringList{QStringLiteral("Process result is empty!")});

    outputs.clear();
    starts.clear();
    app.setPath(QStringLiteral("/bin/echo"));
    app.setFlagShowOutput(false);
    ASSERT_TRUE(WinRunProgram::on_exec(app));
    ASSERT_TRUE(orvtest::processUntil([&] { return !starts.empty(); }));
    // The condition is never met, so this waits its full time and gives an unwanted report the
    // chance to arrive.
    orvtest::processUntil([] { return false; }, 500);
    EXPECT_TRUE(outputs.isEmpty());
}

TEST_F(Runner, OutputIsBounded)
{
    XApp app;
    app.setPath(QStringLiteral("/bin/sh"));
    // The single quotes keep the pipe together as one argument for "sh -c". It prints "y" lines up
    // to 3000000 bytes.
    app.setArguments(QStringLiteral("-c 'yes | head -c 3000000'"));
    app.setFlagShowOutput(true);
    ASSERT_TRUE(WinRunProgram::on_exec(app));
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));
    EXPECT_TRUE(outputs[0].startsWith(QStringLiteral("y\ny\n")));
    // The margin of 100 leaves room for the note that the output was cut.
    EXPECT_LT(outputs[0].size(), XAppRunner::MAX_OUTPUT_BYTES + 100);
    EXPECT_TRUE(outputs[0].contains(QStringLiteral("output cut")));
}

TEST_F(Runner, FailuresAreReported)
{
    XApp app;
    app.setPath(dir.filePath(QStringLiteral("bin/missing-program")));
    app.setFlagShowOutput(true);
    // True only means that the start was attempted. That the program doesn't exist is learned
    // later, through the listeners.
    EXPECT_TRUE(WinRunProgram::on_exec(app));
    ASSERT_TRUE(orvtest::processUntil([&] { return !starts.empty() && !outputs.isEmpty(); }));
    EXPECT_FALSE(starts[0].first);
    EXPECT_EQ(outputs[0], QStringLiteral("Process Error\nProcess Error\n"));

    outputs.clear();
    starts.clear();
    XApp none;
    // A record without a path is turned down at once, with false and a report.
    EXPECT_FALSE(WinRunProgram::on_exec(none));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].first);
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));

    outputs.clear();
    app.setPath(QStringLiteral("/bin/sh"));
    // "$$" is the shell's own process number, so the shell ends itself with a crash signal.
    app.setArguments(QStringLiteral("-c 'kill -SEGV $$'"));
    EXPECT_TRUE(WinRunProgram::on_exec(app));
    const QString crashed = QStringLiteral("Process crashed\n").repeated(4);
    // A crash gives more than one report, so the list is searched for this one. The error text is
    // checked without a further wait, so it must have come by then.
    ASSERT_TRUE(orvtest::processUntil([&] { return outputs.contains(crashed); }));
    EXPECT_TRUE(outputs.contains(QStringLiteral("Process Error\nProcess Error\n")));
}
