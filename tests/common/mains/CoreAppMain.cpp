// main() of the tests that need an application object for Qt's event loop (sockets, ports, timers).
#include "common/mains/ListOnly.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    if (orvtest::onlyListsTests(argc, argv))
        return orvtest::listTests(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
