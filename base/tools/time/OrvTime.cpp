/*
 * Holds a point in time as a count of 100 ns ticks since the epoch of the system clock and
 * converts it to other units, local calendar fields and text. Each calendar getter does its own
 * local time conversion, while the text functions convert once and take the fraction of the second
 * straight from the ticks. Streams carry microseconds, so the last digit of the tick count is lost
 * there.
 */
#include <orv/OrvTime.h>
#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/TimeTools.h>

#include <QDataStream>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace orv {

namespace {

const unsigned long long TICKS_PER_SECOND = 10000000ULL;

unsigned long long nowTicks()
{
    using namespace std::chrono;
    const long long ticks =
        duration_cast<duration<long long, std::ratio<1, 10000000>>>(system_clock::now().time_since_epoch()).count();
    // A clock set before the epoch gives 0 instead of wrapping to a huge unsigned value.
    return ticks > 0 ? static_cast<unsigned long long>(ticks) : 0ULL;
}

// Local broken-down time of the whole seconds; the time-zone lookup reads TZ,
// so it runs under the environment lock.
std::tm localTime(unsigned long long ticks)
{
    const std::time_t secs = static_cast<std::time_t>(ticks / TICKS_PER_SECOND);
    std::tm result;
    std::memset(&result, 0, sizeof(result));
    std::lock_guard<std::recursive_mutex> lock(environmentMutex());
    // localtime_r writes into the caller's struct, so the result stays valid after the lock is
    // released.
    localtime_r(&secs, &result);
    return result;
}

QString fraction(unsigned long long ticks, bool micro)
{
    char buf[16];
    // Digits are cut, not rounded: 12345678 ticks leave 2345678 within the second, which gives
    // ",234567" with micro and ",234" without.
    const unsigned long long inSecond = ticks % TICKS_PER_SECOND;
    if (micro)
        std::snprintf(buf, sizeof(buf), ",%06llu", inSecond / 10);
    else
        std::snprintf(buf, sizeof(buf), ",%03llu", inSecond / 10000);
    return QString::fromLatin1(buf);
}

} // namespace

OrvTime::OrvTime(bool now) : m_ticks(now ? nowTicks() : 0) {}

// One microsecond is ten ticks.
OrvTime::OrvTime(unsigned long long microseconds) : m_ticks(microseconds * 10) {}

OrvTime::OrvTime(const OrvTime& other) : m_ticks(other.m_ticks) {}

OrvTime& OrvTime::operator=(const OrvTime& other)
{
    m_ticks = other.m_ticks;
    return *this;
}

OrvTime::~OrvTime() = default;

void OrvTime::fromNow()
{
    m_ticks = nowTicks();
}

void OrvTime::fromMircoSeconds(unsigned long long us)
{
    m_ticks = us * 10;
}

unsigned long long OrvTime::getTicks() const
{
    return m_ticks;
}

unsigned long long OrvTime::getMicroseconds() const
{
    // Goes by way of nanoseconds: 12345678 ticks are 1234567800 ns, which gives 1234567. The
    // product fits into 64 bits for times up to about 584 years after the epoch.
    return m_ticks * 100 / 1000;
}

unsigned long long OrvTime::getMilliseconds() const
{
    return m_ticks * 100 / 1000000;
}

unsigned long long OrvTime::getNanoseconds() const
{
    return m_ticks * 100;
}

unsigned int OrvTime::getRelativeMilliseconds() const
{
    // The part within the second, from 0 to 999: 12345678 ticks give 234, where getMilliseconds
    // gives 1234.
    return static_cast<unsigned int>((m_ticks % TICKS_PER_SECOND) / 10000);
}

int OrvTime::tm_sec() const
{
    return localTime(m_ticks).tm_sec;
}

int OrvTime::tm_min() const
{
    return localTime(m_ticks).tm_min;
}

int OrvTime::tm_hour() const
{
    return localTime(m_ticks).tm_hour;
}

int OrvTime::tm_day() const
{
    return localTime(m_ticks).tm_mday;
}

int OrvTime::tm_month() const
{
    // Counts from 0 for January, unlike XCalendarUTC::month, which counts from 1.
    return localTime(m_ticks).tm_mon;
}

int OrvTime::tm_year() const
{
    // The C library counts years from 1900, so 124 becomes 2024.
    return localTime(m_ticks).tm_year + 1900;
}

int OrvTime::tm_yearDay() const
{
    // Counts from 0, so 1 January is day 0.
    return localTime(m_ticks).tm_yday;
}

QString OrvTime::getTheTimeString(const char* format, FORMAT_SECOND fraction_) const
{
    if (!format)
        return QString();
    const std::tm t = localTime(m_ticks);
    char buf[256];
    std::memset(buf, 0, sizeof(buf));
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, so the length
    // is taken from n and not from the buffer.
    const size_t n = std::strftime(buf, sizeof(buf) - 1, format, &t);
    // strftime writes in the C library's locale encoding
    QString text = QString::fromLocal8Bit(buf, static_cast<int>(n));
    if (fraction_ == FORMAT_SECOND_MILLI)
        text += fraction(m_ticks, false);
    else if (fraction_ == FORMAT_SECOND_MICRO)
        text += fraction(m_ticks, true);
    return text;
}

QString OrvTime::getFullTimeStamp(const char* format, FORMAT_SECOND fraction_) const
{
    // A null format is fatal here, while getTheTimeString answers it with an empty string.
    if (!format)
        ORV_FATAL_NULL(QStringLiteral("pDateTimeFormat == NULL"));
    return getTheTimeString(format, fraction_);
}

QString OrvTime::getTimeString(unsigned int formatBits) const
{
    const std::tm t = localTime(m_ticks);
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    QString text = QString::fromLatin1(buf);
    // Microseconds win when both bits are set.
    if (formatBits & TIME_MICROSECONDS)
        text += fraction(m_ticks, true);
    else if (formatBits & TIME_MILLISECONDS)
        text += fraction(m_ticks, false);
    return text;
}

bool OrvTime::operator==(const OrvTime& other) const
{
    return m_ticks == other.m_ticks;
}

bool OrvTime::operator!=(const OrvTime& other) const
{
    return m_ticks != other.m_ticks;
}

bool OrvTime::operator<(const OrvTime& other) const
{
    return m_ticks < other.m_ticks;
}

QDataStream& operator<<(QDataStream& out, const OrvTime& t)
{
    // Whole microseconds are written: 12345678 ticks go out as 1234567 and come back as 12345670.
    out << static_cast<qint64>(t.getMicroseconds());
    return out;
}

QDataStream& operator>>(QDataStream& in, OrvTime& t)
{
    qint64 us = 0;
    in >> us;
    // After a failed read t keeps its old value.
    if (in.status() == QDataStream::Ok)
        t.m_ticks = static_cast<unsigned long long>(us) * 10;
    return in;
}

} // namespace orv
