/*
 * Checks a time recorder that hands out slots, has them stopped directly or through a handle, and
 * returns sorted copies, sums and text lines. Each recorder has a maximum number of slots; past
 * it, or while recording is switched off, callers get one shared dummy. A handle kept across a
 * clear also leads to that dummy. Tests of the static functions work on the process-wide instance
 * and its enable flag, so they have to leave the flag set, while the others build a recorder of
 * their own.
 */
#include <orv/TimeTools.h>
#include <orv/XTimeStats.h>

#include <gtest/gtest.h>

#include <QStringList>

using orv::XTimeSlot;
using orv::XTimeSlot_Impl;
using orv::XTimeStats;
using Slot = XTimeSlot_Impl::SLOT;
using Sort = XTimeStats::SORT;

namespace {

// three stopped slots whose durations grow strictly with their number:
// started last to first, stopped first to last with a pause between stops
void makeThreeNested(XTimeStats& stats)
{
    // Numbers follow the start order, so c gets 0, b 1 and a 2, while c is stopped last and lasts
    // longest. Number and duration therefore sort in opposite directions, which exposes a mixed-up
    // key.
    XTimeSlot_Impl* c = stats.startSlotImpl(QStringLiteral("c"));
    XTimeSlot_Impl* b = stats.startSlotImpl(QStringLiteral("b"));
    XTimeSlot_Impl* a = stats.startSlotImpl(QStringLiteral("a"));
    a->setType_READ();
    b->setType_WRITE();
    c->setType_STANDARD();
    a->stop();
    // Each pause makes the next slot outlast the previous one by at least 3 ms, so the durations
    // cannot tie.
    orv::xSleep(3);
    b->stop();
    orv::xSleep(3);
    c->stop();
}

// The begin messages differ from slot to slot, so the list of them shows the order of the records.
QStringList beginMessages(const std::vector<XTimeSlot_Impl>& records)
{
    QStringList out;
    for (const XTimeSlot_Impl& r : records)
        out << r.messageBegin();
    return out;
}

} // namespace

TEST(TimeStats, SortedCopiesByEveryKey)
{
    XTimeStats stats(16);
    makeThreeNested(stats);
    struct Case
    {
        Sort::SORT_TYPE sort;
        bool ascending;
        QStringList order;
    };
    // Slot types sort by their numeric value: STANDARD is 0, READ 1 and WRITE 2, which puts c
    // before a before b.
    const Case cases[] = {
        {Sort::NUMBER, true, {"c", "b", "a"}},     {Sort::NUMBER, false, {"a", "b", "c"}},
        {Sort::DELTA_TIME, true, {"a", "b", "c"}}, {Sort::DELTA_TIME, false, {"c", "b", "a"}},
        {Sort::TYPE_SLOT, true, {"c", "a", "b"}},  {Sort::TYPE_SLOT, false, {"b", "a", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beginMessages(stats.getSortedSlotsCopy(c.sort, c.ascending)), c.order)
            << XTimeStats::sortTypeToString(c.sort).toStdString() << " " << c.ascending;
}

TEST(TimeStats, TotalIsTheSumOfDeltasAndSharesUseIt)
{
    XTimeStats stats(16);
    makeThreeNested(stats);
    const std::vector<XTimeSlot_Impl> copy = stats.getSortedSlotsCopy(Sort::NUMBER, true);
    // Summed by hand from the copies, as an independent check on both the static sum and the total
    // returned with the text lines.
    unsigned long long expected = 0;
    for (const XTimeSlot_Impl& r : copy) {
        EXPECT_TRUE(r.isValid());
        EXPECT_GT(r.delta(), 0u);
        expected += r.delta();
    }
    EXPECT_EQ(XTimeStats::getSumOfDeltas(copy), expected);

    // Filled in by the call below, which takes it by reference.
    quint64 total = 0;
    const QStringList lines = stats.getSortedStringArray(total, Sort::DELTA_TIME);
    EXPECT_EQ(total, expected);
    ASSERT_EQ(lines.size(), 3);
    // the shortest first: number, thread, type
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("002, "))) << lines[0].toStdString();
    // Sections count from 0, so this is the third field, with the type name padded to eight
    // characters.
    EXPECT_EQ(lines[0].section(QStringLiteral(", "), 2, 2), QStringLiteral("____READ"));
    // c has the longest duration and so comes last; the tilde fills the place of an end message
    // that was never set.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" %, c, ~"))) << lines[2].toStdString();
    // That text replaces the percentage when the total is 0, which must not happen once a real sum
    // is known.
    EXPECT_FALSE(lines[2].contains(QStringLiteral("??,000")));
    EXPECT_EQ(stats.toString(), QStringLiteral("3 timeSlots"));
}

TEST(TimeStats, RecordTextForms)
{
    XTimeSlot_Impl fresh;
    // The argument is the total used for the percentage. A record that was never started shows an
    // asterisk for the begin message and a tilde for the end message.
    EXPECT_EQ(fresh.toString(0),
              QStringLiteral("000, 000000, STANDARD, SLOT-NOT-VALID") + QString(32, ' ') + QStringLiteral(", *, ~"));
    EXPECT_EQ(fresh.delta(), 0u);

    XTimeSlot_Impl running;
    running.setMessage(QStringLiteral("go"));
    running.start();
    EXPECT_TRUE(running.isStartedButNotStopped());
    EXPECT_TRUE(running.toString(0).endsWith(QStringLiteral("RUNNING") + QString(22, ' ') + QStringLiteral(", go, ~")));

    // There is no call to stop here: setting the end message also stops the slot, which makes it
    // valid.
    running.setMessageEnd(QStringLiteral("done"));
    EXPECT_TRUE(running.isValid());
    EXPECT_TRUE(running.toString(0).endsWith(QStringLiteral("??,000 %, go, done")))
        << running.toString(0).toStdString();
}

TEST(TimeStats, SlotAndSortTypeNames)
{
    // The index in both tables is the numeric slot type. The padded names are all eight characters
    // wide, the plain ones are not.
    const char* padded[] = {"STANDARD", "____READ", "___WRITE", "____CALC", "__CREATE", "___PARSE",
                            "_CONVERT", "_____GUI", "__OPENGL", "_TESTING", "___SLEEP"};
    const char* plain[] = {"STANDARD", "READ", "WRITE",  "CALC",    "CREATE", "PARSE",
                           "CONVERT",  "GUI",  "OPENGL", "TESTING", "SLEEP"};
    for (unsigned int i = 0; i < 11; ++i) {
        EXPECT_EQ(XTimeSlot_Impl::slotTypeToString(i), QString::fromLatin1(padded[i]));
        EXPECT_EQ(XTimeSlot_Impl::slot_type_to_string(i), QString::fromLatin1(plain[i]));
    }
    // 11 is the first value past the tables; the two functions word the unknown case differently,
    // and both include the number.
    EXPECT_EQ(XTimeSlot_Impl::slotTypeToString(11), QStringLiteral("UNKNOWN-SLOT:11"));
    EXPECT_EQ(XTimeSlot_Impl::slot_type_to_string(11), QStringLiteral("SLOT:11 ?"));
    EXPECT_EQ(XTimeStats::sortTypeToString(2), QStringLiteral("DELTA_TIME"));
    EXPECT_EQ(XTimeStats::sortTypeToString(4), QStringLiteral("SORT-UNKNOWN:4"));
}

TEST(TimeStats, LimitAndDisabledGiveTheDummy)
{
    // With room for two, the third request gets the dummy and the count stays at 2.
    XTimeStats stats(2);
    XTimeSlot one = stats.startSlot(QStringLiteral("one"));
    XTimeSlot two = stats.startSlot(QStringLiteral("two"));
    XTimeSlot three = stats.startSlot(QStringLiteral("three"));
    EXPECT_NE(one.get(), XTimeStats::dummySlot());
    EXPECT_NE(two.get(), one.get());
    EXPECT_EQ(three.get(), XTimeStats::dummySlot());
    EXPECT_EQ(three->messageBegin(), QStringLiteral("DUMMY-LOOP"));
    EXPECT_EQ(stats.count(), 2u);

    // The flag is static and affects other tests too, so it is set back before the checks.
    XTimeStats::atomicFlagEnabled = false;
    XTimeSlot off = XTimeStats::start_slot(QStringLiteral("x"));
    XTimeStats::atomicFlagEnabled = true;
    EXPECT_EQ(off.get(), XTimeStats::dummySlot());
    // Holds only if nothing was recorded in the shared instance earlier, since this test does not
    // clear it.
    EXPECT_FALSE(XTimeStats::getInstance()->hasTimeSlots());
}

TEST(TimeStats, ChainKeepsTypeAndTakesTheEndMessage)
{
    XTimeStats& stats = *XTimeStats::getInstance();
    // The shared instance may still hold slots of other tests, and the final count of 4 needs an
    // empty start.
    stats.clear();
    XTimeSlot first = XTimeStats::start_slot(QStringLiteral("begin"));
    first->setType_PARSE();
    first->setMessageEnd(QStringLiteral("end"));
    // With an empty text the new slot begins with the end message of the previous one and takes
    // over its type.
    XTimeSlot second = XTimeStats::chain_slot(first, QString());
    EXPECT_EQ(second->messageBegin(), QStringLiteral("end"));
    EXPECT_EQ(second->getSlotType(), Slot::PARSE);
    EXPECT_TRUE(second->isStartedButNotStopped());

    XTimeSlot third = XTimeStats::chain_slot(second, QString());
    // second was still running when it was passed on, so chaining stops the previous slot before
    // the next one goes on.
    EXPECT_FALSE(second->isStartedButNotStopped());
    EXPECT_EQ(third->messageBegin(), QStringLiteral("end")); // no end message: the begin message
    // A text given by the caller wins over the inherited one.
    XTimeSlot fourth = XTimeStats::chain_slot(third, QStringLiteral("own"));
    EXPECT_EQ(fourth->messageBegin(), QStringLiteral("own"));
    EXPECT_EQ(stats.count(), 4u);
}

TEST(TimeStats, HandleStopsItsRecordAndMovesAway)
{
    XTimeStats stats(4);
    XTimeSlot_Impl* record = nullptr;
    {
        XTimeSlot slot = stats.startSlot(QStringLiteral("scoped"));
        // The recorder owns the record, so this pointer stays usable after the handle is gone,
        // until the recorder is cleared.
        record = slot.get();
        // The duty to stop moves along with the record. The emptied source must not stop it, and
        // the new handle does so at the end of the block.
        XTimeSlot moved(std::move(slot));
        EXPECT_FALSE(slot.isReadyToUse());
        EXPECT_TRUE(record->isStartedButNotStopped());
    }
    EXPECT_TRUE(record->isValid());
}

TEST(TimeStats, HandlesFromBeforeAClearAreHarmless)
{
    XTimeStats stats(4);
    XTimeSlot old = stats.startSlot(QStringLiteral("old"));
    stats.clear();
    EXPECT_FALSE(stats.hasTimeSlots());
    // the stale handle works on the dummy, never on the destroyed record
    EXPECT_EQ(old.get(), XTimeStats::dummySlot());
    // Writes to the dummy, so the slot started next still has the default type STANDARD.
    old->setType_READ();
    XTimeSlot fresh = stats.startSlot(QStringLiteral("fresh"));
    EXPECT_EQ(fresh->getSlotType(), Slot::STANDARD);
    // clear also restarts the numbering at 0.
    EXPECT_EQ(fresh->number(), 0u);

    // Changing the limit discards the existing records, which turns fresh into a stale handle.
    // After that one slot fits and the next request gets the dummy.
    stats.setMaxSlots(1);
    EXPECT_EQ(fresh.get(), XTimeStats::dummySlot());
    XTimeSlot again = stats.startSlot(QStringLiteral("again"));
    EXPECT_NE(again.get(), XTimeStats::dummySlot());
    EXPECT_EQ(stats.startSlot(QStringLiteral("over")).get(), XTimeStats::dummySlot());
}

// A handle built without a record does not fall back to the dummy: using it ends the process with
// code 1, here in the child process of the death test.
TEST(TimeStats, HandleWithoutRecordIsFatal)
{
    EXPECT_EXIT(
        {
            XTimeSlot none;
            none->stop();
        },
        ::testing::ExitedWithCode(1), "");
}
