#ifndef ORV_ORVTIME_H
#define ORV_ORVTIME_H

#include <orv/base_export.h>

#include <QString>

class QDataStream;

namespace orv {

// Time stamp in 100-nanosecond ticks since 1970-01-01 00:00:00 UTC (wall clock).
class ORV_BASE_EXPORT OrvTime
{
public:
    enum FORMAT_SECOND {
        FORMAT_SECOND_NONE = 0,  // no fraction
        FORMAT_SECOND_MILLI = 1, // ",mmm"
        FORMAT_SECOND_MICRO = 2  // ",uuuuuu"
    };

    // Bits of getTimeString(unsigned int).
    enum TimeStringBits : unsigned int { TIME_MILLISECONDS = 0x80, TIME_MICROSECONDS = 0x100 };

    explicit OrvTime(bool now = true);
    explicit OrvTime(unsigned long long microseconds);
    OrvTime(const OrvTime& other);
    OrvTime& operator=(const OrvTime& other);
    virtual ~OrvTime();

    void fromNow();
    void fromMircoSeconds(unsigned long long us);

    unsigned long long getTicks() const;
    unsigned long long getMicroseconds() const;
    unsigned long long getMilliseconds() const;
    // Milliseconds within the second, 0..999.
    unsigned int getRelativeMilliseconds() const;

    // Fields of the local time of the whole seconds.
    int tm_sec() const;
    int tm_min() const;
    int tm_hour() const;
    int tm_day() const;
    int tm_month() const;   // 0..11
    int tm_year() const;    // four-digit year
    int tm_yearDay() const; // 0..365

    // strftime of the local time, then the fraction (FORMAT_SECOND).
    QString getTheTimeString(const char* format, FORMAT_SECOND fraction) const;
    QString getFullTimeStamp(const char* format, FORMAT_SECOND fraction) const;
    // "hh:mm:ss", then ",uuuuuu" with bit 0x100, else ",mmm" with bit 0x80.
    QString getTimeString(unsigned int formatBits) const;

    bool operator==(const OrvTime& other) const;
    bool operator!=(const OrvTime& other) const;
    bool operator<(const OrvTime& other) const;

    friend ORV_BASE_EXPORT QDataStream& operator<<(QDataStream& out, const OrvTime& t);
    friend ORV_BASE_EXPORT QDataStream& operator>>(QDataStream& in, OrvTime& t);

protected:
    unsigned long long getNanoseconds() const;

private:
    unsigned long long m_ticks;
};

ORV_BASE_EXPORT QDataStream& operator<<(QDataStream& out, const OrvTime& t);
ORV_BASE_EXPORT QDataStream& operator>>(QDataStream& in, OrvTime& t);

} // namespace orv

#endif
