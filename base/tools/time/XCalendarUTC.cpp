/*
 * Keeps a UTC date and time split into fields and formats it. fromNow and fromSecondsSinceEpoch
 * fill the fields together, while each setter changes one field without a range check or a carry
 * into the others. Getters and setters hide the offsets of std::tm, so January is month 1 and the
 * year is the full number. asString shortens the text to the precision of a schedule period.
 */
#include <orv/XCalendarUTC.h>


#include <chrono>
#include <cstdio>
#include <cstring>

namespace orv {

XCalendarUTC::XCalendarUTC()
{
    // Zeroed fields read back as day 0 of month 1 in 1900, which is no real date until the object
    // is filled.
    std::memset(&m_tm, 0, sizeof(m_tm));
}

XCalendarUTC::XCalendarUTC(const XCalendarUTC& other) : m_tm(other.m_tm) {}

XCalendarUTC& XCalendarUTC::operator=(const XCalendarUTC& other)
{
    m_tm = other.m_tm;
    return *this;
}

XCalendarUTC::~XCalendarUTC() = default;

void XCalendarUTC::fromNow()
{
    using namespace std::chrono;
    fromSecondsSinceEpoch(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void XCalendarUTC::fromSecondsSinceEpoch(long long seconds)
{
    std::memset(&m_tm, 0, sizeof(m_tm));
    const std::time_t t = static_cast<std::time_t>(seconds);
    // Converts to UTC, so the local time zone has no influence: 86400 gives 2 January 1970,
    // 00:00:00.
    gmtime_r(&t, &m_tm);
}

int XCalendarUTC::sec() const
{
    return m_tm.tm_sec;
}

int XCalendarUTC::minute() const
{
    return m_tm.tm_min;
}

int XCalendarUTC::hour() const
{
    return m_tm.tm_hour;
}

int XCalendarUTC::day() const
{
    return m_tm.tm_mday;
}

int XCalendarUTC::month() const
{
    return m_tm.tm_mon + 1;
}

int XCalendarUTC::year() const
{
    return m_tm.tm_year + 1900;
}

void XCalendarUTC::setSeconds(int v)
{
    // A value such as 75 is kept as it is and does not move the minute.
    m_tm.tm_sec = v;
}

void XCalendarUTC::setMinute(int v)
{
    m_tm.tm_min = v;
}

void XCalendarUTC::setHour(int v)
{
    m_tm.tm_hour = v;
}

void XCalendarUTC::setDay(int v)
{
    m_tm.tm_mday = v;
}

void XCalendarUTC::setMonth(int v)
{
    m_tm.tm_mon = v - 1;
}

void XCalendarUTC::setYear(int v)
{
    m_tm.tm_year = v - 1900;
}

QString XCalendarUTC::toString() const
{
    // Numbers are not padded: 5 March 2024, 07:08:09 becomes 2024/3/5, 7:8,9.
    return QStringLiteral("%1/%2/%3, %4:%5,%6")
        .arg(year())
        .arg(month())
        .arg(day())
        .arg(hour())
        .arg(minute())
        .arg(sec());
}

QString XCalendarUTC::asString(SCHEDULE period) const
{
    // Holds the longest case for any int values: six numbers of up to 11 characters, 7 underscores
    // and the terminator.
    char buf[96];
    switch (period) {
    case SCHEDULE_YEAR:
        std::snprintf(buf, sizeof(buf), "%d", year());
        break;
    case SCHEDULE_MONTH:
        std::snprintf(buf, sizeof(buf), "%d_%02d", year(), month());
        break;
    case SCHEDULE_DAY:
        std::snprintf(buf, sizeof(buf), "%d_%02d_%02d", year(), month(), day());
        break;
    case SCHEDULE_HOUR:
        // Three underscores part the date from the time: 5 March 2024, 7 o'clock, gives
        // 2024_03_05___07.
        std::snprintf(buf, sizeof(buf), "%d_%02d_%02d___%02d", year(), month(), day(), hour());
        break;
    case SCHEDULE_MINUTE:
        std::snprintf(buf, sizeof(buf), "%d_%02d_%02d___%02d_%02d", year(), month(), day(), hour(), minute());
        break;
    case SCHEDULE_SECOND:
        std::snprintf(buf, sizeof(buf), "%d_%02d_%02d___%02d_%02d_%02d", year(), month(), day(), hour(), minute(),
                      sec());
        break;
    case SCHEDULE_NONE:
        std::fputs("XScheduler::run - wrong place here !\n", stdout);
        std::fflush(stdout);
        return QString();
    // Other values give an empty string too, but without a message.
    default:
        return QString();
    }
    return QString::fromLatin1(buf);
}

} // namespace orv
