/*
 * Checks on which thread, and when, the GUI listeners of an AtomicBits run once an application
 * object exists. The fixture builds a kernel for each test and destroys it afterwards. A change
 * made on the test's own thread, which is the GUI thread, runs them inside the call; a change from
 * a worker only queues them until the test lets the event loop run.
 */
#include <orv/AtomicBits.h>
#include <orv/KernelTerminal.h>
#include <orv/ThreadTools.h>

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>
#include <thread>

extern char** environ;

using orvtest::processUntil;
using namespace orv;

namespace {

// A console kernel as the application object; kernel events reach the GUI thread.
class QueuedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static char name[] = "test_base_atomic";
        static char* args[] = {name, nullptr};
        argc = 1;
        app = std::make_unique<KernelTerminal>(argc, args, environ, false);
    }
    void TearDown() override { app.reset(); }


    // Qt asks for argc and argv that stay valid as long as the application object. So this is a
    // member, declared before app to be destroyed after it, and the arrays in SetUp are static.
    int argc = 1;
    std::unique_ptr<KernelTerminal> app;
};

} // namespace

TEST_F(QueuedTest, GuiListenersRunOnTheMainThreadLater)
{
    AtomicBits bits;
    bits.setEmitChanges(true);
    QThread* changeThread = nullptr;
    QThread* guiThread = nullptr;
    int guiCalls = 0;
    unsigned int guiSawValue = 0;
    bits.listenerChanges.add(
        [&](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) { changeThread = QThread::currentThread(); });
    bits.listenerGui.add([&](AtomicBits& b) {
        guiThread = QThread::currentThread();
        guiSawValue = b.flags();
        ++guiCalls;
    });

    // No events are processed on this thread before processUntil, so a listener that ran too early
    // would show in guiCalls right after the join.
    std::thread worker([&]() { bits.setFlag(0x10); });
    worker.join();
    EXPECT_NE(changeThread, QCoreApplication::instance()->thread()); // inline in the worker
    EXPECT_EQ(guiCalls, 0);                                          // queued, not yet run

    ASSERT_TRUE(processUntil([&]() { return guiCalls == 1; }));
    EXPECT_EQ(guiThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(guiSawValue, 0x10u);
}

TEST_F(QueuedTest, ChangeInTheGuiThreadRunsGuiListenersInline)
{
    AtomicBits bits;
    bits.setEmitChanges(true);
    int guiCalls = 0;
    bits.listenerGui.add([&](AtomicBits&) { ++guiCalls; });
    EXPECT_TRUE(qt::is_Gui_Thread());
    bits.setFlag(1);
    EXPECT_EQ(guiCalls, 1);
}

// The word is destroyed before the event loop gets a turn, so the queued calls come up after their
// target is gone. guiCalls lives outside the block to count one that still got through.
TEST_F(QueuedTest, DispatchOfADestroyedWordIsDropped)
{
    int guiCalls = 0;
    {
        AtomicBits bits;
        bits.setEmitChanges(true);
        bits.listenerGui.add([&](AtomicBits&) { ++guiCalls; });
        std::thread worker([&]() {
            for (int i = 0; i < 10; ++i)
                bits.toggleFlag(1);
        });
        worker.join();
    }
    // the queued calls find the word gone and do nothing
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(guiCalls, 0);
}

TEST_F(QueuedTest, OneDispatchPerNotifyingChangeInOrder)
{
    AtomicBits bits;
    bits.setEmitChanges(true);
    std::vector<unsigned int> seen;
    bits.listenerGui.add([&](AtomicBits& b) { seen.push_back(b.flags()); });
    std::thread worker([&]() {
        bits.setFlag(1);
        bits.setFlag(2);
        bits.setLowPart(0); // info only: no dispatch
        bits.setFlag(4);
    });
    worker.join();
    ASSERT_TRUE(processUntil([&]() { return seen.size() >= 3; }));
    // One more round of the loop, so that a surplus fourth call would be counted. The values in
    // seen are left unchecked: a listener reads the word when it runs, and by then the worker has
    // finished.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 3u);
}
