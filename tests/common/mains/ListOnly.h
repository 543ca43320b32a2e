// Test discovery runs every test program once to list its tests: for a listing the mains make no
// application object, which spares a platform plugin's start and the leak check of what it keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

namespace orvtest {

inline bool onlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

inline int listTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace orvtest
