#ifndef ORV_XCALENDARUTC_H
#define ORV_XCALENDARUTC_H

#include <orv/base_export.h>
#include <orv/TimeTools.h>

#include <QString>

#include <ctime>

namespace orv {

// Broken-down UTC calendar time (the fields of struct tm).
class ORV_BASE_EXPORT XCalendarUTC
{
public:
    XCalendarUTC();
    XCalendarUTC(const XCalendarUTC& other);
    XCalendarUTC& operator=(const XCalendarUTC& other);
    virtual ~XCalendarUTC();

    void fromNow();
    // Fills the record with the UTC calendar time of the given seconds since 1970.
    void fromSecondsSinceEpoch(long long seconds);

    int sec() const;
    int minute() const;
    int hour() const;
    int day() const;   // day of month
    int month() const; // 1..12
    int year() const;  // four-digit year

    void setSeconds(int v);
    void setMinute(int v);
    void setHour(int v);
    void setDay(int v);
    void setMonth(int v); // 1..12
    void setYear(int v);  // four-digit year

    // "y/m/d, h:m,s" without leading zeros.
    QString toString() const;
    // File-name stamp down to the period, e.g. "2022_09_25___17" for SCHEDULE_HOUR.
    QString asString(SCHEDULE period) const;

private:
    std::tm m_tm;
};

} // namespace orv

#endif
