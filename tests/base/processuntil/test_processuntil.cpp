// The tests' wait for events: what it delivers, when it gives up, and a process the machine held
// still past the deadline.
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

using orvtest::PostedDeletes;
using orvtest::processUntil;

TEST(ProcessUntil, ATimerDueWhileTheProcessWasHeldPastTheDeadlineIsDelivered)
{
    bool fired = false;
    QTimer::singleShot(20, [&fired]() { fired = true; });
    bool held = false;
    // the first look stands for a machine that holds the process still until well past the deadline
    const bool done = processUntil(
        [&]() {
            if (!held) {
                held = true;
                QThread::msleep(300);
            }
            return fired;
        },
        100);
    EXPECT_TRUE(done);
    EXPECT_TRUE(fired);
}

TEST(ProcessUntil, GivesUpAtTheBoundWhenNothingComes)
{
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&fired]() { fired = true; });
    timer.start(60000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(processUntil([&fired]() { return fired; }, 150));
    EXPECT_GE(clock.elapsed(), 150);
}

TEST(ProcessUntil, DeferredDeletesRunOnlyWhenAsked)
{
    struct Case
    {
        PostedDeletes deletes;
        bool gone;
    };
    for (const Case& c : {Case{PostedDeletes::Keep, false}, Case{PostedDeletes::Run, true}}) {
        auto* object = new QObject;
        QPointer<QObject> guard(object);
        object->deleteLater(); // outside an event loop: processEvents() alone leaves it
        processUntil([]() { return false; }, 50, c.deletes);
        EXPECT_EQ(guard.isNull(), c.gone);
        delete guard.data();
    }
}
