/*
 * Calls an action whenever the UTC calendar field of the chosen period takes a new value, which
 * run finds out by polling the clock. The period is read once as run starts, so a change of it has
 * no effect on a run under way; the action is read afresh at each change.
 */
#include <orv/XScheduler.h>

#include <orv/Log.h>
#include <orv/XCalendarUTC.h>

namespace orv {

XScheduler::XScheduler() = default;

XScheduler::~XScheduler()
{
    // The run has to end here, while the XScheduler part of the object that it uses still exists.
    stopJoin();
}

SCHEDULE XScheduler::fromString(const QString& text)
{
    if (text == QLatin1String("second"))
        return SCHEDULE_SECOND;
    if (text == QLatin1String("minute"))
        return SCHEDULE_MINUTE;
    if (text == QLatin1String("hour"))
        return SCHEDULE_HOUR;
    if (text == QLatin1String("day"))
        return SCHEDULE_DAY;
    if (text == QLatin1String("month"))
        return SCHEDULE_MONTH;
    if (text == QLatin1String("year"))
        return SCHEDULE_YEAR;
    // The match is exact, so "Hour" with a capital ends up here as well.
    logDebug("XScheduler::from_String_old, don't know '$'", text);
    return SCHEDULE_NONE;
}

int XScheduler::watchedValue(SCHEDULE period, const XCalendarUTC& cal)
{
    switch (period) {
    case SCHEDULE_YEAR:
        return cal.year();
    case SCHEDULE_MONTH:
        return cal.month();
    case SCHEDULE_DAY:
        return cal.day();
    case SCHEDULE_HOUR:
        return cal.hour();
    case SCHEDULE_MINUTE:
        return cal.minute();
    case SCHEDULE_SECOND:
        return cal.sec();
    default:
        // A constant for SCHEDULE_NONE means that run sees no change and calls no action.
        return -1;
    }
}

void XScheduler::run()
{
    logDebug("XScheduler::run");
    const SCHEDULE period = schedule.load();
    XCalendarUTC cal;
    cal.fromNow();
    if (period == SCHEDULE_NONE)
        logDebug("XScheduler::run - wrong place here !");
    // The period under way does not count: started at 10:15 with SCHEDULE_HOUR, the first call
    // comes shortly after 11:00.
    int remembered = watchedValue(period, cal);
    while (isRunning()) {
        // Short enough to catch each second in normal running and to notice a stop soon.
        xSleep(200);
        cal.fromNow();
        if (period == SCHEDULE_NONE)
            logDebug("XScheduler::run - wrong place here,2 !");
        const int value = watchedValue(period, cal);
        // Tests for a difference, not for growth, so the step from minute 59 to 0 counts.
        if (value != remembered) {
            if (XSchedulerAction* action = schedAction.load())
                action->schedule(period, cal);
            else
                logDebug("XScheduler::run, schedAction == nullptr");
            // Updated without an action too, so an action set later waits for the next change.
            remembered = value;
        }
    }
    logDebug("XScheduler::~run");
}

} // namespace orv
