/*
 * Measures time spans with two sets of stamps: wall-clock values tell when something happened,
 * steady-clock values tell how long it took. Every field is atomic, so single reads are never
 * torn, but several fields read together may come from different moments.
 */
#ifndef ORV_XSTOPWATCH_H
#define ORV_XSTOPWATCH_H

#include <orv/base_export.h>
#include <orv/XAtomic.h>

#include <QString>

#include <atomic>

namespace orv {

// Start/stop stopwatch. Time stamps (getTimeFirst, getTimeStart, getTimeStop) are
// wall-clock microseconds since 1970; every duration is measured on the steady clock.
class ORV_BASE_EXPORT XStopwatch
{
public:
    XStopwatch();
    XStopwatch(const XStopwatch& other);
    XStopwatch& operator=(const XStopwatch& other);
    virtual ~XStopwatch();

    void start();
    void stop();
    void reset();

    bool isReset() const;
    bool isStarted() const;
    bool isStopped() const;

    unsigned long long getTimeFirst() const;
    unsigned long long getTimeStart() const;
    unsigned long long getTimeStop() const;

    unsigned long long elapsed_time_microSeconds() const;
    unsigned long long elapsed_time_milliSeconds() const;
    unsigned long long elapsed_time_microSeconds_total() const;
    unsigned long long elapsed_time_milliSeconds_total() const;

    unsigned long long delta_now_microSeconds() const;
    unsigned long long delta_now_milliSeconds() const;

    QString asStringDeltaSecond() const;
    QString toString(bool brief = false) const;
    QString toStringMicroseconds(bool brief = false) const;

    void show(unsigned int indent = 0) const;
    void showMicroseconds(unsigned int indent = 0, bool brief = false) const;

    static XAtomic<bool> atomicFlagDebug;

private:
    // Atomics cannot be copied, so copying is written by hand; a new field has to be added to it.
    void copyFrom(const XStopwatch& other);

    std::atomic<unsigned long long> m_timeFirst{0};
    std::atomic<unsigned long long> m_timeStart{0};
    std::atomic<unsigned long long> m_timeStop{0};
    std::atomic<unsigned long long> m_total{0};
    // steady-clock counterparts of start and stop
    std::atomic<unsigned long long> m_steadyStart{0};
    // Durations need this pair because the wall clock can be set back: stamps of 5000 at start and
    // 4000 at stop would wrap to a huge unsigned number.
    std::atomic<unsigned long long> m_steadyStop{0};
};

} // namespace orv

#endif
