/*
 * Keeps the state of a thread-like object as separate bits and turns them into text. Each setter
 * names one bit, so code that ends a run has to clear RUNNING and set FINISHED itself.
 */
#include <orv/AbstractThread.h>

#include <QStringList>

#include <chrono>
#include <thread>

namespace orv {

AbstractThread::~AbstractThread() = default;

QString AbstractThread::stateToString(unsigned int flags)
{
    QStringList names;
    if (flags & INITIALIZED)
        names << QStringLiteral("INITIALIZED");
    if (flags & RUNNING)
        names << QStringLiteral("RUNNING");
    if (flags & FINISHED)
        names << QStringLiteral("FINISHED");
    if (flags & JOINED)
        names << QStringLiteral("JOINED");
    // With RUNNING and JOINED set the text is {RUNNING | JOINED}; with none of the four bits set
    // it is {}.
    return "{" + names.join(QStringLiteral(" | ")) + "}";
}

QString AbstractThread::toString() const
{
    return stateToString(stateBits.flags());
}

void AbstractThread::setInitialized(bool on)
{
    stateBits.setFlag(INITIALIZED, on);
}

void AbstractThread::setRunning(bool on)
{
    stateBits.setFlag(RUNNING, on);
}

void AbstractThread::setFinished(bool on)
{
    stateBits.setFlag(FINISHED, on);
}

void AbstractThread::setJoined(bool on)
{
    stateBits.setFlag(JOINED, on);
}

void AbstractThread::break_sleep(unsigned int ms)
{
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(ms);
    // Sleeps in slices of 10 ms, so a cleared RUNNING bit is noticed after about one slice. If the
    // bit is clear on entry there is no sleep.
    while (isRunning() && std::chrono::steady_clock::now() - start < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace orv
