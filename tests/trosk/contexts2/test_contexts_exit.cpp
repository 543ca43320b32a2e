// Every context of the program's browsing, preview and window groups run through the program in
// test mode: exit codes, and whether a window came up.

#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {

// Rows give their arguments in the order of the command line: the context name first, then the
// options.
struct Case
{
    const char* name;
    QStringList args; // "@" stands for the test folder
    int code;
    bool window;
};

class ContextExitCodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        const QDir d(tmp.path());
        // The words occur once, twice and three times. The searches below use "three" as a word
        // that is found and "seven" as one that is not.
        write(d.filePath(QStringLiteral("text.txt")), "one two two\nthree three three\n");
        write(d.filePath(QStringLiteral("empty.bin")), "");
        ASSERT_TRUE(d.mkpath(QStringLiteral("folder/sub")));
        write(d.filePath(QStringLiteral("folder/.hidden")), "x");
        write(d.filePath(QStringLiteral("folder/a.xml")), "<a/>");
        ASSERT_TRUE(d.mkpath(QStringLiteral("images")));
        for (int i = 0; i < 6; ++i) {
            // Widths from 40 to 45 and hues from 0 to 250 make the six images differ in size and
            // colour.
            QImage image(40 + i, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 50, 200, 200));
            ASSERT_TRUE(image.save(d.filePath(QStringLiteral("images/img%1.png").arg(i))));
        }
    }

    // Returns void because the fatal assertion needs it; a failure here marks the test as failed
    // but does not end SetUp.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Prepares all runs first, lets runAll work through them, then compares. runAll fills the
    // records in place, so runs[i] belongs to cases[i] although the processes end in any order.
    void check(const std::vector<Case>& cases)
    {
        std::vector<ctxtest::Run> runs;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ctxtest::Run run;
            for (const QString& a : cases[i].args)
                run.args << QString(a).replace(QLatin1Char('@'), tmp.path());
            // Several runs are active at once, so each needs a home of its own. The folders lie
            // inside the temporary folder and vanish with it.
            run.world = QDir(tmp.path()).filePath(QStringLiteral("world%1").arg(i));
            ASSERT_TRUE(orvtest::makePrivateHome(run.world));
            // For the row that writes its path as $(CTX_TEST_DIR). The test replaces just the '@',
            // so the program has to resolve the variable itself.
            run.extraEnv << QStringLiteral("CTX_TEST_DIR=") + tmp.path();
            runs.push_back(run);
        }
        ctxtest::runAll(runs);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string out = runs[i].out.toStdString();
            // Not fatal, so one bad row doesn't hide the rest. A run that hung or crashed has -1,
            // which no row expects.
            EXPECT_EQ(runs[i].exitCode, cases[i].code) << cases[i].name << '\n' << out;
            // Compared in both directions: a window that comes up where none is expected fails the
            // row too.
            EXPECT_EQ(runs[i].out.contains(ctxtest::SHOWN), cases[i].window) << cases[i].name << '\n' << out;
        }
    }

    QTemporaryDir tmp;
};

// In these rows a missing option ends with 6, and a path that doesn't exist or is of the wrong
// kind with 4, both before a window is shown. The two rows on the empty file differ in the flag
// alone: TRUE ends with 1, while "yes" opens the window, so "yes" is not taken as true.
TEST_F(ContextExitCodes, PreviewContexts)
{
    check({
        {"ascii without keys", {"preview.ascii"}, 6, false},
        {"ascii missing file", {"preview.ascii", "--file", "@/none.txt"}, 4, false},
        {"ascii folder for a file", {"preview.ascii", "--file", "@/folder"}, 4, false},
        {"ascii", {"preview.ascii", "--file", "@/text.txt"}, 0, true},
        {"ascii path through a variable", {"preview.ascii", "--file", "$(CTX_TEST_DIR)/text.txt"}, 0, true},
        {"dir without hiddenFiles", {"preview.dir", "--dir", "@/folder"}, 6, false},
        {"dir names a file", {"preview.dir", "--dir", "@/text.txt", "--hiddenFiles", "false"}, 4, false},
        {"dir", {"preview.dir", "--dir", "@/folder", "--hiddenFiles", "true"}, 0, true},
        {"hex without flagMemory", {"preview.hex", "--file", "@/text.txt"}, 6, false},
        {"hex missing file", {"preview.hex", "--file", "@/none", "--flagMemory", "true"}, 4, false},
        {"hex empty file through memory", {"preview.hex", "--file", "@/empty.bin", "--flagMemory", "TRUE"}, 1, false},
        {"hex empty file directly", {"preview.hex", "--file", "@/empty.bin", "--flagMemory", "yes"}, 0, true},
        {"hex through memory", {"preview.hex", "--file", "@/text.txt", "--flagMemory", "1"}, 0, true},
        {"hex directly", {"preview.hex", "--file", "@/text.txt", "--flagMemory", "false"}, 0, true},
        {"stats without keys", {"preview.stats"}, 6, false},
        {"stats missing file", {"preview.stats", "--file", "@/none"}, 4, false},
        {"stats", {"preview.stats", "--file", "@/text.txt"}, 0, true},
    });
}

// A missing file is an error for winProperties and winView but not for winLang, which still opens
// its window. A folder is accepted by winProperties. An expression that breaks off after its
// operator, "two AND", ends with 4 like a missing file, whereas a valid one without hits still
// shows the window.
TEST_F(ContextExitCodes, WindowContexts)
{
    check({
        {"winLang without keys", {"winLang"}, 6, false},
        {"winLang reads no file", {"winLang", "--file", "@/none.xml"}, 0, true},
        {"winProperties without keys", {"winProperties"}, 6, false},
        {"winProperties missing file", {"winProperties", "--file", "@/none"}, 4, false},
        {"winProperties folder", {"winProperties", "--file", "@/folder"}, 0, true},
        {"winProperties", {"winProperties", "--file", "@/text.txt"}, 0, true},
        {"winView without keys", {"winView", "--dadi", "two"}, 6, false},
        {"winView missing file", {"winView", "--file", "@/none"}, 4, false},
        {"winView bad expression", {"winView", "--file", "@/text.txt", "--dadi", "two AND"}, 4, false},
        {"winView", {"winView", "--file", "@/text.txt"}, 0, true},
        {"winView with hits", {"winView", "--file", "@/text.txt", "--dadi", "three"}, 0, true},
        {"winView without hits", {"winView", "--file", "@/text.txt", "--dadi", "seven"}, 0, true},
        {"winView statistics", {"winView", "--file", "@/text.txt", "--stats", "on"}, 0, true},
    });
}

// Of these contexts testThumbs alone is expected to refuse a start without options; the others
// come up with a window on their own. The rows with --select and --openDir check that an optional
// start path doesn't prevent that.
TEST_F(ContextExitCodes, BrowsingAndDialogContexts)
{
    check({
        {"thumbs without keys", {"testThumbs"}, 6, false},
        {"thumbs", {"testThumbs", "--open", "@/images"}, 0, true},
        {"dir preview", {"misc.dir_preview_simple"}, 0, true},
        {"dir preview select", {"misc.dir_preview_simple", "--select", "@/folder/a.xml"}, 0, true},
        {"dir preview open", {"misc.dir_preview_simple", "--openDir", "@/folder"}, 0, true},
        {"help", {"misc.showShelp"}, 0, true},
        {"plug-in dialogs", {"dialogs.selectFile.pluginTest"}, 0, true},
        {"file dialogs", {"dia.selFile"}, 0, true},
    });
}

// No row expects a window here. --lineLenMax is tried around its limits: 2000000000 is accepted,
// while 0, 2000000001 and 4294967296, which no longer fits into 32 bits, end with 6. The value of
// --treat is case sensitive, and "word" ends with 1, not with the 6 of a missing option. An empty
// file is valid input and ends with 0.
TEST_F(ContextExitCodes, TextStatistics)
{
    check({
        {"stat without keys", {"stat"}, 6, false},
        {"stat without treat", {"stat", "--file", "@/text.txt"}, 6, false},
        {"stat missing file", {"stat", "--file", "@/none", "--treat", "QChar"}, 4, false},
        {"stat folder", {"stat", "--file", "@/folder", "--treat", "QChar"}, 4, false},
        {"stat lower-case treat", {"stat", "--file", "@/text.txt", "--treat", "word"}, 1, false},
        {"stat line length at the limit",
         {"stat", "--file", "@/text.txt", "--treat", "Word", "--lineLenMax", "2000000000"},
         0,
         false},
        {"stat line length too big",
         {"stat", "--file", "@/text.txt", "--treat", "Word", "--lineLenMax", "2000000001"},
         6,
         false},
        {"stat line length zero", {"stat", "--file", "@/text.txt", "--treat", "Word", "--lineLenMax", "0"}, 6, false},
        {"stat line length past 32 bits",
         {"stat", "--file", "@/text.txt", "--treat", "Word", "--lineLenMax", "4294967296"},
         6,
         false},
        {"stat empty file", {"stat", "--file", "@/empty.bin", "--treat", "QChar"}, 0, false},
        {"stat words", {"stat", "--file", "@/text.txt", "--treat", "Word", "--show", "all"}, 0, false},
    });
}

} // namespace
