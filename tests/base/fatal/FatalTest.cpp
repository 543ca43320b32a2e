/*
 * Checks what the fatal handlers report, how the process ends and how the pause and the source
 * path are worked out. The handlers end their process, so they run in the child of a death test,
 * which sends the report to standard error for EXPECT_EXIT to match; fatalPauseMs and
 * shortSourcePath are called directly. Expected line numbers come from __LINE__ or from a search
 * in the library's sources, so they are not written down as fixed numbers.
 */
#include <orv/ErrorHandling.h>
#include <orv/Logger.h>
#include <orv/OrvLibraries.h>
#include <orv/XThreadPool.h>

#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orv;

namespace {

// The reports go to standard output; death tests match what the child writes to
// standard error, so the child sends its output there.
void toStderr()
{
    // Flushed before the switch, or text still waiting in the buffer would come out on standard
    // error together with the report.
    std::cout.flush();
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

// The project folder the libraries and this test were built from.
QString projectDir()
{
    return QString::fromLocal8Bit(ORV_TEST_PROJECT_DIR);
}

// The number of the first line after the line holding `after` that holds `text`; 0 when none.
int lineOf(const QString& file, const QString& after, const QString& text)
{
    QFile f(QDir(projectDir()).filePath(file));
    // The caller takes 0 as a failure, so a file that cannot be opened ends up like a mark that
    // was not found.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&f);
    bool seen = false;
    for (int n = 1; !in.atEnd(); ++n) {
        const QString line = in.readLine();
        // Set before the test below, so the line that holds `after` can itself be the match.
        seen = seen || line.contains(after);
        if (seen && line.contains(text))
            return n;
    }
    return 0;
}

std::string reportOf(const char* text, const char* place, int line)
{
    return std::string("nullptr:") + text + "\n" + place + "\nLINE:" + std::to_string(line) + "\n";
}

} // namespace

using FatalDeathTest = ::testing::Test;

TEST_F(FatalDeathTest, NullPointerReport)
{
    // The path is cut to begin at the library folder "base" and loses its ending:
    // /home/u/src/base/tools/xmem/XMem.cpp becomes base/tools/xmem/XMem.
    EXPECT_EXIT(
        {
            toStderr();
            nullPointerHandling("/home/u/src/base/tools/xmem/XMem.cpp", 42, "msg == NULL");
        },
        ::testing::ExitedWithCode(1),
        "nullptr:msg == NULL\nbase/tools/xmem/XMem\nLINE:42\nprogram will exit in 5 sec\n");
}

TEST_F(FatalDeathTest, BoolExpressionReport)
{
    EXPECT_EXIT(
        {
            toStderr();
            boolExpressionHandling("base/src/tools/Check.cpp", 7);
        },
        ::testing::ExitedWithCode(1),
        "bool expression failure:\nbase/src/tools/Check\nLINE:7\nprogram will exit in 5 sec\nprogram exit !\n");
}

TEST_F(FatalDeathTest, ExitAppEndsWithCodeOne)
{
    // The empty pattern accepts whatever the child writes; the exit code is what counts.
    EXPECT_EXIT(exitApp("done", 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(FatalDeathTest, ReportNamesTheCallSite)
{
    // The macro stands four lines further down: EXPECT_EXIT, the brace, toStderr, then the macro
    // itself. A line added or removed in between needs a new offset.
    const int nullLine = __LINE__ + 4;
    EXPECT_EXIT(
        {
            toStderr();
            ORV_FATAL_NULL("here == NULL");
        },
        ::testing::ExitedWithCode(1), reportOf("here == NULL", "tests/base/fatal/FatalTest", nullLine));

    // Counted in the same way, so the same care is needed here.
    const int boolLine = __LINE__ + 4;
    EXPECT_EXIT(
        {
            toStderr();
            ORV_FATAL_EXPRESSION();
        },
        ::testing::ExitedWithCode(1),
        "bool expression failure:\ntests/base/fatal/FatalTest\nLINE:" + std::to_string(boolLine) + "\n");
}

// Checks inside the library, in a source and in an inline header: the report names the file
// below the project folder and the line the check stands on.
TEST_F(FatalDeathTest, ReportsOfTheLibraryNameTheirPlace)
{
    struct Case
    {
        const char* file;
        const char* function; // the check is the first line after this that holds the mark
        const char* mark;
        const char* place;
        const char* text;
        // Runs in the child and passes a null pointer, which sets off the check.
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"base/src/OrvLibraries.cpp", "OrvLibraries::addLib", "libName == NULL", "base/src/OrvLibraries",
         "libName == NULL", [] { OrvLibraries::addLib(300, nullptr); }},
        {"base/tools/thread/XThreadPool.cpp", "XThreadPool::start_global", "lwThread == NULL",
         "base/tools/thread/XThreadPool", "lwThread == NULL", [] { XThreadPool::start_global(nullptr, false); }},
        {"include/orv/inline/Logger_inline.h", "Logger::log(", "nullMessageHandling",
         "include/orv/inline/Logger_inline", "msg == NULL", [] { Logger::log(nullptr, 0, 0); }},
    };
    for (const Case& c : cases) {
        // Looked up when the test runs, so edits to the library need no change here. The sources
        // in the project folder must be the ones the library was built from, or the numbers
        // differ.
        const int line =
            lineOf(QString::fromLatin1(c.file), QString::fromLatin1(c.function), QString::fromLatin1(c.mark));
        // Stops here when the function or the mark was renamed; otherwise the pattern would ask
        // for "LINE:0" and hide the real cause.
        ASSERT_GT(line, 0) << c.file;
        EXPECT_EXIT(
            {
                toStderr();
                c.call();
            },
            ::testing::ExitedWithCode(1), reportOf(c.text, c.place, line))
            << c.file;
    }
}

TEST(FatalPause, SettingFromTheEnvironment)
{
    const char* saved = std::getenv("ORV_FATAL_PAUSE_MS");
    // Copied before the loop, because setenv may make the pointer from getenv invalid. Afterwards
    // saved just tells whether the variable was there.
    const std::string keep = saved ? saved : "";
    // A number with letters behind it, an empty value and one that is too large all give the
    // default of 5000 rather than a cut or clamped number.
    const std::vector<std::pair<const char*, unsigned int>> cases = {
        {"50", 50}, {"0", 0}, {"abc", 5000}, {"12x", 5000}, {"", 5000}, {"999999", 5000},
    };
    for (const auto& c : cases) {
        ::setenv("ORV_FATAL_PAUSE_MS", c.first, 1);
        EXPECT_EQ(fatalPauseMs(), c.second) << c.first;
    }
    ::unsetenv("ORV_FATAL_PAUSE_MS");
    EXPECT_EQ(fatalPauseMs(), 5000u);
    // Gives later tests in this process the pause that was set from outside. Without one the
    // variable stays unset.
    if (saved)
        ::setenv("ORV_FATAL_PAUSE_MS", keep.c_str(), 1);
}

TEST(FatalReport, SourcePathForm)
{
    // The path starts at a known library folder, backslashes become slashes and the source ending
    // goes. With no such folder the path stays whole, and the dot in "/a/b.d/file" is left alone
    // because it belongs to a folder.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/work/main/base/tools/thread/XThreadPool.cpp", "base/tools/thread/XThreadPool"},
        {"base/src/OrvLibraries", "base/src/OrvLibraries"},
        {"/x/lumex/kernelGui/KernelGUI.cpp", "lumex/kernelGui/KernelGUI"},
        {"C:\\dev\\base\\src\\Tool.cpp", "base/src/Tool"},
        {"plain.cpp", "plain"},
        {"/a/b.d/file", "/a/b.d/file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortSourcePath(c.first), c.second) << c.first;

    // below the project folder, also where a folder there is named like a library
    const QDir project(projectDir());
    const QDir build(orvtest::besideTest(ORV_TEST_BINARY_DIR));
    // Built when the test runs, as the project may lie anywhere. In include/orv/lumex/XPanel the
    // project folder must win: a cut at "lumex" would lose the front part.
    const std::vector<std::pair<QString, const char*>> inProject = {
        {project.filePath(QStringLiteral("base/tools/log/Logger.cpp")), "base/tools/log/Logger"},
        {project.filePath(QStringLiteral("tests/base/fatal/FatalTest.cpp")), "tests/base/fatal/FatalTest"},
        {project.filePath(QStringLiteral("include/orv/lumex/XPanel.h")), "include/orv/lumex/XPanel"},
        // as a compiler cache names them: relative to the build folder
        {build.relativeFilePath(project.filePath(QStringLiteral("include/orv/inline/Logger_inline.h"))),
         "include/orv/inline/Logger_inline"},
        {build.relativeFilePath(project.filePath(QStringLiteral("trosk/src/main/main.cpp"))), "trosk/src/main/main"},
    };
    for (const auto& c : inProject)
        EXPECT_EQ(shortSourcePath(c.first.toLocal8Bit().constData()).toStdString(), c.second) << c.first.toStdString();
    // Holds for whatever form of path the compiler puts into __FILE__.
    EXPECT_EQ(shortSourcePath(__FILE__).toStdString(), "tests/base/fatal/FatalTest");
    EXPECT_EQ(shortSourcePath(nullptr), QString());
}
