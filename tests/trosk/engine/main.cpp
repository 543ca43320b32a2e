#include <orv/KernelTerminal.h>

#include <gtest/gtest.h>

extern char** environ;

// The engine reports the end of a search to the application's thread: the tests run in it,
// with the console kernel that delivers those reports.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    orv::KernelTerminal kernel(argc, argv, environ, true);
    return RUN_ALL_TESTS();
}
