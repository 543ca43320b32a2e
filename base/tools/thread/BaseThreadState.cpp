/*
 * Renders state bits as text, lets a thread sleep until its time is up or it stops running, and
 * waits for Qt's global pool.
 */
#include <orv/BaseThreadState.h>

#include <orv/StringTools.h>

#include <QThreadPool>

#include <chrono>
#include <thread>

namespace orv {

BaseThreadState::~BaseThreadState() = default;

QString BaseThreadState::bit_flags_as_string(const AtomicBits& b)
{
    // Each name brings its own separator, so the text handed to format_toString_arguments ends in
    // " | " when a bit is set.
    QString text;
    if (b.isFlag(INITIALIZED))
        text += QStringLiteral("INITIALIZED | ");
    if (b.isFlag(RUNNING))
        text += QStringLiteral("RUNNING | ");
    if (b.isFlag(FINISHED))
        text += QStringLiteral("FINISHED | ");
    if (b.isFlag(ERROR))
        text += QStringLiteral("ERROR | ");
    if (b.isFlag(CANCELLED))
        text += QStringLiteral("CANCELLED | ");
    return format_toString_arguments(text);
}

QString BaseThreadState::toString() const
{
    return bit_flags_as_string(stateBits);
}

BaseThread::~BaseThread() = default;

void BaseThread::sleep_breakable(unsigned int ms)
{
    // The steady clock keeps the length of the sleep independent of changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(ms);
    while (is_running() && std::chrono::steady_clock::now() - start < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void BaseThread::wait_for_all(int ms)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // The global pool is shared by the whole process, so runnables started by other code are
    // waited for too.
    if (pool != nullptr)
        pool->waitForDone(ms);
}

} // namespace orv
