#include <orv/KernelTerminal.h>

#include <gtest/gtest.h>

extern char** environ;

// Processes report through Qt's event loop: the console kernel lives for the whole run.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    orv::KernelTerminal kernel(argc, argv, environ, true);
    return RUN_ALL_TESTS();
}
