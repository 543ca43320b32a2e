// main() of the GUI tests that need only a QApplication for the lifetime of the tests.
#include "common/mains/ListOnly.h"

#include <orv/lumex/KeptScreens.h>

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (orvtest::onlyListsTests(argc, argv))
        return orvtest::listTests(argc, argv);
    QApplication app(argc, argv);
    orv::keepScreensUntilExit(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
