#include <orv/Disposer.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using orv::Disposer;

namespace {

// What the freed values saw: their numbers in the order freed and the threads that freed them.
struct FreeLog
{
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::shared_future<void> gate; // a value freed waits for it when set
};

// Tells the log when it is freed; a moved-from one tells nothing.
struct Tracked
{
    Tracked(std::shared_ptr<FreeLog> l, int n) : log(std::move(l)), id(n) {}
    Tracked(Tracked&& other) noexcept : log(std::move(other.log)), id(other.id) {}
    Tracked& operator=(Tracked&&) = delete;
    ~Tracked()
    {
        if (!log)
            return;
        if (log->gate.valid())
            log->gate.wait();
        std::lock_guard<std::mutex> hold(log->lock);
        log->order.push_back(id);
        log->threads.push_back(std::this_thread::get_id());
    }
    std::shared_ptr<FreeLog> log;
    int id;
};

TEST(Disposer, ValuesAreFreedOffTheGiversThreadInTheOrderGiven)
{
    auto log = std::make_shared<FreeLog>();
    Disposer disposer;
    for (int k = 0; k < 5; ++k)
        disposer.dispose(Tracked(log, k));
    QStringList names;
    for (int k = 0; k < 10000; ++k)
        names << QString::number(k);
    disposer.dispose(std::move(names), true);
    EXPECT_TRUE(names.isEmpty());
    disposer.drain();
    EXPECT_EQ(disposer.waiting(), 0u);
    std::lock_guard<std::mutex> hold(log->lock);
    EXPECT_EQ(log->order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(log->threads.size(), 5u);
    for (const auto& t : log->threads) {
        EXPECT_NE(t, std::this_thread::get_id());
        EXPECT_EQ(t, log->threads.front());
    }
}

TEST(Disposer, AGiverNeverWaitsForAFreeAndTheEndFreesWhatIsLeft)
{
    auto log = std::make_shared<FreeLog>();
    std::promise<void> open;
    log->gate = open.get_future().share();
    {
        Disposer disposer;
        // the first free is held at the gate: the others wait behind it, the giver does not
        for (int k = 0; k < 3; ++k)
            disposer.dispose(Tracked(log, k));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(disposer.waiting(), 3u);
        {
            std::lock_guard<std::mutex> hold(log->lock);
            EXPECT_TRUE(log->order.empty());
        }
        open.set_value();
    }
    std::lock_guard<std::mutex> hold(log->lock);
    EXPECT_EQ(log->order, (std::vector<int>{0, 1, 2}));
}

TEST(Disposer, AnEndWithNothingGivenStartsNoThread)
{
    Disposer disposer;
    EXPECT_EQ(disposer.waiting(), 0u);
    disposer.drain();
}

} // namespace
