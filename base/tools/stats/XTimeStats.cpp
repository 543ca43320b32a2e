/*
 * Collects time records of all threads in one vector and reports them sorted, with their shares of
 * the total. Handles point straight into that vector, so it must never reallocate while they are
 * in use; its room is reserved up front and a full vector yields the dummy record. clear() and
 * setMaxSlots() raise the generation, which turns older handles to the dummy. Reports work on a
 * copy taken under the mutex, so sorting and logging do not hold up threads that start slots.
 */
#include <orv/XTimeStats.h>

#include "TimeStatsGeneration.h"

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XMutexLocker.h>
#include <orv/XThreadPool.h>

#include <algorithm>
#include <memory>

namespace orv {

XAtomic<bool> XTimeStats::atomicFlagEnabled(true);

XTimeStats::XTimeStats(unsigned int maximum) : m_count(0u), m_maximum(maximum)
{
    m_records.reserve(maximum);
}

XTimeStats::~XTimeStats() = default;

XTimeStats* XTimeStats::getInstance()
{
    static XTimeStats instance(DEFAULT_MAX_SLOTS);
    return &instance;
}

// Lives outside m_records, so it outlasts each clear. All callers that get no record of their own
// share it.
XTimeSlot_Impl* XTimeStats::dummySlot()
{
    static XTimeSlot_Impl dummy;
    return &dummy;
}

XTimeSlot XTimeStats::start_slot(const QString& message)
{
    return getInstance()->startSlot(message);
}

XTimeSlot XTimeStats::startSlot(const QString& message)
{
    return XTimeSlot(startSlotImpl(message));
}

XTimeSlot_Impl* XTimeStats::startSlotImpl(const QString& message)
{
    XTimeSlot_Impl* record = nullptr;
    // When switched off, no record is made and the call falls through to the dummy.
    if (atomicFlagEnabled.load()) {
        XMutexLocker lock(&m_mutex);
        const unsigned int maximum = m_maximum.load();
        // records must never move: the vector grows only inside its reserved room
        if (m_count.load() >= maximum || m_records.size() >= m_records.capacity()) {
            logWarning("XTimeStats::createSlotImpl - maximum Slots size_range is:$", maximum);
        } else {
            const unsigned int self = getCurrentThreadID();
            XTimeSlot_Impl created;
            // The main thread is stored as 0, the others with their own id.
            created.setThread(Logger::isMainThread(self) ? 0u : self);
            // The count before it is raised: the first record after a clear has number 0.
            created.setNumber(m_count.load());
            created.setMessage(message);
            m_records.push_back(std::move(created));
            ++m_count;
            record = &m_records.back();
        }
    }
    if (record == nullptr) {
        record = dummySlot();
        record->setMessage(QStringLiteral("DUMMY-LOOP"));
    }
    // Started last and outside the lock, so the time spent waiting and creating the record is not
    // measured.
    record->start();
    return record;
}

XTimeSlot XTimeStats::chain_slot(XTimeSlot& previous, const QString& message)
{
    // An empty message takes over the previous slot's end text or, if that is empty too, its begin
    // text.
    QString text = message;
    if (text.isEmpty())
        text = previous->messageEnd();
    if (text.isEmpty())
        text = previous->messageBegin();
    const XTimeSlot_Impl::SLOT::SLOT_TYPE type = previous->getSlotType();
    // Stopped before the next slot starts, so the two steps do not overlap. The type read above
    // carries over to the new slot.
    previous->stop();
    XTimeSlot next = getInstance()->startSlot(text);
    next->setSlotType(type);
    return next;
}

void XTimeStats::clear()
{
    XMutexLocker lock(&m_mutex);
    const unsigned int maximum = m_maximum.load();
    logInfo("XTimeStats::clear, maxCountSlots:$", maximum);
    // Raised before the records go, so that handles made earlier no longer match and get() gives
    // them the dummy.
    ++timeStatsGeneration();
    m_records.clear();
    // Emptying a vector keeps its room; more is needed only if the maximum has grown beyond it.
    if (m_records.capacity() < maximum)
        m_records.reserve(maximum);
    m_count.store(0);
}

void XTimeStats::setMaxSlots(unsigned int maximum)
{
    XMutexLocker lock(&m_mutex);
    logInfo("XTimeStats::setMaxSlots, maxSlots:$", maximum);
    m_maximum.store(maximum);
    ++timeStatsGeneration();
    // A fresh vector is swapped in because reserve() never shrinks: going from 1000 to 10 would
    // otherwise keep the room for 1000. All records made so far are dropped.
    std::vector<XTimeSlot_Impl> fresh;
    fresh.reserve(maximum);
    m_records.swap(fresh);
    m_count.store(0);
}

bool XTimeStats::hasTimeSlots() const
{
    XMutexLocker lock(&m_mutex);
    return !m_records.empty();
}

QString XTimeStats::toString() const
{
    return xprintF("$ timeSlots", m_count.load());
}

std::vector<XTimeSlot_Impl> XTimeStats::getSortedSlotsCopy(SORT::SORT_TYPE sort, bool ascending) const
{
    std::vector<XTimeSlot_Impl> copy;
    {
        XMutexLocker lock(&m_mutex);
        copy = m_records;
    }
    auto key = [sort](const XTimeSlot_Impl& slot) -> long long {
        switch (sort) {
        case SORT::THREAD:
            return static_cast<long long>(slot.thread());
        case SORT::DELTA_TIME:
            return static_cast<long long>(slot.delta());
        case SORT::TYPE_SLOT:
            return static_cast<int>(slot.getSlotType());
        case SORT::NUMBER:
        default:
            return static_cast<long long>(slot.number());
        }
    };
    // The keys are read once, so comparing needs no locks, and only indices are moved, not whole
    // records. Keys 30, 10, 20 in ascending order give the indices 1, 2, 0. Records with equal
    // keys may come out in any order.
    std::vector<long long> keys;
    keys.reserve(copy.size());
    std::vector<std::size_t> order(copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        keys.push_back(key(copy[i]));
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&keys, ascending](std::size_t a, std::size_t b) {
        return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
    });
    std::vector<XTimeSlot_Impl> sorted;
    sorted.reserve(copy.size());
    for (std::size_t i : order)
        sorted.push_back(copy[i]);
    return sorted;
}

// Adds up the time of all threads, so slots that ran at the same time can sum to more than the
// time that passed.
unsigned long long XTimeStats::getSumOfDeltas(const std::vector<XTimeSlot_Impl>& records)
{
    unsigned long long sum = 0;
    for (const XTimeSlot_Impl& slot : records)
        sum += slot.delta();
    return sum;
}

// total is only an output: its old value is overwritten.
QStringList XTimeStats::getSortedStringArray(quint64& total, SORT::SORT_TYPE sort) const
{
    const std::vector<XTimeSlot_Impl> sorted = getSortedSlotsCopy(sort, true);
    // the total from the same copy, so the shares add up
    total = getSumOfDeltas(sorted);
    QStringList lines;
    for (const XTimeSlot_Impl& slot : sorted)
        lines << slot.toString(total);
    return lines;
}

void XTimeStats::show(unsigned int indent, SORT::SORT_TYPE sort) const
{
    quint64 total = 0;
    const QStringList lines = getSortedStringArray(total, sort);
    logDebug(indent, "XTimeSlots:$, sorted by $", static_cast<unsigned long long>(lines.size()),
             sortTypeToString(sort));
    for (const QString& line : lines)
        logDebug(indent + 4, line);
    logDebug(indent, "XTimeSlots, deltas total:$", formatMicrosecond_as_Sec(total));
}

void XTimeStats::show(SORT::SORT_TYPE sort) const
{
    show(0, sort);
}

void XTimeStats::show_slots(unsigned int indent, SORT::SORT_TYPE sort)
{
    getInstance()->show(indent, sort);
}

void XTimeStats::show_slots(SORT::SORT_TYPE sort)
{
    getInstance()->show(0, sort);
}

QString XTimeStats::sortTypeToString(unsigned int sort)
{
    switch (sort) {
    case SORT::NUMBER:
        return QStringLiteral("NUMBER");
    case SORT::THREAD:
        return QStringLiteral("THREAD");
    case SORT::DELTA_TIME:
        return QStringLiteral("DELTA_TIME");
    case SORT::TYPE_SLOT:
        return QStringLiteral("TYPE_SLOT");
    default:
        return xprintF("SORT-UNKNOWN:$", sort);
    }
}

// Times three chained steps of about 50, 60 and 80 ms on a pool thread. The TESTING type set on
// the first passes to the others, and setMessageEnd() stops the last one. The closing log line
// does not wait for them.
void someStupidThreadTest()
{
    logTest("someStupidThreadTest");
    XThreadPool::start_function_global([]() {
        XTimeSlot slot = XTimeStats::start_slot(QStringLiteral("READ DB test"));
        slot->setType_TESTING();
        xSleep(50);
        XTimeSlot second = XTimeStats::chain_slot(slot, QStringLiteral("stupid test, second step"));
        xSleep(60);
        XTimeSlot third = XTimeStats::chain_slot(second, QStringLiteral("stupid test, third step"));
        xSleep(80);
        third->setMessageEnd(QStringLiteral("finish of all stupid tests"));
    });
    logTest("~someStupidThreadTest");
}

} // namespace orv
