// The process's signal settings: the quit signals' second signal.
#include <orv/QuitSignals.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

// A second signal while the quit the first one asked for is pending ends the process at once, by the
// signal itself: nobody may be there to answer what the quit waits on.
TEST(QuitSignals, ASecondSignalWhileTheFirstIsPendingEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                int calls = 0;
                if (!orv::QuitSignals::install([&calls](int) { ++calls; }))
                    std::_Exit(3);
                ::raise(sig);
                // the first one only asks: the quit runs from the event loop
                if (calls != 0)
                    std::_Exit(4);
                ::raise(sig);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(sig), "");
    }
}
