/*
 * Checks two thread classes that repeat a piece of work until told to stop: XThreadWorker takes a
 * pointer to an XWorker, XFunctionWorker takes a callable. The helper workers count their passes
 * in atomics, and the test thread polls these through waitUntil, so a test goes on as soon as the
 * progress it needs is seen. Where a test must act in the middle of a pass, a semaphore holds that
 * pass until the test releases it. Work may be set before or after the start and swapped while the
 * thread runs. Whatever a pass touches has to outlive the thread's run.
 */
#include "common/LogCapture.h"

#include <orv/XFunctionWorker.h>
#include <orv/XThreadWorker.h>
#include <orv/XWorker.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

using orv::XFunctionWorker;
using orv::XThreadWorker;
using orv::XWorker;

namespace {

// Polls every 200 microseconds until the condition holds or the time is up, 30 seconds by default.
// A passing test returns early, so the long limit costs time only on failure.
template <typename Pred>
bool waitUntil(Pred done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QThread::usleep(200);
    // Asked once more after the loop, so a condition that came true just as the deadline passed
    // still counts.
    return done();
}

// Counts its passes and remembers the thread it ran in.
class CountingWorker : public XWorker
{
public:
    int work() override
    {
        // Stored before the count goes up: a test that has seen one pass can rely on the thread
        // being set.
        thread.store(QThread::currentThread());
        ++passes;
        QThread::usleep(200);
        return 0;
    }
    std::atomic<int> passes{0};
    std::atomic<QThread*> thread{nullptr};
};

// Each pass blocks until the test lets it go.
class GatedWorker : public XWorker
{
public:
    int work() override
    {
        // Raised before the block, while passes is raised after it: entered 1 with passes 0 means
        // the worker is held inside its first pass.
        ++entered;
        gate.acquire();
        ++passes;
        return 0;
    }
    // Starts without permits, so the first pass blocks until a release.
    QSemaphore gate;
    std::atomic<int> entered{0};
    std::atomic<int> passes{0};
};

} // namespace

TEST(XThreadWorker, RunsTheWorkerUntilStopped)
{
    XThreadWorker thread;
    CountingWorker w;
    EXPECT_FALSE(thread.isWorking());
    thread.startThreadInitial();
    // A started thread without a worker only waits and does not count as working.
    EXPECT_FALSE(thread.isWorking());
    EXPECT_EQ(thread.worker(), nullptr);
    thread.setWorker(&w);
    EXPECT_TRUE(thread.isWorking());
    EXPECT_EQ(thread.worker(), &w);
    // Three passes show that work() is called again and again, not once per setWorker.
    ASSERT_TRUE(waitUntil([&w] { return w.passes.load() >= 3; }));
    EXPECT_NE(w.thread.load(), QThread::currentThread());
    // The worker is declared after the thread and so destroyed before it; the thread must have
    // finished by then, or it would call a dead object.
    thread.stopThread(30000);
    EXPECT_TRUE(thread.isThreadFinished());
    EXPECT_FALSE(thread.isWorking());
}

TEST(XThreadWorker, WorkSetBeforeStartRunsAfterStart)
{
    XThreadWorker thread;
    CountingWorker w;
    thread.setWorker(&w);
    thread.startThreadInitial();
    ASSERT_TRUE(waitUntil([&w] { return w.passes.load() >= 1; }));
    thread.stopThread(30000);
    EXPECT_TRUE(thread.isThreadFinished());
}

TEST(XThreadWorker, WorkIsSwappedBetweenPasses)
{
    XThreadWorker thread;
    GatedWorker first;
    CountingWorker second;
    thread.startThreadInitial();
    thread.setWorker(&first);
    ASSERT_TRUE(waitUntil([&first] { return first.entered.load() == 1; }));
    thread.setWorker(nullptr); // while busy: the pass ends, then the thread waits
    // One permit lets exactly one pass through; a second entry into the first worker would block
    // here and show up in entered.
    first.gate.release();
    ASSERT_TRUE(waitUntil([&first] { return first.passes.load() == 1; }));
    thread.setWorker(&second);
    ASSERT_TRUE(waitUntil([&second] { return second.passes.load() >= 2; }));
    EXPECT_EQ(first.entered.load(), 1);
    thread.stopThread(30000);
    EXPECT_TRUE(thread.isThreadFinished());
}

TEST(XThreadWorker, StopRightAfterSetRunsAtMostOnePass)
{
    // Declared outside the block so that it outlives the thread, and its count is read when no
    // pass can run any more.
    GatedWorker w;
    {
        XThreadWorker thread;
        thread.startThreadInitial();
        thread.setWorker(&w);
        // A limit of 0 asks for the stop without waiting for it; the call with 30000 below does
        // the waiting.
        thread.stopThread(0);
        // a pass that began is held until the stop was asked for: an open gate let the thread
        // run every pass the gate allowed while this thread waited for the processor, then
        // block on the empty gate for good
        w.gate.release(100);
        thread.stopThread(30000);
        EXPECT_TRUE(thread.isThreadFinished());
    }
    // Zero is right too, when the stop came before the thread took up the work. With 100 permits
    // free, a thread that ignored the stop would count more than one.
    EXPECT_LE(w.passes.load(), 1);
}

TEST(XThreadWorker, StopWaitsOnlyAsLongAsAsked)
{
    LogCapture log;
    GatedWorker w;
    {
        XThreadWorker thread;
        thread.startThreadInitial();
        thread.setWorker(&w);
        ASSERT_TRUE(waitUntil([&w] { return w.entered.load() == 1; }));
        // The pass is still held at the gate, so the 20 ms must run out with the thread
        // unfinished.
        thread.stopThread(20);
        EXPECT_FALSE(thread.isThreadFinished());
        w.gate.release(); // the pass ends; the destructor waits for the thread
    }
    // The stop was already asked for when the gate opened, so the held pass is the last one.
    EXPECT_EQ(w.passes.load(), 1);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, "XThreadWorker::stopThread, thread not really finished"), nullptr);
}

TEST(XThreadWorker, RestartsAfterStop)
{
    XThreadWorker thread;
    CountingWorker w;
    thread.setWorker(&w);
    thread.startThreadInitial();
    ASSERT_TRUE(waitUntil([&w] { return w.passes.load() >= 1; }));
    thread.stopThread(30000);
    ASSERT_TRUE(thread.isThreadFinished());
    // Read while the thread is finished, so the number stands still and anything above it comes
    // from the second run.
    const int before = w.passes.load();
    // The worker is not set again: it has to survive the stop.
    thread.startThreadInitial();
    ASSERT_TRUE(waitUntil([&w, before] { return w.passes.load() > before; }));
    thread.stopThread(30000);
}

TEST(XThreadWorker, MovesObjectsIntoItsThread)
{
    XThreadWorker thread;
    CountingWorker w;
    auto object = std::make_unique<QObject>();
    thread.moveQObject_to_this(object.get());
    thread.setWorker(&w);
    thread.startThreadInitial();
    ASSERT_TRUE(waitUntil([&w] { return w.passes.load() >= 1; }));
    // The object was moved before the start, yet must belong to the very thread that later runs
    // the passes.
    EXPECT_EQ(object->thread(), w.thread.load());
    EXPECT_NE(object->thread(), QThread::currentThread());
    thread.stopThread(30000);
}

TEST(XThreadWorkerDeathTest, NullObjectIsFatal)
{
    // The statement runs in a child process, so its exit leaves the test program alive. Code 1
    // tells a deliberate exit from a crash by signal.
    EXPECT_EXIT(
        {
            XThreadWorker thread;
            thread.moveQObject_to_this(nullptr);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(XFunctionWorker, RunsTheFunctionUntilStopped)
{
    XFunctionWorker thread;
    std::atomic<int> calls{0};
    EXPECT_FALSE(thread.isWorking());
    thread.startThreadInitial();
    EXPECT_FALSE(thread.isWorking());
    EXPECT_FALSE(static_cast<bool>(thread.worker()));
    thread.setWorker([&calls]() {
        ++calls;
        QThread::usleep(200);
        return 0;
    });
    EXPECT_TRUE(thread.isWorking());
    ASSERT_TRUE(static_cast<bool>(thread.worker()));
    ASSERT_TRUE(waitUntil([&calls] { return calls.load() >= 3; }));
    thread.stopThread();
    // Here stopThread takes no time limit, so waiting is a separate step. It must succeed before
    // calls goes out of scope, because the function holds a reference to it.
    ASSERT_TRUE(thread.waitFinished(30000));
    EXPECT_FALSE(thread.isWorking());
}

TEST(XFunctionWorker, EmptyFunctionSendsTheThreadBackToWaiting)
{
    XFunctionWorker thread;
    QSemaphore gate;
    std::atomic<int> entered{0};
    std::atomic<int> second{0};
    thread.startThreadInitial();
    thread.setWorker([&]() {
        ++entered;
        gate.acquire();
        return 0;
    });
    ASSERT_TRUE(waitUntil([&entered] { return entered.load() == 1; }));
    thread.setWorker(std::function<int()>());
    // False at once, although the old function is still held in its pass.
    EXPECT_FALSE(thread.isWorking());
    gate.release();
    thread.setWorker([&second]() {
        ++second;
        return 0;
    });
    ASSERT_TRUE(waitUntil([&second] { return second.load() >= 2; }));
    // The gate got one permit only, so a second call of the first function would have raised this
    // to 2 and then blocked.
    EXPECT_EQ(entered.load(), 1);
    thread.stopThread();
    ASSERT_TRUE(thread.waitFinished(30000));
}

// a QThread destroyed while running would abort the program
TEST(XFunctionWorker, DestructorStopsARunningThread)
{
    // Outlives the block because the thread keeps counting until its destructor has stopped it.
    std::atomic<int> calls{0};
    {
        XFunctionWorker thread;
        thread.setWorker([&calls]() {
            ++calls;
            return 0;
        });
        thread.startThreadInitial();
        ASSERT_TRUE(waitUntil([&calls] { return calls.load() >= 1; }));
    }
    EXPECT_GE(calls.load(), 1);
}

TEST(XFunctionWorker, DebugLinesMarkThePasses)
{
    LogCapture log;
    {
        XFunctionWorker thread;
        thread.setDebug(true);
        std::atomic<int> calls{0};
        thread.setWorker([&calls]() {
            ++calls;
            return 0;
        });
        thread.startThreadInitial();
        ASSERT_TRUE(waitUntil([&calls] { return calls.load() >= 1; }));
        thread.stopThread();
        ASSERT_TRUE(thread.waitFinished(30000));
    }
    // Taken after the thread object is gone, so the lines of its end are included.
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, "XFunctionWorker::run"), nullptr);
    EXPECT_NE(log.find(lines, "XFunctionWorker::run, after 'work'"), nullptr);
    EXPECT_NE(log.find(lines, "XFunctionWorker::~run"), nullptr);
}
