/*
 * Checks that timeouts reach the callbacks in a timer's listener list, and that an empty or
 * disabled list stays quiet. Timers fire only while events are processed, so the tests run the
 * event loop through processUntil() until a condition holds.
 */
#include <orv/XTimer.h>

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

using namespace orv;

using orvtest::processUntil;

TEST(XTimer, TimeoutsFireCallbacksInIdOrder)
{
    XTimer timer;
    std::vector<int> calls;
    // Ids are handed out from 1 in the order of adding, and the callbacks are called in that
    // order.
    EXPECT_EQ(timer.listenerTimeout.add([&calls] { calls.push_back(1); }), 1u);
    EXPECT_EQ(timer.listenerTimeout.add([&calls] { calls.push_back(2); }), 2u);
    timer.setInterval(5);
    timer.start();
    ASSERT_TRUE(processUntil([&calls] { return calls.size() >= 6; }));
    timer.stop();
    // Walks in pairs, one per timeout: 1, 2, 1, 2. An unpaired last entry would be left out.
    for (size_t i = 0; i + 1 < calls.size(); i += 2) {
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(calls[i + 1], 2);
    }
}

TEST(XTimer, DisabledListAndEmptyListTimeOutWithoutEffect)
{
    XTimer empty;
    empty.setInterval(1);
    empty.setSingleShot(true);
    bool fired = false;
    // With no callback in the list, the timer's own signal is the evidence that it ran out.
    QObject::connect(&empty, &QTimer::timeout, [&fired] { fired = true; });
    empty.start();
    ASSERT_TRUE(processUntil([&fired] { return fired; }));

    XTimer disabled;
    int count = 0;
    disabled.listenerTimeout.add([&count] { ++count; });
    // The callback stays in the list but is not called, although the timeout itself still happens.
    disabled.listenerTimeout.enable(false);
    bool timedOut = false;
    QObject::connect(&disabled, &QTimer::timeout, [&timedOut] { timedOut = true; });
    disabled.setInterval(1);
    disabled.setSingleShot(true);
    disabled.start();
    ASSERT_TRUE(processUntil([&timedOut] { return timedOut; }));
    EXPECT_EQ(count, 0);
}

TEST(XTimerOneTimeShot, FiresOnceAfterStart)
{
    int count = 0;
    XTimerOneTimeShot shot(5, [&count] { ++count; });
    EXPECT_TRUE(shot.getTimer().isSingleShot());
    EXPECT_EQ(shot.getTimer().interval(), 5);
    // Construction only prepares the timer; processing events before start() must not call the
    // callback.
    EXPECT_FALSE(shot.getTimer().isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(count, 0);

    shot.start();
    ASSERT_TRUE(processUntil([&count] { return count == 1; }));
    // single shot: the timer is inactive afterwards and does not fire again
    EXPECT_FALSE(shot.getTimer().isActive());
    EXPECT_EQ(count, 1);
}
