#ifndef ORV_XSCHEDULERACTION_H
#define ORV_XSCHEDULERACTION_H

#include <orv/TimeTools.h>
#include <orv/base_export.h>

namespace orv {

class XCalendarUTC;

// Called by XScheduler in its own thread whenever a new period begins.
class ORV_BASE_EXPORT XSchedulerAction
{
public:
    virtual void schedule(SCHEDULE period, const XCalendarUTC& now) = 0;

protected:
    ~XSchedulerAction() = default;
};

} // namespace orv

#endif
