/*
 * Exercises the thread classes along two routes: tasks queued on a pool, which report start and
 * finish through listeners, and threads that are started, stopped and joined by hand. Tests that
 * expect delivery on the main thread use a fixture owning the application object, and must pump
 * its event loop before queued calls can arrive. Tests outside the fixture have no application
 * object, so listeners and posted functions run inline on the calling thread. Workers capture test
 * locals by reference, so the tests wait for the pool or join the thread before those locals go
 * out of scope.
 */
#include <orv/AbstractThread.h>
#include <orv/BaseThreadState.h>
#include <orv/KernelTerminal.h>
#include <orv/ThreadTools.h>
#include <orv/XLightweightThread.h>
#include <orv/XThread.h>
#include <orv/XThreadPool.h>

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// POSIX requires no header to declare this variable, so it is declared here; the fixture passes it
// on as the process environment.
extern char** environ;

using orvtest::processUntil;
using namespace orv;

namespace {

// Gives each test its own application object, so the thread running the test counts as the main
// thread and posted calls have an event loop to land in.
class ThreadApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's application object needs argc and argv to stay valid for its whole life. Locals
        // would dangle once SetUp returns, hence the static arrays here and argc as a member.
        static char name[] = "test_base_thread";
        static char* args[] = {name, nullptr};
        argc = 1;
        app = std::make_unique<KernelTerminal>(argc, args, environ, false);
    }
    void TearDown() override
    {
        // The wait comes before the reset: a worker still running could otherwise post to an
        // application object that is being destroyed.
        XThreadPool::wait_for_all(-1);
        app.reset();
    }


    // Needs app to be set, so it can be called only between SetUp and TearDown.
    bool onMainThread() const { return QThread::currentThread() == app->thread(); }

    int argc = 1;
    std::unique_ptr<KernelTerminal> app;
};

// A task whose work is a function.
class Task : public XLightweightThread
{
public:
    // May stay empty: the task then does no work but still passes through its started and finished
    // states.
    std::function<void()> work;

protected:
    void runCustom() override
    {
        // Calling an empty std::function would throw std::bad_function_call inside the worker.
        if (work)
            work();
    }
};

} // namespace

TEST_F(ThreadApp, TaskListenersRunOnTheMainThreadStartedBeforeFinished)
{
    Task task;
    // Neither vector is locked, because the listeners fill them on the main thread, the same one
    // that reads them.
    std::vector<std::string> events;
    std::vector<bool> onMain;
    task.listenerStarted.add([&]() {
        events.push_back("started");
        onMain.push_back(onMainThread());
    });
    task.listenerFinished.add([&]() {
        events.push_back("finished");
        onMain.push_back(onMainThread());
    });
    // prepareListener connects the relay to the state bits and enableListener switches it on. Both
    // are needed before the start, or the first change goes unreported.
    task.prepareListener(true);
    task.enableListener(true);
    XThreadPool::start_global(&task, false);
    // Waiting for the worker alone would not do: its reports are queued and arrive only while this
    // thread processes events.
    ASSERT_TRUE(processUntil([&]() { return events.size() >= 2; }));
    XThreadPool::wait_for_all(-1);
    // Drains what is still queued, so that a surplus call would show up as a third event.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    EXPECT_EQ(task.toString(), "{INITIALIZED | FINISHED}");

    // reuse and run again: the same listeners once more
    task.reuse();
    // reuse drops FINISHED but leaves the listeners connected and enabled, so the second run needs
    // no new setup.
    EXPECT_EQ(task.toString(), "{INITIALIZED}");
    XThreadPool::start_global(&task, false);
    ASSERT_TRUE(processUntil([&]() { return events.size() >= 4; }));
    // the finished listener may run while the worker still reports the state change: the task
    // on this stack stays until the worker has left it
    XThreadPool::wait_for_all(-1);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "finished", "started", "finished"}));
}

// With the relay connected but never enabled, the work runs and the task finishes, yet no listener
// is called.
TEST_F(ThreadApp, TaskWithoutListenerSwitchCallsNobody)
{
    Task task;
    std::atomic<bool> ran{false};
    task.work = [&]() { ran = true; };
    int calls = 0;
    task.listenerStarted.add([&]() { ++calls; });
    task.listenerFinished.add([&]() { ++calls; });
    task.prepareListener(true);
    XThreadPool::start_global(&task, false);
    XThreadPool::wait_for_all(-1);
    // Gives posted calls their chance to run, so a count of 0 means that none was made, not that
    // one is still waiting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(calls, 0);
}

// The inner block destroys the task after its worker has finished but before this thread handles
// events. Calls still queued at that point must die with the task, as they would otherwise reach a
// destroyed object.
TEST_F(ThreadApp, QueuedListenerCallsOfADeletedTaskAreDropped)
{
    int calls = 0;
    {
        Task task;
        task.listenerFinished.add([&]() { ++calls; });
        task.listenerStarted.add([&]() { ++calls; });
        task.prepareListener(true);
        task.enableListener(true);
        XThreadPool::start_global(&task, false);
        XThreadPool::wait_for_all(-1);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(XLightweightThread, PrepareListenerReplacesChangeListeners)
{
    Task task;
    int earlier = 0;
    // This listener must be gone after prepareListener, which replaces the list instead of
    // appending to it: the size is 1, not 2, and earlier stays 0.
    task.bits().listenerChanges.add([&](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) { ++earlier; });
    task.prepareListener(true);
    EXPECT_EQ(task.bits().listenerChanges.size(), 1u);
    task.enableListener(true);

    // without an application object the relay calls the listeners inline
    std::vector<std::string> events;
    task.listenerStarted.add([&]() { events.push_back("started"); });
    task.listenerFinished.add([&]() { events.push_back("finished"); });
    // Three state changes by hand stand for one run, but only two events may result, so one of the
    // changes has to pass silently.
    task.setRunning(true);
    task.setRunning(false);
    task.setFinished(true);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "finished"}));

    task.prepareListener(false);
    EXPECT_EQ(task.bits().listenerChanges.size(), 0u);
    task.prepareListener(false); // nothing left to remove
    EXPECT_EQ(task.bits().listenerChanges.size(), 0u);
}

// Order is checked for each posting thread separately. Calls of different threads may interleave
// freely, which is why each thread has its own vector.
TEST_F(ThreadApp, EightPoolThreadsPostInOrderToTheMainThread)
{
    const int threads = 8;
    const int calls = 1000;
    std::vector<std::vector<int>> seen(threads);
    // Plain ints are enough: the posted functions change them on the main thread, which also
    // evaluates the wait condition.
    int wrongThread = 0;
    int total = 0;
    XThreadPool pool;
    // One pool thread for each loop, so all eight can post at the same time.
    pool.setMaxThreadCount(threads);
    for (int t = 0; t < threads; ++t) {
        pool.start([&, t]() {
            for (int i = 0; i < calls; ++i) {
                // t and i are captured by value, because the loop has moved on or ended by the
                // time the main thread runs the function.
                qt::run_in_Gui_Thread(
                    [&, t, i]() {
                        if (!onMainThread())
                            ++wrongThread;
                        seen[t].push_back(i);
                        ++total;
                    },
                    0);
            }
        });
    }
    ASSERT_TRUE(processUntil([&]() { return total == threads * calls; })) << total;
    // The total reaches 8 * 1000 = 8000 while a worker may still be returning from its last post,
    // so the pool is waited for as well.
    pool.waitForDone();
    EXPECT_EQ(wrongThread, 0);
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(calls)) << t;
        for (int i = 0; i < calls; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

// A delay of 0 on the main thread runs the function before the call returns, while 20 defers it to
// the event loop even on the same thread. An empty function throws at the caller.
TEST_F(ThreadApp, RunInGuiOnTheGuiThread)
{
    bool ran = false;
    qt::run_in_Gui_Thread([&]() { ran = true; }, 0);
    EXPECT_TRUE(ran);

    bool delayed = false;
    qt::run_in_Gui_Thread([&]() { delayed = true; }, 20);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(processUntil([&]() { return delayed; }));

    EXPECT_THROW(qt::run_in_Gui_Thread(std::function<void()>(), 0), std::bad_function_call);
}

// Without an application object both the test thread and the worker count as the GUI thread, so a
// posted function runs where it was posted.
TEST(RunInGui, WithoutApplicationObjectRunsInline)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(qt::is_Gui_Thread());
    std::thread::id ranOn;
    bool returned = false;
    std::thread::id workerId;
    std::thread worker([&]() {
        workerId = std::this_thread::get_id();
        EXPECT_TRUE(qt::is_Gui_Thread());
        qt::run_in_Gui_Thread([&]() { ranOn = std::this_thread::get_id(); }, 0);
        // Evaluated right after the call, so it is true only if the function had already run by
        // then. Plain variables suffice because join orders the accesses.
        returned = ranOn == std::this_thread::get_id();
    });
    worker.join();
    EXPECT_EQ(ranOn, workerId);
    EXPECT_TRUE(returned);
}

namespace {

// Loops while RUNNING and counts its runs.
class LoopThread : public XThread
{
public:
    std::atomic<int> runs{0};
    // Snapshot of FINISHED at the top of run, showing whether the flag of the previous run was
    // still set.
    std::atomic<bool> sawFinishedDuringRun{false};
    // Handshake for the tests, which spin on it until the loop is really entered.
    std::atomic<bool> inRun{false};

protected:
    void run() override
    {
        ++runs;
        sawFinishedDuringRun = isFinished();
        // Set after the counter and the snapshot, so a test that sees it true can read both.
        inRun = true;
        while (isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inRun = false;
    }
};

} // namespace

// join waits only when RUNNING is clear, so stop has to come first; stopJoin does both in one
// call. A join on a running thread leaves JOINED unset.
TEST(XThread, StartStopJoin)
{
    LoopThread thread;
    EXPECT_EQ(thread.AbstractThread::toString(), "{INITIALIZED}");
    thread.join(); // never started: nothing
    thread.start();
    while (!thread.inRun.load())
        std::this_thread::yield();
    EXPECT_TRUE(thread.isRunning());
    EXPECT_NE(thread.threadID(), 0u);
    EXPECT_EQ(thread.toString(), QString("XTHREAD [%1]").arg(thread.threadID()));

    thread.start(); // running: starts nothing
    thread.join();  // RUNNING set: returns at once
    EXPECT_FALSE(thread.isJoined());

    thread.stop();
    thread.join();
    EXPECT_TRUE(thread.isJoined());
    // Still one run, since the start on the running thread was ignored.
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.AbstractThread::toString(), "{INITIALIZED | FINISHED | JOINED}");

    // a new run keeps FINISHED from the previous one and clears JOINED
    thread.start();
    while (!thread.inRun.load())
        std::this_thread::yield();
    EXPECT_TRUE(thread.sawFinishedDuringRun.load());
    EXPECT_FALSE(thread.isJoined());
    thread.stopJoin();
    EXPECT_EQ(thread.runs.load(), 2);
    EXPECT_TRUE(thread.isJoined());
}

TEST(XThread, FinishedButNotJoinedBlocksStart)
{
    LoopThread thread;
    thread.start();
    while (!thread.inRun.load())
        std::this_thread::yield();
    thread.stop();
    // inRun falls shortly before FINISHED is set. Waiting for both makes sure that the next start
    // meets the finished but unjoined state.
    while (thread.inRun.load() || !thread.isFinished())
        std::this_thread::yield();
    thread.start(); // finished, not joined: nothing
    thread.stopJoin();
    EXPECT_EQ(thread.runs.load(), 1);
}

// There is no wait for inRun here: stop may come before the new thread has reached run, and the
// join must still return. Twenty rounds vary the timing.
TEST(XThread, StopJoinRightAfterStartDoesNotHang)
{
    for (int i = 0; i < 20; ++i) {
        LoopThread thread;
        thread.start();
        thread.stopJoin();
        EXPECT_TRUE(thread.isJoined());
        EXPECT_FALSE(thread.isRunning());
    }
}

TEST(AbstractThread, StateTexts)
{
    // Bit 1 is INITIALIZED and bit 2 is RUNNING; 4 and 8 cover FINISHED and JOINED. So 13 = 1 + 4
    // + 8 lacks only RUNNING, and the unnamed bit 0x10 adds no text.
    const std::vector<std::pair<unsigned int, const char*>> cases = {
        {0, "{}"},
        {1, "{INITIALIZED}"},
        {3, "{INITIALIZED | RUNNING}"},
        {13, "{INITIALIZED | FINISHED | JOINED}"},
        {15, "{INITIALIZED | RUNNING | FINISHED | JOINED}"},
        {0x10, "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbstractThread::stateToString(c.first), c.second) << c.first;
}

TEST(BaseThreadState, Texts)
{
    BaseThreadState state;
    EXPECT_EQ(state.toString(), "");
    state.set_initialized(true);
    state.set_running(true);
    EXPECT_EQ(state.toString(), "INITIALIZED | RUNNING");
    state.set_running(false);
    // ERROR and CANCELLED are set before FINISHED but printed after it: the text has a fixed order
    // that does not depend on the calls.
    state.set_error(true);
    state.set_cancelled(true);
    state.set_finished(true);
    EXPECT_EQ(state.toString(), "INITIALIZED | FINISHED | ERROR | CANCELLED");
    EXPECT_TRUE(state.is_cancelled());
    state.reset_flags();
    EXPECT_EQ(state.bits().flags(), 0u);
}

// A sleep that ignored its flag would hold the test for the full time, so getting to the end is
// the actual check.
TEST(BreakableSleep, FlagEndsTheSleep)
{
    XAtomic<bool> stop(true);
    xSleep_breakable(600000, stop); // already set: returns at once

    XAtomic<bool> later(false);
    // The flag may rise before or during the sleep, and either case must end it.
    std::thread setter([&]() { later = true; });
    xSleep_breakable(600000, 1, later);
    setter.join();
    EXPECT_TRUE(later.load());

    BaseThread thread; // RUNNING clear: no sleep
    thread.sleep_breakable(600000);
    LoopThread idle;
    idle.break_sleep(600000);
}

TEST(ThreadPool, FunctionsRunOnPools)
{
    std::atomic<int> sum{0};
    XThreadPool pool;
    // i is copied because a function may run after the loop has moved on. The sum is 1 + 2 + ... +
    // 10 = 55.
    for (int i = 1; i <= 10; ++i)
        pool.start([&sum, i]() { sum += i; });
    pool.waitForDone();
    EXPECT_EQ(sum.load(), 55);

    std::atomic<bool> global{false};
    XThreadPool::start_function_global([&]() { global = true; });
    // Waiting on the local pool does not cover functions given to the global one, which needs its
    // own wait.
    XThreadPool::wait_for_all(-1);
    EXPECT_TRUE(global.load());
}
