// main() of GUI test programs: the GUI kernel is the application object for the lifetime of the
// tests, and the per-user data folder lies in a temporary HOME.
#pragma once

#include <gtest/gtest.h>

#include <orv/lumex/KernelGUI.h>

#include <QTemporaryDir>

#include <unistd.h>

namespace orvtest {

inline int runWithGuiKernel(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    orv::KernelGUI kernel(argc, argv, environ, false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace orvtest
