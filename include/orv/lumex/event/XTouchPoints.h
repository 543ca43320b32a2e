#ifndef ORV_LUMEX_EVENT_XTOUCHPOINTS_H
#define ORV_LUMEX_EVENT_XTOUCHPOINTS_H

#include <orv/lumex/event/XTouchLine.h>
#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QSet>

#include <map>
#include <vector>

namespace orv {

class XTouchEvent;

// The positions of every finger of one touch sequence.
class ORV_LUMEX_EXPORT XTouchPoints
{
public:
    void clear();
    void fromTouchEvent(const XTouchEvent& event);
    // the number of fingers
    unsigned countPointArrays() const { return static_cast<unsigned>(fingerOrder.size()); }
    bool isTimedOut() const { return timeout < endTime - beginTime; }
    // the points of the finger at the index (fingers in order of appearance)
    std::vector<QPoint> pointsFromFinger(unsigned index) const;
    // first to last point of the finger, or (0,0)-(0,0)
    XTouchLine touchLineFromFinger(unsigned index) const;

    quint64 endTime = 0;
    quint64 beginTime = 0;
    quint64 timeout = 1000;
    QSet<int> fingerSet;
    std::vector<int> fingerOrder;
    std::map<int, std::vector<QPoint>> pointsPerFinger;
};

} // namespace orv

#endif
