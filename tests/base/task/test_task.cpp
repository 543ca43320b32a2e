/*
 * Tests the life of a task, from its states, error codes and time limit to waiting, cancelling and
 * progress reports. LoopTask supplies the work: start() runs a polling loop in a thread and
 * signals its end through a promise, whose shared future the wait functions use. Other helpers
 * build single states, such as a finished task or one with a pending future, without a thread. The
 * progress tests call from a worker thread and check that listeners run in the thread of the test.
 */
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/AbstractTask.h>

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using orv::AbstractTask;

namespace {

// A task whose work is a loop that ends on cancel or timeout, or when released.
class LoopTask : public AbstractTask
{
public:
    // The flag is set before the join, since otherwise the join could wait until the time limit.
    // The thread uses this object, so it must end before the members go away. A task that was
    // never started has nothing to join.
    ~LoopTask() override
    {
        release.store(true);
        if (worker.joinable())
            worker.join();
    }

    // The stopwatch, the busy state and the future are set before the thread exists, so the loop
    // can test the time at once and the caller can wait as soon as this returns.
    void start()
    {
        stopwatch().start();
        setTaskState(TASK_BUSY);
        std::promise<void> done;
        setFuture(done.get_future().share());
        // A promise can only be moved, so the lambda owns it, and it must be mutable because
        // set_value() changes the promise.
        worker = std::thread([this, p = std::move(done)]() mutable {
            while (!isCancelled() && !release.load()) {
                if (timeIsUP()) {
                    setError(TASK_ERROR_TIMEOUT);
                    break;
                }
                QThread::usleep(200);
            }
            // The state is finished before the promise is fulfilled, so whoever wakes from the
            // wait already finds isFinished() true.
            finish();
            p.set_value();
        });
    }

    // a finished task with a ready future, without running anything
    void completeAt(unsigned int code)
    {
        // Code 0 stands for no error here: isOK() is true after completeAt(0) and false after
        // completeAt(8).
        stopwatch().start();
        std::promise<void> done;
        done.set_value();
        setFuture(done.get_future().share());
        setError(static_cast<int>(code));
        finish();
    }

    void startStopwatch() { stopwatch().start(); }
    // The promise is a member that is never fulfilled, so the future stays unready. Call this once
    // per task, as a second get_future() on the same promise throws.
    void setPendingFuture() { setFuture(pending.get_future().share()); }

    // Written by the test thread and read by the worker, hence atomic.
    std::atomic<bool> release{false};
    std::promise<void> pending;
    std::thread worker;
};

} // namespace

TEST(AbstractTask, ErrorTexts)
{
    // Codes 1 to 10 have names; the neighbours 0 and 11 show that other codes fall back to a text
    // with the number.
    const struct
    {
        unsigned int code;
        QString text;
    } cases[] = {{0, "UNKNOWN-TASK-ERROR:0"},
                 {1, "TIMEOUT"},
                 {2, "SIZE"},
                 {3, "MEMORY"},
                 {4, "FILE_NOT_FOUND"},
                 {5, "READ"},
                 {6, "READ_RESOURCE"},
                 {7, "READ_EOF"},
                 {8, "WRITE"},
                 {9, "PARSER"},
                 {10, "CANCEL"},
                 {11, "UNKNOWN-TASK-ERROR:11"}};
    for (const auto& c : cases)
        EXPECT_EQ(AbstractTask::errorToString(c.code), c.text) << c.code;
}

TEST(AbstractTask, ErrorAndCancel)
{
    LoopTask task;
    EXPECT_FALSE(task.isError());
    EXPECT_FALSE(task.isCancelled());
    task.setError(5);
    EXPECT_TRUE(task.isError());
    EXPECT_FALSE(task.isCancelled());
    EXPECT_EQ(task.errorAsString(), "READ");
    // Cancelling is stored as an error too: code 10 replaces the earlier 5.
    task.setCancel();
    EXPECT_TRUE(task.isError());
    EXPECT_TRUE(task.isCancelled());
    EXPECT_EQ(task.error(), 10u);
    EXPECT_EQ(task.errorAsString(), "CANCEL");
}

TEST(AbstractTask, StatesAndTimeout)
{
    LoopTask task;
    EXPECT_TRUE(task.isInitialized());
    task.setTaskState(AbstractTask::TASK_BUSY);
    EXPECT_TRUE(task.isBusy());
    task.startStopwatch();
    // With a limit of 0 the time is up at once, even though the stopwatch has only just started.
    task.setTimeout(0);
    EXPECT_TRUE(task.timeIsUP());
    task.setTimeout(3600ull * 1000ull);
    EXPECT_EQ(task.timeout(), 3600ull * 1000ull);
    EXPECT_FALSE(task.timeIsUP());
    task.finish();
    EXPECT_TRUE(task.isFinished());
}

TEST(AbstractTask, ToStringTable)
{
    LoopTask fresh;
    // The error does not show in the text, because a task still in its initial state reports only
    // that state.
    fresh.setError(4);
    EXPECT_EQ(fresh.toString(), "TASK is initialized");

    LoopTask busy;
    busy.setPendingFuture();
    busy.setTaskState(AbstractTask::TASK_BUSY);
    EXPECT_EQ(busy.toString(), "TASK is ready:false");

    LoopTask done;
    done.completeAt(4);
    EXPECT_EQ(done.toString(), "TASK is ready:true, error code:4, error: 'FILE_NOT_FOUND'");

    // A missing future is reported as not ready, just like a pending one.
    LoopTask noFuture;
    noFuture.setTaskState(AbstractTask::TASK_BUSY);
    EXPECT_EQ(noFuture.toString(), "TASK is ready:false");
}

TEST(AbstractTask, IsOkNeedsAFinishedCompleteTaskWithoutError)
{
    {
        // The capture must exist before isOK() is called, since the refusal is also checked
        // through its log line.
        LogCapture log;
        LoopTask running;
        running.setPendingFuture();
        running.startStopwatch();
        EXPECT_FALSE(running.isOK());
        const auto lines = log.lines();
        EXPECT_NE(log.find(lines, "AbstractTask::isOK(), !stopwatch.isStopped()"), nullptr);
    }
    LoopTask good;
    good.completeAt(0);
    EXPECT_TRUE(good.isOK());

    LoopTask failed;
    failed.completeAt(8);
    EXPECT_FALSE(failed.isOK());

    // A finished state is not enough: the future was never fulfilled, so the task is not OK.
    LoopTask incomplete;
    incomplete.setPendingFuture();
    incomplete.startStopwatch();
    incomplete.finish();
    EXPECT_FALSE(incomplete.isOK());

    LoopTask noFuture;
    noFuture.startStopwatch();
    noFuture.finish();
    EXPECT_FALSE(noFuture.isOK());
    // Without a future both waits must return false instead of waiting on nothing.
    EXPECT_FALSE(noFuture.wait_for_milliseconds(1));
    EXPECT_FALSE(noFuture.wait_for_microseconds(1));
}

TEST(AbstractTask, TimesOut)
{
    LoopTask task;
    task.setTimeout(20);
    task.start();
    // The long wait is only an upper bound for slow machines; it returns once the future is ready.
    // A failed wait ends the test, as the checks below need the final state.
    ASSERT_TRUE(task.wait_for_milliseconds(30000));
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(task.error(), static_cast<unsigned int>(AbstractTask::TASK_ERROR_TIMEOUT));
    EXPECT_EQ(task.errorAsString(), "TIMEOUT");
    EXPECT_FALSE(task.isOK());
    EXPECT_EQ(task.toString(), "TASK is ready:true, error code:1, error: 'TIMEOUT'");
}

TEST(AbstractTask, Cancels)
{
    LoopTask task;
    task.setTimeout(3600ull * 1000ull);
    task.start();
    EXPECT_FALSE(task.wait_for_microseconds(100)); // the loop only ends on cancel
    EXPECT_TRUE(task.isBusy());
    task.setCancel();
    ASSERT_TRUE(task.wait_for_milliseconds(30000));
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(task.isCancelled());
    EXPECT_FALSE(task.isOK());
}

TEST(AbstractTask, CompletesWithoutError)
{
    LoopTask task;
    task.setTimeout(3600ull * 1000ull);
    task.start();
    // Ends the loop with neither cancel nor timeout, so no error part follows in toString().
    task.release.store(true);
    ASSERT_TRUE(task.wait_for_milliseconds(30000));
    EXPECT_TRUE(task.isOK());
    EXPECT_EQ(task.toString(), "TASK is ready:true");
}

TEST(AbstractTask, ProgressReachesListenersInTheGuiThread)
{
    LoopTask task;
    std::vector<unsigned int> values;
    std::vector<QString> texts;
    // Counts listener calls outside the test thread. It is atomic because a wrong delivery would
    // change it from the worker.
    std::atomic<int> offGui{0};
    QThread* gui = QThread::currentThread();
    task.listenerProgress.add([&](unsigned int v) {
        offGui += QThread::currentThread() != gui ? 1 : 0;
        values.push_back(v);
    });
    task.listenerProgressString.add([&](QString t) {
        offGui += QThread::currentThread() != gui ? 1 : 0;
        texts.push_back(t);
    });

    task.fireProgress(1); // in the GUI thread: at once
    EXPECT_EQ(values, std::vector<unsigned int>{1});

    std::thread worker([&task]() {
        task.fireProgress(2);
        task.fireProgressString("half");
        task.fireProgress(3);
    });
    worker.join();
    // The join only proves that the calls were queued. They run when this thread handles its
    // events, so the wait goes on until both lists are full.
    ASSERT_TRUE(orvtest::processUntil([&] { return values.size() == 3 && texts.size() == 1; }));
    EXPECT_EQ(values, (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(texts, std::vector<QString>{"half"});
    EXPECT_EQ(offGui.load(), 0);

    // A disabled listener list drops the value, so the count stays at 3.
    task.listenerProgress.enable(false);
    task.fireProgress(4);
    EXPECT_EQ(values.size(), 3u);
}

TEST(AbstractTask, ProgressForADeletedTaskIsDropped)
{
    std::atomic<int> calls{0};
    // Held on the heap so that the test can destroy it between the queueing and the delivery of
    // the call.
    auto task = std::make_unique<LoopTask>();
    task->listenerProgress.add([&calls](unsigned int) { ++calls; });
    std::thread worker([&task]() { task->fireProgress(7); });
    worker.join();
    task.reset();                         // the queued call must not touch the deleted task
    QCoreApplication::sendPostedEvents(); // the call was queued before the worker was joined
    EXPECT_EQ(calls.load(), 0);
}
