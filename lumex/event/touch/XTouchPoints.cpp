/*
 * Records the path of each finger from touch begin to touch end and reduces a path to a line.
 * Paths are stored by Qt's finger id, but callers address a finger by its order of first
 * appearance: if ids 7 and 3 arrive in turn, index 0 is finger 7.
 */
#include <orv/lumex/event/XTouchPoints.h>

#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/lumex/event/XTouchEvent.h>

namespace orv {

void XTouchPoints::clear()
{
    // A begin event clears the record, so this also stamps the start of the new gesture.
    beginTime = endTime = getMillisecondsSteady();
    fingerSet.clear();
    fingerOrder.clear();
    pointsPerFinger.clear();
}

void XTouchPoints::fromTouchEvent(const XTouchEvent& event)
{
    if (event.is_Begin())
        clear();
    for (const QTouchEvent::TouchPoint& tp : event.touchPoints()) {
        const int id = tp.id();
        if (!fingerSet.contains(id)) {
            fingerSet.insert(id);
            fingerOrder.push_back(id);
        }
        const QPointF p = tp.pos();
        pointsPerFinger[id].push_back(QPoint(static_cast<int>(p.x()), static_cast<int>(p.y())));
    }
    if (event.is_End())
        endTime = getMillisecondsSteady();
}

std::vector<QPoint> XTouchPoints::pointsFromFinger(unsigned index) const
{
    if (index >= fingerOrder.size()) {
        logDebug("XTouchPoints::pointsFromFinger - index '$' >= fingers:$", index, fingerOrder.size());
        return {};
    }
    const auto found = pointsPerFinger.find(fingerOrder[index]);
    return found != pointsPerFinger.end() ? found->second : std::vector<QPoint>();
}

XTouchLine XTouchPoints::touchLineFromFinger(unsigned index) const
{
    // The range is tested here as well, so an absent finger gives a dot without a debug message.
    const std::vector<QPoint> points = index < fingerOrder.size() ? pointsFromFinger(index) : std::vector<QPoint>();
    if (points.size() < 2)
        return XTouchLine(QPoint(0, 0), QPoint(0, 0));
    return XTouchLine(points.front(), points.back());
}

} // namespace orv
