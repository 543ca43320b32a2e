#include <orv/KernelTerminal.h>

#include <gtest/gtest.h>

#include <QStringList>

extern char** environ;

int originalArgc = 0;
QStringList originalArgs;

// The console kernel lives for the whole run, built with the placeholder argument.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    originalArgc = argc;
    for (int i = 0; i < argc; ++i)
        originalArgs << QString::fromLocal8Bit(argv[i]);
    orv::KernelTerminal kernel(argc, argv, environ, true);
    return RUN_ALL_TESTS();
}
