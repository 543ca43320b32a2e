/*
 * Turns a run of touch begin, update and end events into one swipe that is fired through listener.
 * The begin handler resets the gesture state, each handler adds the first touch point of its
 * event, and the end handler checks finger count, elapsed time and number of points before it
 * works out a direction. The enable flag, the debug flag and the timeout are static, so all filter
 * objects share them.
 */
#include <orv/lumex/event/XBasicTouchEventFilter.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>

#include <QTouchDevice>
#include <QTouchEvent>

#include <cstdlib>

namespace orv {

quint64 XBasicTouchEventFilter::msTimeout = 5000;
XAtomic<bool> XBasicTouchEventFilter::atomicEnableFilter(true);
XAtomic<bool> XBasicTouchEventFilter::atomicDebugFlag(false);

namespace {

// The local static is built on first use, so it can be reached from other static initialisers.
// While it is empty, now() falls back to the steady clock.
XBasicTouchEventFilter::Clock& clockSlot()
{
    static XBasicTouchEventFilter::Clock clock;
    return clock;
}

// the first touch point relative to the receiver, to the nearest whole point
QPoint samplePosition(const QTouchEvent* event)
{
    // first() needs a non-empty list, so callers test the point count before they call this.
    return event->touchPoints().first().pos().toPoint();
}

} // namespace

XBasicTouchEventFilter::XBasicTouchEventFilter(unsigned minimalPoints) : m_minimalPoints(minimalPoints)
{
    // Both flags are shared, so building another filter also resets them for the filters that
    // already exist.
    atomicEnableFilter = true;
    atomicDebugFlag = false;
}

XBasicTouchEventFilter::~XBasicTouchEventFilter() = default;

// The argument counts on the first call, which builds the instance; later calls ignore it.
XBasicTouchEventFilter& XBasicTouchEventFilter::get_instance(unsigned minimalPoints)
{
    static XBasicTouchEventFilter instance(minimalPoints);
    return instance;
}

void XBasicTouchEventFilter::setClock(Clock clock)
{
    clockSlot() = std::move(clock);
}

quint64 XBasicTouchEventFilter::now()
{
    const Clock& clock = clockSlot();
    return clock ? clock() : getMillisecondsSteady();
}

bool XBasicTouchEventFilter::hasTouchDevice()
{
    const bool has = !QTouchDevice::devices().isEmpty();
    if (atomicDebugFlag)
        logDebug("XBasicTouchEventFilter::hasTouchDevice:$", has ? "true" : "false");
    return has;
}

bool XBasicTouchEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (atomicEnableFilter)
            touchBegin(watched, static_cast<QTouchEvent*>(event));
        else
            logDebug("XBasicTouchEventFilter::eventFilter,disabled, touchBegin not used");
        break;
    case QEvent::TouchUpdate:
        if (atomicEnableFilter)
            touchUpdate(watched, static_cast<QTouchEvent*>(event));
        else
            logDebug("XBasicTouchEventFilter::eventFilter,disabled, touchUpdate not used");
        break;
    case QEvent::TouchEnd:
        if (atomicEnableFilter)
            touchEnd(watched, static_cast<QTouchEvent*>(event));
        else
            logDebug("XBasicTouchEventFilter::eventFilter,disabled, touchEnd not used");
        break;
    default:
        break;
    }
    // False lets the event travel on to the watched object.
    return false;
}

void XBasicTouchEventFilter::touchBegin(QObject*, QTouchEvent* event)
{
    m_gestureValid = true;
    m_points.clear();
    const int count = event->touchPoints().size();
    if (m_oneFingerOnly && count > 1) {
        logWarning("XBasicTouchEventFilter::touchBegin, one finger allowed only !");
        m_gestureValid = false;
        return;
    }
    m_startTime = now();
    if (count > 0)
        m_points.push_back(samplePosition(event));
    if (atomicDebugFlag)
        logDebug("XBasicTouchEventFilter::touchBegin, ms:$, listTouchPoints:$",
                 format1000(static_cast<long long>(m_startTime)), count);
}

void XBasicTouchEventFilter::touchUpdate(QObject*, QTouchEvent* event)
{
    const int count = event->touchPoints().size();
    if (m_oneFingerOnly && count > 1) {
        logWarning("XBasicTouchEventFilter::touchUpdate, one finger allowed only !");
        // Stays false until the next touchBegin, so touchEnd drops the whole gesture even if the
        // extra finger has been lifted by then.
        m_gestureValid = false;
        return;
    }
    if (count > 0)
        m_points.push_back(samplePosition(event));
    if (atomicDebugFlag)
        logDebug("XBasicTouchEventFilter::touchUpdate, listTouchPoints:$", count);
}

void XBasicTouchEventFilter::touchEnd(QObject*, QTouchEvent* event)
{
    if (!m_gestureValid) {
        logWarning("XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not valid");
        return;
    }
    const int count = event->touchPoints().size();
    if (m_oneFingerOnly && count > 1) {
        logWarning("XBasicTouchEventFilter::touchEnd, one finger allowed only !");
        return;
    }
    if (count > 0)
        m_points.push_back(samplePosition(event));
    if (atomicDebugFlag)
        logDebug("XBasicTouchEventFilter::touchEnd, ms:$, listTouchPoints:$", m_startTime, count);

    // The subtraction is unsigned: a clock that ran backwards would give a huge value, and the
    // gesture would be dropped as too slow.
    const quint64 elapsed = now() - m_startTime;
    if (elapsed > msTimeout) {
        logWarning("XBasicTouchEventFilter::touchEnd, gesture not valid, time bigger than timeout, $ > $", elapsed,
                   msTimeout);
        return;
    }
    if (m_points.size() < m_minimalPoints) {
        logWarning("XBasicTouchEventFilter::touchEnd, too less points, minimal points for a gesture:$, but we have:$",
                   m_minimalPoints, m_points.size());
        return;
    }
    if (atomicDebugFlag) {
        logDebug("XBasicTouchEventFilter::touchEnd, msDiff:$, arPoints.size():$",
                 format1000(static_cast<long long>(elapsed)), m_points.size());
        logDebug("");
    }
    // Can be reached without points when the minimum is 0; front() and back() need at least one.
    if (m_points.empty())
        return;

    const QPoint first = m_points.front();
    const QPoint last = m_points.back();
    const int dx = last.x() - first.x();
    const int dy = last.y() - first.y();
    int direction;
    // The axis with the larger movement decides, and a tie goes to the vertical one. Screen y
    // grows downwards, so a negative dy means TOP. From (10, 50) to (40, 45), dx is 30 and dy is
    // -5, which gives RIGHT.
    if (std::abs(dx) > std::abs(dy))
        direction = dx < 0 ? XBasicTouchEvent::LEFT : XBasicTouchEvent::RIGHT;
    else
        direction = dy < 0 ? XBasicTouchEvent::TOP : XBasicTouchEvent::BOTTOM;

    const XBasicTouchEvent swipe(m_points, direction, static_cast<qint64>(elapsed));
    // A rectangle less than one unit wide or high means no restriction. Otherwise the first and
    // the last point must lie inside; the points between them are not tested.
    const bool unrestricted = m_rectValid.width() < 1 || m_rectValid.height() < 1;
    if (unrestricted || (m_rectValid.contains(first) && m_rectValid.contains(last)))
        listener.fire(swipe);
}

} // namespace orv
