#include <orv/ErrorHandling.h>
#include <orv/OrvLibraries.h>
#include <orv/XThreadPool.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace orv;

namespace {

// The reports go to standard output; death tests match what the child writes to
// standard error, so the child sends its output there.
void toStderr()
{
    std::cout.flush();
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

} // namespace

using FatalDeathTest = ::testing::Test;

TEST_F(FatalDeathTest, NullPointerReport)
{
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
    EXPECT_EXIT(exitApp("done", 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(FatalDeathTest, NullLibraryName)
{
    EXPECT_EXIT(
        {
            toStderr();
            OrvLibraries::addLib(300, nullptr);
        },
        ::testing::ExitedWithCode(1), "nullptr:libName == NULL\nbase/src/OrvLibraries\nLINE:41\n");
}

TEST_F(FatalDeathTest, NullTaskOnTheGlobalPool)
{
    EXPECT_EXIT(
        {
            toStderr();
            XThreadPool::start_global(nullptr, false);
        },
        ::testing::ExitedWithCode(1), "nullptr:lwThread == NULL\nbase/src/tools/thread/XThreadPool\nLINE:37\n");
}

TEST(FatalPause, SettingFromTheEnvironment)
{
    const char* saved = std::getenv("ORV_FATAL_PAUSE_MS");
    const std::string keep = saved ? saved : "";
    const std::vector<std::pair<const char*, unsigned int>> cases = {
        {"50", 50}, {"0", 0}, {"abc", 5000}, {"12x", 5000}, {"", 5000}, {"999999", 5000},
    };
    for (const auto& c : cases) {
        ::setenv("ORV_FATAL_PAUSE_MS", c.first, 1);
        EXPECT_EQ(fatalPauseMs(), c.second) << c.first;
    }
    ::unsetenv("ORV_FATAL_PAUSE_MS");
    EXPECT_EQ(fatalPauseMs(), 5000u);
    if (saved)
        ::setenv("ORV_FATAL_PAUSE_MS", keep.c_str(), 1);
}

TEST(FatalReport, SourcePathForm)
{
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
    EXPECT_EQ(shortSourcePath(nullptr), QString());
}
