#ifndef ORV_XSCHEDULER_H
#define ORV_XSCHEDULER_H

#include <orv/TimeTools.h>
#include <orv/XSchedulerAction.h>
#include <orv/XThread.h>
#include <orv/base_export.h>

#include <QString>

#include <atomic>

namespace orv {

class XCalendarUTC;

// A thread that watches the UTC calendar and calls its action at each change of the
// watched field (year ... second). Set schedule and the action before start.
class ORV_BASE_EXPORT XScheduler : public XThread
{
public:
    XScheduler();
    ~XScheduler() override;

    void setSchedAction(XSchedulerAction* action) { schedAction.store(action); }
    XSchedulerAction* getSchedAction() const { return schedAction.load(); }

    // "second" 6 ... "year" 1; any other text 0
    static SCHEDULE fromString(const QString& text);
    // the watched calendar field for the period, -1 for none
    static int watchedValue(SCHEDULE period, const XCalendarUTC& cal);

    std::atomic<SCHEDULE> schedule{SCHEDULE_SECOND};

protected:
    void run() override;

private:
    std::atomic<XSchedulerAction*> schedAction{nullptr};
};

} // namespace orv

#endif
