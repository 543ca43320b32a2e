/*
 * Keeps one timed span as a copyable value, which XTimeStats stores in a vector and XTimeSlot
 * handles reach through a raw pointer. start() and stop() bracket the span, and delta() gives a
 * time only for a valid record. The thread id, the number and the two progress flags are atomics,
 * readable without the mutex, while the texts and the type are ordinary members.
 */
#ifndef ORV_XTIMESLOT_IMPL_H
#define ORV_XTIMESLOT_IMPL_H

#include <orv/XAtomic.h>
#include <orv/XStopwatch.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>

namespace orv {

// One measurement of the time statistics: messages, type, stopwatch, thread and number.
class ORV_BASE_EXPORT XTimeSlot_Impl
{
public:
    // The struct scopes the names, as in SLOT::READ, while the enum inside still converts to
    // unsigned int, as slotTypeToString() takes it.
    struct SLOT
    {
        enum SLOT_TYPE : unsigned int {
            STANDARD = 0,
            READ = 1,
            WRITE = 2,
            CALC = 3,
            CREATE = 4,
            PARSE = 5,
            CONVERT = 6,
            GUI = 7,
            OPENGL = 8,
            TESTING = 9,
            SLEEP = 10
        };
    };

    XTimeSlot_Impl();
    XTimeSlot_Impl(const XTimeSlot_Impl& other);
    // QMutex can be neither copied nor moved, so these members are written by hand. This move is
    // not noexcept, so a growing std::vector copies its records instead of moving them.
    XTimeSlot_Impl(XTimeSlot_Impl&& other);
    XTimeSlot_Impl& operator=(const XTimeSlot_Impl& other);
    XTimeSlot_Impl& operator=(XTimeSlot_Impl&& other);
    ~XTimeSlot_Impl();

    void start();
    void stop();
    bool isStartedButNotStopped() const;
    bool isValid() const;
    // elapsed microseconds of a valid slot, else 0
    unsigned long long delta() const;

    void setMessage(const QString& text);
    void setMessageEnd(const QString& text);
    QString messageBegin() const;
    QString messageEnd() const;

    SLOT::SLOT_TYPE getSlotType() const;
    XTimeSlot_Impl* setSlotType(SLOT::SLOT_TYPE type);
    // These shortcuts pass on the pointer from setSlotType(), so a further call can follow on the
    // same line.
    XTimeSlot_Impl* setType_STANDARD() { return setSlotType(SLOT::STANDARD); }
    XTimeSlot_Impl* setType_READ() { return setSlotType(SLOT::READ); }
    XTimeSlot_Impl* setType_WRITE() { return setSlotType(SLOT::WRITE); }
    XTimeSlot_Impl* setType_CALC() { return setSlotType(SLOT::CALC); }
    XTimeSlot_Impl* setType_CREATE() { return setSlotType(SLOT::CREATE); }
    XTimeSlot_Impl* setType_PARSE() { return setSlotType(SLOT::PARSE); }
    XTimeSlot_Impl* setType_CONVERT() { return setSlotType(SLOT::CONVERT); }
    XTimeSlot_Impl* setType_GUI() { return setSlotType(SLOT::GUI); }
    XTimeSlot_Impl* setType_OPENGL() { return setSlotType(SLOT::OPENGL); }
    XTimeSlot_Impl* setType_TESTING() { return setSlotType(SLOT::TESTING); }
    XTimeSlot_Impl* setType_SLEEP() { return setSlotType(SLOT::SLEEP); }

    unsigned int thread() const { return m_thread.load(); }
    unsigned int number() const { return m_number.load(); }
    void setThread(unsigned int id) { m_thread.store(id); }
    void setNumber(unsigned int n) { m_number.store(n); }
    const XStopwatch& stopwatch() const { return m_stopwatch; }

    QString toString(quint64 total) const;
    void show(unsigned int indent) const;

    static QString slotTypeToString(unsigned int type);
    static QString slot_type_to_string(unsigned int type);

    static XAtomic<bool> atomicFlagDebug;

private:
    void copyFrom(const XTimeSlot_Impl& other);

    QString m_messageBegin;
    QString m_messageEnd;
    XAtomic<bool> m_started;
    XAtomic<bool> m_stopped;
    // Mutable so that const readers can lock it too.
    mutable QMutex m_mutex;
    XStopwatch m_stopwatch;
    XAtomic<unsigned int> m_thread;
    XAtomic<unsigned int> m_number;
    // Not atomic, unlike m_thread and m_number, so sharing it between threads needs m_mutex.
    SLOT::SLOT_TYPE m_type = SLOT::STANDARD;
};

} // namespace orv

#endif
