/*
 * Tests a notifying flag word: which operations reach its change listeners, GUI listeners and info
 * callback, what values they report, and how the word copies, moves, prints and splits into 16-bit
 * halves. Counted hooks a recorder onto all three kinds of notification, and the notification
 * table runs one operation per row on a fresh Counted. The later tests cover
 * TransactionAtomicBits, which keeps a word silent and reports once at the end, and
 * AtomicBitsWatcher, whose waits are ended by a flag change or by stop().
 */
#include <orv/AtomicBits.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// Counts the three kinds of notification of a word (no application object:
// GUI listeners run inline).
struct Counted
{
    AtomicBits bits;
    int changes = 0;
    int gui = 0;
    int infos = 0;
    // Old and new flags of each change notification, old first.
    std::vector<std::pair<unsigned int, unsigned int>> changeValues;
    // Names of the callbacks in the order they ran across all three kinds, which the separate
    // counters cannot show.
    std::vector<std::string> order;

    // The callbacks capture this, so a Counted must stay at its address. Its listeners may move to
    // another word, as in CopyAndMove, and still write to these counters, provided the Counted is
    // alive when they run.
    explicit Counted(unsigned int initial = 0, bool emitOn = false) : bits(initial)
    {
        bits.setEmitChanges(emitOn);
        bits.listenerChanges.add([this](const BitFlags<unsigned int>& o, const BitFlags<unsigned int>& n) {
            ++changes;
            changeValues.emplace_back(o.flags(), n.flags());
            order.push_back("change");
        });
        bits.listenerGui.add([this](AtomicBits&) {
            ++gui;
            order.push_back("gui");
        });
        bits.setInfoCallBack([this](unsigned int, unsigned int) {
            ++infos;
            order.push_back("info");
        });
    }
};

// One table row: op runs on a word of 0x11 whose emit switch is emitOn, and the three numbers are
// the calls expected.
struct NotifyCase
{
    const char* name;
    bool emitOn;
    std::function<void(AtomicBits&)> op;
    int changes;
    int gui;
    int infos;
};

} // namespace

// setFlag, delFlag, toggleFlag, resetFlags and the compound operators follow the emit switch. For
// set_flags, reset_flags, set_flag and toggle_flag the fire argument decides, and the change and
// GUI listeners run even with the switch off. setLowPart and setHighPart reach only the info
// callback, and plain assignment notifies nobody.
TEST(AtomicBits, WhichOperationsNotify)
{
    // setBitNumber is split between both rules: with fire and the switch off it gives 1, 1, 0,
    // without fire and with the switch on 0, 0, 1. Its listeners follow the argument, its info
    // callback the switch.
    const std::vector<NotifyCase> cases = {
        {"setFlag off", false, [](AtomicBits& b) { b.setFlag(1, true); }, 0, 0, 0},
        {"setFlag on", true, [](AtomicBits& b) { b.setFlag(1, true); }, 1, 1, 1},
        {"delFlag on", true, [](AtomicBits& b) { b.delFlag(0x10); }, 1, 1, 1},
        {"+= on", true, [](AtomicBits& b) { b += 2; }, 1, 1, 1},
        {"-= off", false, [](AtomicBits& b) { b -= 2; }, 0, 0, 0},
        {"toggleFlag on", true, [](AtomicBits& b) { b.toggleFlag(4); }, 1, 1, 1},
        {"resetFlags off", false, [](AtomicBits& b) { b.resetFlags(); }, 0, 0, 0},
        {"resetFlags on", true, [](AtomicBits& b) { b.resetFlags(); }, 1, 1, 1},
        {"setLowPart off", false, [](AtomicBits& b) { b.setLowPart(7); }, 0, 0, 0},
        {"setLowPart on", true, [](AtomicBits& b) { b.setLowPart(7); }, 0, 0, 1},
        {"setHighPart off", false, [](AtomicBits& b) { b.setHighPart(7); }, 0, 0, 0},
        {"setHighPart on", true, [](AtomicBits& b) { b.setHighPart(7); }, 0, 0, 1},
        {"set_flags fire, emit off", false, [](AtomicBits& b) { b.set_flags(9, true); }, 1, 1, 1},
        {"set_flags no fire", true, [](AtomicBits& b) { b.set_flags(9, false); }, 0, 0, 0},
        {"reset_flags fire", false, [](AtomicBits& b) { b.reset_flags(true); }, 1, 1, 0},
        {"reset_flags no fire", true, [](AtomicBits& b) { b.reset_flags(false); }, 0, 0, 0},
        {"set_flag fire", false, [](AtomicBits& b) { b.set_flag(2, true, true, false); }, 1, 1, 0},
        {"set_flag no fire", true, [](AtomicBits& b) { b.set_flag(2, true, false, false); }, 0, 0, 0},
        {"toggle_flag fire", false, [](AtomicBits& b) { b.toggle_flag(2, true); }, 1, 1, 0},
        {"setBitNumber fire, emit off", false, [](AtomicBits& b) { b.setBitNumber(3, true, true); }, 1, 1, 0},
        {"setBitNumber no fire, emit on", true, [](AtomicBits& b) { b.setBitNumber(3, true, false); }, 0, 0, 1},
        {"assign value", true, [](AtomicBits& b) { b = 0xFFu; }, 0, 0, 0},
    };
    for (const NotifyCase& c : cases) {
        // A fresh word per row keeps the counts from adding up. The start value 0x11 gives
        // delFlag(0x10) a bit to remove, and setFlag(1, true) is expected to notify although bit 0
        // is set already.
        Counted w(0x11, c.emitOn);
        c.op(w.bits);
        EXPECT_EQ(w.changes, c.changes) << c.name;
        EXPECT_EQ(w.gui, c.gui) << c.name;
        EXPECT_EQ(w.infos, c.infos) << c.name;
    }
}

// setFlag returns only after all three callbacks ran, so one list can hold their order. With a
// dispatch to another thread the "gui" entry would come later.
TEST(AtomicBits, InlineOrderIsChangeGuiInfo)
{
    Counted w(0, true);
    w.bits.setFlag(8);
    EXPECT_EQ(w.order, (std::vector<std::string>{"change", "gui", "info"}));
    ASSERT_EQ(w.changeValues.size(), 1u);
    EXPECT_EQ(w.changeValues[0], std::make_pair(0u, 8u));
}

// The two setters are not symmetric: setHighPart keeps the low half, setLowPart overwrites all 32
// bits. Code that needs both halves has to set the low one first, as the last two calls do.
TEST(AtomicBits, HighAndLowParts)
{
    AtomicBits bits((3u << 16) | 5u);
    bits.setHighPart(2); // replaces the high half
    EXPECT_EQ(bits.highPart(), 2);
    EXPECT_EQ(bits.lowPart(), 5);
    bits.setHighPart(0xFFFF);
    EXPECT_EQ(bits.flags(), 0xFFFF0005u);
    bits.setLowPart(7); // the whole word becomes 7
    EXPECT_EQ(bits.highPart(), 0);
    EXPECT_EQ(bits.lowPart(), 7);
    bits.setHighPart(3);
    EXPECT_EQ(bits.flags(), (3u << 16) | 7u);
}

// The last argument of set_flag holds back only the GUI notification when the word stays the same.
// Setting 0x4 on a word of 0x4 still calls the change listener, with 0x4 as old and new value;
// with the argument false the GUI listener runs too.
TEST(AtomicBits, SetFlagOnlyIfChanged)
{
    Counted unchanged(0x4);
    unchanged.bits.set_flag(0x4, true, true, true);
    EXPECT_EQ(unchanged.changes, 1);
    ASSERT_EQ(unchanged.changeValues.size(), 1u);
    EXPECT_EQ(unchanged.changeValues[0], std::make_pair(0x4u, 0x4u));
    EXPECT_EQ(unchanged.gui, 0);

    Counted changed(0x0);
    changed.bits.set_flag(0x4, true, true, true);
    EXPECT_EQ(changed.gui, 1);

    Counted always(0x4);
    always.bits.set_flag(0x4, true, true, false);
    EXPECT_EQ(always.gui, 1);
}

TEST(AtomicBits, BitNumbersAndToggles)
{
    AtomicBits bits;
    // Bit numbers wrap at 32, so 33 means bit 1 and the result is 2. Each call returns the word
    // after the change.
    EXPECT_EQ(bits.setBitNumber(33, true, false), 2u);
    EXPECT_EQ(bits.setBitNumber(31, true, false), 0x80000002u);
    EXPECT_EQ(bits.setBitNumber(1, false, false), 0x80000000u);

    // The mask is toggled as one group, not bit by bit. One set bit is enough to clear the group:
    // 0x1 with mask 0x3 becomes 0x0, where an xor would leave 0x2. With none set the group is
    // added, 0x8 becoming 0xB, and the result tells whether the group is now on.
    const std::vector<std::tuple<unsigned int, unsigned int, bool, unsigned int>> toggles = {
        // start, bits, result, after
        {0x1, 0x3, false, 0x0},
        {0x0, 0x3, true, 0x3},
        {0x3, 0x3, false, 0x0},
        {0x8, 0x3, true, 0xB},
    };
    for (const auto& t : toggles) {
        AtomicBits word(std::get<0>(t));
        EXPECT_EQ(word.toggleFlag(std::get<1>(t)), std::get<2>(t)) << std::get<0>(t);
        EXPECT_EQ(word.flags(), std::get<3>(t)) << std::get<0>(t);
    }
}

// operator== does not compare numbers: 0x5 == 0x6 holds because 0x5 & 0x6 is 0x4, while 0x5 and
// 0x2 share no bit. To compare the whole word, use flags() or the conversion to unsigned int.
TEST(AtomicBits, ReadingOperators)
{
    AtomicBits bits(0x5);
    EXPECT_TRUE(bits == 0x4);
    EXPECT_TRUE(bits == 0x6); // any of the bits
    EXPECT_FALSE(bits == 0x2);
    EXPECT_TRUE(bits != 0x2);
    EXPECT_FALSE(bits.isZeroFlags());
    EXPECT_EQ(static_cast<unsigned int>(bits), 5u);
    bits.resetFlags();
    EXPECT_TRUE(bits.isZeroFlags());
}

// The text starts with bit 0 on the left, the reverse of the usual notation: 5 reads 1010_0000,
// and 0x0100 shows its low byte first. The second argument adds the brackets and the decimal
// value.
TEST(AtomicBits, TextForms)
{
    EXPECT_EQ(bitsToString(static_cast<unsigned char>(5), true), "( 1010_0000 ) = 5");
    EXPECT_EQ(bitsToString(static_cast<unsigned char>(0x81), false), "1000_0001");
    EXPECT_EQ(bitsToString(static_cast<unsigned short>(0x0100), false), "0000_0000   1000_0000");
    EXPECT_EQ(bitsToString(0x80000001u, false), "1000_0000   0000_0000   0000_0000   0000_0001");
    AtomicBits bits((2u << 16) | 3u);
    EXPECT_EQ(bits.toString(), bitsToString((2u << 16) | 3u, true) + ", (low:3,high:2)");
}

// A copy takes the value alone, with the switch off and no change listeners. A move also takes the
// switch and the listeners, and leaves the source at 0 with its switch off.
TEST(AtomicBits, CopyAndMove)
{
    Counted source(0x21, true);
    AtomicBits copy(source.bits);
    EXPECT_EQ(copy.flags(), 0x21u);
    EXPECT_FALSE(copy.isEmitChanges());
    EXPECT_EQ(copy.listenerChanges.size(), 0u);

    AtomicBits moved(std::move(source.bits));
    EXPECT_EQ(moved.flags(), 0x21u);
    EXPECT_TRUE(moved.isEmitChanges());
    EXPECT_EQ(source.bits.flags(), 0u);
    EXPECT_FALSE(source.bits.isEmitChanges());
    EXPECT_FALSE(static_cast<bool>(moved.infoCallBack())); // the info callback stays behind
    // The word goes from 0x21 to 0x23. The moved listeners still hold the pointer to source, so
    // its counters record calls made by moved.
    moved.setFlag(2);
    EXPECT_EQ(source.changes, 1); // the listeners went along
    EXPECT_EQ(source.gui, 1);
    EXPECT_EQ(source.infos, 0);

    AtomicBits target(0x1);
    target.setEmitChanges(false);
    target = std::move(moved);
    EXPECT_EQ(target.flags(), 0x23u);
    EXPECT_TRUE(target.isEmitChanges());
    EXPECT_EQ(moved.flags(), 0u);
    // The count reaches 2 only if move assignment passed the listeners on once more, from moved to
    // target.
    target.setFlag(4);
    EXPECT_EQ(source.changes, 2);
}

// A transaction turns emitting off while it lives, so the listeners never hear of the changes
// inside it. At its end it restores the switch and calls the info callback once if the word
// differs from its first value.
TEST(TransactionAtomicBits, OneInfoAtTheEnd)
{
    Counted w(0x1, true);
    {
        TransactionAtomicBits t(w.bits);
        EXPECT_FALSE(w.bits.isEmitChanges());
        w.bits.setFlag(2);
        w.bits.setFlag(4);
    }
    EXPECT_TRUE(w.bits.isEmitChanges());
    EXPECT_EQ(w.infos, 1);
    EXPECT_EQ(w.changes, 0);
    EXPECT_EQ(w.gui, 0);

    std::vector<std::pair<unsigned int, unsigned int>> seen;
    w.bits.setInfoCallBack([&](unsigned int o, unsigned int n) { seen.emplace_back(o, n); });
    // The word is 0x7 here, from 0x1, 0x2 and 0x4. A variable declared in the condition lives
    // until the if statement ends, so the transaction closes at the brace and finds 0x7 again.
    if (TransactionAtomicBits t{w.bits}) {
        w.bits.setFlag(8);
        w.bits.delFlag(8); // back to the first value
    }
    EXPECT_TRUE(seen.empty());
    // set_flags replaces the whole word and does not fire by itself, yet the transaction reports
    // 0x7 to 0x40, since it compares values and does not count notifications.
    if (TransactionAtomicBits t{w.bits})
        w.bits.set_flags(0x40, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(0x7u, 0x40u));
}

// The transaction gives back the switch as it found it, so a word that was silent before gets no
// info, although it went from 0x1 to 0x3.
TEST(TransactionAtomicBits, NoInfoWhenEmitWasOff)
{
    Counted w(0x1, false);
    {
        TransactionAtomicBits t(w.bits);
        w.bits.setFlag(2);
    }
    EXPECT_EQ(w.infos, 0);
    EXPECT_FALSE(w.bits.isEmitChanges());
}

// One bit of the mask is enough: 0x6 contains the 0x4 already set. A wait for all bits would hang
// here, as no other thread sets 0x2.
TEST(AtomicBitsWatcher, WaitReturnsAtOnceWhenABitIsSet)
{
    AtomicBitsWatcher watcher(0x4);
    watcher.wait_until_bit_is_set(0x6);
    EXPECT_TRUE(watcher.is_flag(0x4));
    EXPECT_TRUE(watcher.is_running());
}

// Both thread orders pass: the waiter either finds the bit set or is woken by set_flag. The wait
// has no time limit, so a lost wake-up would show as a hang in join().
TEST(AtomicBitsWatcher, SetFlagWakesTheWaiter)
{
    AtomicBitsWatcher watcher;
    std::thread waiter([&]() { watcher.wait_until_bit_is_set(0x10); });
    watcher.set_flag(0x10, true);
    waiter.join();
    EXPECT_EQ(watcher.get_flags(), 0x10u);
}

// stop() may run before either thread has begun to wait, so a wait entered on a stopped watcher
// must return too. The flags are still 0 afterwards: a caller has to check is_running() or the
// flags to learn why its wait ended.
TEST(AtomicBitsWatcher, StopEndsEveryWait)
{
    AtomicBitsWatcher watcher;
    std::thread bitWaiter([&]() { watcher.wait_until_bit_is_set(0x10); });
    std::thread changeWaiter([&]() { watcher.wait_stateChange(); });
    watcher.stop();
    bitWaiter.join();
    changeWaiter.join();
    EXPECT_FALSE(watcher.is_running());
    EXPECT_EQ(watcher.get_flags(), 0u);

    watcher.reset();
    EXPECT_TRUE(watcher.is_running());
}

TEST(AtomicBitsWatcher, StateChangeEndsOnAChange)
{
    AtomicBitsWatcher watcher(0x1);
    std::atomic<bool> done{false};
    std::thread waiter([&]() {
        watcher.wait_stateChange();
        done = true;
    });
    // the waiter may start late: keep changing the word until it has seen a change
    while (!done.load()) {
        // Bit number 1 is the mask 0x2, so each pass writes the opposite of what it read and is a
        // real change. Bit 0 stays untouched for the last check.
        watcher.set_bit_number(1, !watcher.is_flag(0x2));
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_TRUE(watcher.is_running());
    EXPECT_TRUE(watcher.is_flag(0x1));
}
