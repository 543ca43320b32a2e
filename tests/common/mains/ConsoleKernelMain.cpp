// main() of the tests whose code reports to the application's thread (processes, tasks, the search
// engine): the console kernel delivers those calls for the whole run.
#include "common/mains/ListOnly.h"

#include <orv/KernelTerminal.h>

#include <gtest/gtest.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (orvtest::onlyListsTests(argc, argv))
        return orvtest::listTests(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orv::KernelTerminal kernel(argc, argv, environ, true);
    return RUN_ALL_TESTS();
}
