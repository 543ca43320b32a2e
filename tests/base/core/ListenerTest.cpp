/*
 * Tests the callback list XEventListener: ids, firing order, replacement, switching off, moving,
 * and use from several threads. The central rule is that fire() walks the entries present when it
 * started, so a callback may add, remove or replace entries of its own list, and the effect shows
 * at the next fire. Recorder supplies a list of three numbered callbacks whose calls are compared
 * as a sequence.
 */
#include <orv/XEventListener.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace orv;

using VoidList = XEventListener<std::function<void()>>;

namespace {

// A list of three recording callbacks.
struct Recorder
{
    VoidList list;
    std::vector<int> calls;
    std::vector<unsigned int> ids;

    // The callbacks capture this, so a Recorder must stay at its address, though its list may be
    // moved out. i is captured by value, which gives each callback its own number.
    Recorder()
    {
        for (int i = 1; i <= 3; ++i)
            ids.push_back(list.add([this, i]() { calls.push_back(i); }));
    }
};

} // namespace

TEST(XEventListener, IdsAndFiringOrder)
{
    Recorder r;
    EXPECT_EQ(r.ids, (std::vector<unsigned int>{1, 2, 3}));
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 2, 3}));
}

TEST(XEventListener, RemoveAndSet)
{
    Recorder r;
    EXPECT_TRUE(r.list.remove(2));
    EXPECT_FALSE(r.list.remove(2));
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 3}));

    r.calls.clear();
    const unsigned int id = r.list.set([&r]() { r.calls.push_back(99); });
    EXPECT_EQ(id, 4u); // ids are never reused
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{99}));
    EXPECT_EQ(r.list.size(), 1u);

    r.calls.clear();
    // += appends beside the entry 99, while = drops both and leaves its own callback alone. Both
    // return the new id, so = does not yield the list as an assignment usually does.
    EXPECT_EQ(r.list += ([&r]() { r.calls.push_back(5); }), 5u);
    EXPECT_EQ(r.list = ([&r]() { r.calls.push_back(6); }), 6u);
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{6}));
}

// Disabling keeps the entries, and a fire while disabled is not made up for later: after enabling,
// one fire gives each number once.
TEST(XEventListener, DisabledListFiresNothing)
{
    Recorder r;
    r.list.enable(false);
    EXPECT_FALSE(r.list.isEnabled());
    r.list.fire();
    EXPECT_TRUE(r.calls.empty());
    r.list.enable(true);
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 2, 3}));
}

TEST(XEventListener, ArgumentsReachEveryCallback)
{
    XEventListener<std::function<void(int, const QString&)>> list;
    QStringList seen;
    list.add([&](int n, const QString& s) { seen << QString("a%1%2").arg(n).arg(s); });
    list.add([&](int n, const QString& s) { seen << QString("b%1%2").arg(n).arg(s); });
    list.fire(7, QString("x"));
    EXPECT_EQ(seen, QStringList({"a7x", "b7x"}));
}

// add() accepts an empty function, so the error appears only in fire(), far from the place of
// registration.
TEST(XEventListener, EmptyCallbackThrows)
{
    VoidList list;
    list.add(std::function<void()>());
    EXPECT_THROW(list.fire(), std::bad_function_call);
}

TEST(XEventListener, MoveTakesTheCallbacks)
{
    Recorder r;
    VoidList moved(std::move(r.list));
    moved.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 2, 3}));
    // The id counter moves along with the entries and goes on at 4, while the source starts again
    // at 1. An id handed out before the move belongs to the new list.
    EXPECT_EQ(moved.add([]() {}), 4u);

    // the source works on as a new list
    EXPECT_EQ(r.list.size(), 0u);
    r.calls.clear();
    r.list.fire();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.list.add([&r]() { r.calls.push_back(8); }), 1u);
    r.list.fire();
    EXPECT_EQ(r.calls, (std::vector<int>{8}));
}

namespace {

// A callback that removes itself and registers a successor while the list fires.
void fireSelfEditingList(std::vector<int>& calls)
{
    VoidList list;
    unsigned int selfId = 0;
    list.add([&]() { calls.push_back(1); });
    // add() returns the id only after the lambda is built, so selfId is captured by reference and
    // read when the callback runs.
    selfId = list.add([&]() {
        calls.push_back(2);
        list.remove(selfId);
        list.add([&]() { calls.push_back(3); });
    });
    list.add([&]() { calls.push_back(4); });

    list.fire(); // the running walk keeps its entries
    list.fire();
}

} // namespace

TEST(XEventListener, CallbackChangesItsOwnListOnTheMainThread)
{
    std::vector<int> calls;
    fireSelfEditingList(calls);
    // The first walk gives 1, 2, 4: the entry that removed itself still finishes, and its
    // successor waits. The second gives 1, 4, 3, as the successor was added at the end.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4, 1, 4, 3}));
}

TEST(XEventListener, CallbackChangesItsOwnListOnAWorker)
{
    std::vector<int> calls;
    std::thread worker([&]() { fireSelfEditingList(calls); });
    worker.join();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4, 1, 4, 3}));
}

// The first callback replaces the list while it is itself running. The second entry still fires in
// that walk, and the next fire gives only 9. The walk must keep the old entries alive until it
// ends, or the running lambda would be destroyed under itself.
TEST(XEventListener, CallbackReplacesTheListWhileItFires)
{
    VoidList list;
    std::vector<int> calls;
    list.add([&]() {
        calls.push_back(1);
        list.set([&]() { calls.push_back(9); });
    });
    list.add([&]() { calls.push_back(2); });
    list.fire();
    list.fire();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 9}));
}

// Each thread fires while its own entry is in the list, so 4 * 200 fires give at least 800 calls;
// entries of other threads can only add to that. The last id is exactly 800, one per add, and the
// list ends empty because each thread removes what it added.
TEST(XEventListener, ConcurrentRegistrationAndFiring)
{
    VoidList list;
    std::atomic<int> fired{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&]() {
            for (int i = 0; i < 200; ++i) {
                const unsigned int id = list.add([&]() { fired.fetch_add(1); });
                list.fire();
                list.remove(id);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.lastId(), 800u);
    EXPECT_GE(fired.load(), 800);
}
