#ifndef ORV_XTIMESTATS_H
#define ORV_XTIMESTATS_H

#include <orv/XAtomic.h>
#include <orv/XTimeSlot.h>
#include <orv/XTimeSlot_Impl.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

namespace orv {

// The process-wide, bounded collection of time slots.
class ORV_BASE_EXPORT XTimeStats
{
public:
    struct SORT
    {
        enum SORT_TYPE : unsigned int { NUMBER = 0, THREAD = 1, DELTA_TIME = 2, TYPE_SLOT = 3 };
    };

    static constexpr unsigned int DEFAULT_MAX_SLOTS = 0x10000;

    explicit XTimeStats(unsigned int maximum = DEFAULT_MAX_SLOTS);
    XTimeStats(const XTimeStats&) = delete;
    XTimeStats& operator=(const XTimeStats&) = delete;
    ~XTimeStats();

    static XTimeStats* getInstance();
    static XTimeSlot start_slot(const QString& message);
    // stops previous and starts a slot of its type; an empty message takes the previous's texts
    static XTimeSlot chain_slot(XTimeSlot& previous, const QString& message);
    static void show_slots(unsigned int indent, SORT::SORT_TYPE sort);
    static void show_slots(SORT::SORT_TYPE sort);
    static unsigned long long getSumOfDeltas(const std::vector<XTimeSlot_Impl>& records);
    static QString sortTypeToString(unsigned int sort);
    // the shared record handed out when the collection refuses a slot
    static XTimeSlot_Impl* dummySlot();

    XTimeSlot startSlot(const QString& message);
    XTimeSlot_Impl* startSlotImpl(const QString& message);

    void clear();
    void setMaxSlots(unsigned int maximum);
    unsigned int maxSlots() const { return m_maximum.load(); }
    unsigned int count() const { return m_count.load(); }
    bool hasTimeSlots() const;
    QString toString() const;

    std::vector<XTimeSlot_Impl> getSortedSlotsCopy(SORT::SORT_TYPE sort, bool ascending) const;
    QStringList getSortedStringArray(quint64& total, SORT::SORT_TYPE sort) const;
    void show(unsigned int indent, SORT::SORT_TYPE sort) const;
    void show(SORT::SORT_TYPE sort) const;

    static XAtomic<bool> atomicFlagEnabled;

private:
    mutable QMutex m_mutex;
    XAtomic<unsigned int> m_count;
    std::vector<XTimeSlot_Impl> m_records;
    XAtomic<unsigned int> m_maximum;
};

// Self-test: a worker on Qt's global pool starts and chains three slots.
ORV_BASE_EXPORT void someStupidThreadTest();

} // namespace orv

#endif
