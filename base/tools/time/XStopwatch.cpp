/*
 * Times intervals with two clocks: getMicroseconds() gives the time stamps that the getters hand
 * out, and getMicrosecondsSteady() gives the values that durations are computed from. start() and
 * stop() fill the fields, while the query and text methods only read them; a time stamp of 0
 * stands for "has not happened". stop() also adds its interval to a running total, so the last
 * interval and the sum over several runs can both be read. start() has to come first, since stop()
 * without it only logs a warning.
 */
#include <orv/XStopwatch.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>

namespace orv {

XAtomic<bool> XStopwatch::atomicFlagDebug(false);

XStopwatch::XStopwatch() = default;

XStopwatch::XStopwatch(const XStopwatch& other)
{
    copyFrom(other);
}

XStopwatch& XStopwatch::operator=(const XStopwatch& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

XStopwatch::~XStopwatch() = default;

// Loads and stores the fields one after another, not as one snapshot. Copy a watch while no other
// thread is starting, stopping or resetting it, or the copy may mix values of two runs.
void XStopwatch::copyFrom(const XStopwatch& other)
{
    m_timeFirst = other.m_timeFirst.load();
    m_timeStart = other.m_timeStart.load();
    m_timeStop = other.m_timeStop.load();
    m_total = other.m_total.load();
    m_steadyStart = other.m_steadyStart.load();
    m_steadyStop = other.m_steadyStop.load();
}

void XStopwatch::start()
{
    m_steadyStart = getMicrosecondsSteady();
    const unsigned long long now = getMicroseconds();
    m_timeStart = now;
    // The exchange succeeds only while m_timeFirst is still 0, so the first start after
    // construction or reset() is kept and later starts leave it alone.
    unsigned long long expected = 0;
    m_timeFirst.compare_exchange_strong(expected, now);
}

void XStopwatch::stop()
{
    if (!isStarted()) {
        logWarning("XStopwatch::stop - not started before");
        return;
    }
    // The steady clock is read before the other stores, so their cost is not counted in the
    // interval.
    const unsigned long long steadyNow = getMicrosecondsSteady();
    const unsigned long long steadyStart = m_steadyStart.load();
    m_steadyStop = steadyNow;
    m_timeStop = getMicroseconds();
    // The subtraction is unsigned, so a start that is not before now has to count as 0 instead of
    // wrapping to a huge number. Runs of 300 and 500 microseconds leave 800 in the total.
    m_total += steadyNow > steadyStart ? steadyNow - steadyStart : 0;
}

void XStopwatch::reset()
{
    m_timeFirst = 0;
    m_timeStart = 0;
    m_timeStop = 0;
    m_total = 0;
    m_steadyStart = 0;
    m_steadyStop = 0;
}

// The steady fields need no test here, because start() sets m_timeStart together with
// m_steadyStart.
bool XStopwatch::isReset() const
{
    return m_timeFirst == 0 && m_timeStart == 0 && m_timeStop == 0 && m_total == 0;
}

bool XStopwatch::isStarted() const
{
    return m_timeStart != 0;
}

bool XStopwatch::isStopped() const
{
    return m_timeStop != 0;
}

unsigned long long XStopwatch::getTimeFirst() const
{
    return m_timeFirst;
}

unsigned long long XStopwatch::getTimeStart() const
{
    return m_timeStart;
}

unsigned long long XStopwatch::getTimeStop() const
{
    return m_timeStop;
}

// Gives the last finished interval. After a restart the old stop lies before the new start, so the
// result is 0 until the next stop(): with a stop at 900 and a new start at 1200, b > a fails.
unsigned long long XStopwatch::elapsed_time_microSeconds() const
{
    if (!isStopped())
        return 0;
    const unsigned long long a = m_steadyStart;
    const unsigned long long b = m_steadyStop;
    return b > a ? b - a : 0;
}

unsigned long long XStopwatch::elapsed_time_milliSeconds() const
{
    if (!isStopped()) {
        logWarning("XStopwatch::elapsed_time_milliSeconds - not stopped");
        return 0;
    }
    return elapsed_time_microSeconds() / 1000;
}

unsigned long long XStopwatch::elapsed_time_microSeconds_total() const
{
    if (!isStopped()) {
        logWarning("XStopwatch::elapsed_time_microSeconds_total - not stopped");
        return 0;
    }
    return m_total;
}

unsigned long long XStopwatch::elapsed_time_milliSeconds_total() const
{
    if (!isStopped())
        return 0;
    return m_total / 1000;
}

unsigned long long XStopwatch::delta_now_microSeconds() const
{
    if (!isStarted()) {
        logWarning("XStopwatch::delta_now_microSeconds - not started");
        return 0;
    }
    const unsigned long long now = getMicrosecondsSteady();
    const unsigned long long a = m_steadyStart;
    return now > a ? now - a : 0;
}

unsigned long long XStopwatch::delta_now_milliSeconds() const
{
    if (!isStarted()) {
        logWarning("XStopwatch::delta_now_milliSeconds - not started");
        return 0;
    }
    // truncate the difference, not both ends, so it never exceeds the stopped interval
    const unsigned long long now = getMicrosecondsSteady();
    const unsigned long long a = m_steadyStart;
    // With a = 1999 and now = 2001 this gives 2 / 1000 = 0 ms, where truncating both ends first
    // would give 2 - 1 = 1 ms.
    return now > a ? (now - a) / 1000 : 0;
}

QString XStopwatch::asStringDeltaSecond() const
{
    return formatMicrosecond_as_Sec(elapsed_time_microSeconds());
}

// The order of the tests matters: a watch that was never stopped has no interval yet, so it shows
// the running delta and returns before the elapsed values are asked for.
QString XStopwatch::toString(bool brief) const
{
    if (isReset())
        return QStringLiteral("XStopwatch-RESET");
    if (isStarted() && !isStopped())
        return QStringLiteral("XStopwatch-started, not stopped, delta now:%1 ms")
            .arg(format1000(static_cast<long long>(delta_now_milliSeconds())));
    if (brief)
        return QStringLiteral("delta:%1 ms").arg(format1000(static_cast<long long>(elapsed_time_milliSeconds())));
    // The total is summed in microseconds and truncated once. After two runs of 1500 microseconds
    // this shows 1 ms elapsed but 3 ms in total.
    return QStringLiteral("elapsed:%1 ms, total elapsed:%2 ms")
        .arg(format1000(static_cast<long long>(elapsed_time_milliSeconds())),
             format1000(static_cast<long long>(m_total / 1000)));
}

QString XStopwatch::toStringMicroseconds(bool brief) const
{
    if (isReset())
        return QStringLiteral("XStopwatch-RESET");
    if (isStarted() && !isStopped())
        return QStringLiteral("XStopwatch-started, not stopped, delta now:%1 sec")
            .arg(formatMicrosecond_as_Sec(delta_now_microSeconds()));
    if (brief)
        return QStringLiteral("delta:%1 sec").arg(formatMicrosecond_as_Sec(elapsed_time_microSeconds()));
    return QStringLiteral("elapsed:%1 sec, total elapsed:%2 sec")
        .arg(formatMicrosecond_as_Sec(elapsed_time_microSeconds()),
             formatMicrosecond_as_Sec(elapsed_time_microSeconds_total()));
}

void XStopwatch::show(unsigned int indent) const
{
    logDebug(indent, "$", toString(false));
}

void XStopwatch::showMicroseconds(unsigned int indent, bool brief) const
{
    logDebug(indent, "$", toStringMicroseconds(brief));
}

} // namespace orv
