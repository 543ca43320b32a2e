/*
 * Gives the current time in several units, checks timeouts and sleeps. The plain functions read
 * the system clock, which jumps when it is set; the two Steady ones read a clock that does not go
 * backwards and so suit the measuring of spans.
 */
#include <orv/TimeTools.h>
#include <orv/OrvTime.h>

#include <chrono>
#include <thread>

namespace orv {

namespace {

unsigned long long systemTicks()
{
    using namespace std::chrono;
    const auto d = system_clock::now().time_since_epoch();
    const long long ticks = duration_cast<duration<long long, std::ratio<1, 10000000>>>(d).count();
    return ticks > 0 ? static_cast<unsigned long long>(ticks) : 0ULL;
}

} // namespace

unsigned long long getMicroseconds()
{
    return systemTicks() / 10;
}

unsigned long long getMilliseconds()
{
    return systemTicks() / 10000;
}

unsigned int getMillisecondsWithinSecond()
{
    return OrvTime().getRelativeMilliseconds();
}

QString getTimeString()
{
    return OrvTime().getTimeString(0x170);
}

unsigned long long getMicrosecondsSteady()
{
    using namespace std::chrono;
    // The steady clock has no fixed starting point, so the number means something only next to
    // another one from this clock.
    return static_cast<unsigned long long>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

unsigned long long getMillisecondsSteady()
{
    return getMicrosecondsSteady() / 1000;
}

bool isTimeout(unsigned long long start, unsigned long long limit, unsigned long long now)
{
    // A start of 0 counts as not started, and a now before start would wrap the unsigned
    // difference below.
    if (start == 0 || now <= start)
        return false;
    // The limit itself is still in time: start 100 and limit 50 give false at 150 and true at 151.
    return now - start > limit;
}

void xSleep(unsigned long long ms)
{
    // about 290 years; keeps the nanosecond count of sleep_for from overflowing
    const unsigned long long maxMs = 9000000000000ULL;
    // sleep_for resumes after interruptions until the full time has passed
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(ms < maxMs ? ms : maxMs)));
}

} // namespace orv
