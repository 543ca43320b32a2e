#ifndef ORV_TIMETOOLS_H
#define ORV_TIMETOOLS_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Periods of the scheduler and of the log-file rotation.
enum SCHEDULE {
    SCHEDULE_NONE = 0,
    SCHEDULE_YEAR = 1,
    SCHEDULE_MONTH = 2,
    SCHEDULE_DAY = 3,
    SCHEDULE_HOUR = 4,
    SCHEDULE_MINUTE = 5,
    SCHEDULE_SECOND = 6
};

// Wall clock: time stamps since 1970-01-01 UTC.
ORV_BASE_EXPORT unsigned long long getMicroseconds();
ORV_BASE_EXPORT unsigned long long getMilliseconds();
ORV_BASE_EXPORT unsigned int getMillisecondsWithinSecond();
// Local time of now as "hh:mm:ss,uuuuuu".
ORV_BASE_EXPORT QString getTimeString();

// Steady clock: for durations and time-outs; counts from an arbitrary origin,
// never goes back when the system clock is changed.
ORV_BASE_EXPORT unsigned long long getMicrosecondsSteady();
ORV_BASE_EXPORT unsigned long long getMillisecondsSteady();

// False when start is 0 or now is not after start; otherwise now - start > limit.
ORV_BASE_EXPORT bool isTimeout(unsigned long long start, unsigned long long limit, unsigned long long now);

// Blocks the calling thread for ms milliseconds (steady clock).
ORV_BASE_EXPORT void xSleep(unsigned long long ms);

} // namespace orv

#endif
