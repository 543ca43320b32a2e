/*
 * Supplies a macro that expands to a whole main(), so a test program uses it once, in one source
 * file.
 */
#ifndef ORV_TEST_GUITESTMAIN_H
#define ORV_TEST_GUITESTMAIN_H

// The main() of a GUI test program: a QApplication for the lifetime of the tests.
#include <gtest/gtest.h>

#include <QApplication>

// QApplication comes first: it takes its own options, such as -platform, out of argc and argv
// before GoogleTest parses the rest.
#define ORV_GUI_TEST_MAIN()                                                                                  \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        ::testing::InitGoogleTest(&argc, argv);                                                              \
        return RUN_ALL_TESTS();                                                                              \
    }

#endif
