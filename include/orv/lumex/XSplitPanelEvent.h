#ifndef ORV_LUMEX_XSPLITPANELEVENT_H
#define ORV_LUMEX_XSPLITPANELEVENT_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

class XPanelOldSplit;

// One drag step of a split panel's bar: the percent reached and whether a limit stopped it.
class ORV_LUMEX_EXPORT XSplitPanelEvent
{
public:
    enum LIMITS { AREA_NEUTRAL = 0, MIN_REACHED = 1, MAX_REACHED = 2 };

    XSplitPanelEvent(XPanelOldSplit* panel, float percent, LIMITS limits);

    // "[percent %, type:LIMIT]"
    QString toString() const;

    float percent;
    LIMITS limits;
};

} // namespace orv

#endif
