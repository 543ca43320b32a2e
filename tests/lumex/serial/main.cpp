#include <gtest/gtest.h>

#include <QCoreApplication>

// the peer ports of the tests live in the main thread and need an application
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
