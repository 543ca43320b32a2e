/*
 * Base for tasks that run elsewhere and are watched through a future, a stopwatch, a state and an
 * error code. The future handed to setFuture() is what the wait methods, isOK() and toString()
 * look at; finish() stops the clock and sets the final state. Progress is passed on to listeners
 * in the GUI thread through a life token, so a queued call does not rely on the task still being
 * there.
 */
#include <orv/AbstractTask.h>

#include <orv/Log.h>
#include <orv/ThreadTools.h>
#include <orv/XMutexLocker.h>

#include "tools/thread/LifeToken.h"

#include <chrono>

namespace orv {

XAtomic<bool> AbstractTask::atomicFlagDebug(false);

// The token carries the task's address to queued progress calls until the destructor releases it.
AbstractTask::AbstractTask() : m_lifeToken(std::make_shared<LifeToken>(this))
{
    if (atomicFlagDebug)
        logDebug("AbstractTask::AbstractTask()");
}

AbstractTask::~AbstractTask()
{
    if (atomicFlagDebug)
        logDebug("AbstractTask::~AbstractTask()");
    // progress calls still queued for the GUI thread find no task any more
    m_lifeToken->release();
}

QString AbstractTask::errorToString(unsigned int code)
{
    switch (code) {
    case TASK_ERROR_TIMEOUT:
        return QStringLiteral("TIMEOUT");
    case TASK_ERROR_SIZE:
        return QStringLiteral("SIZE");
    case TASK_ERROR_MEMORY:
        return QStringLiteral("MEMORY");
    case TASK_ERROR_FILE_NOT_FOUND:
        return QStringLiteral("FILE_NOT_FOUND");
    case TASK_ERROR_READ:
        return QStringLiteral("READ");
    case TASK_ERROR_READ_RESOURCE:
        return QStringLiteral("READ_RESOURCE");
    case TASK_ERROR_READ_EOF:
        return QStringLiteral("READ_EOF");
    case TASK_ERROR_WRITE:
        return QStringLiteral("WRITE");
    case TASK_ERROR_PARSER:
        return QStringLiteral("PARSER");
    case TASK_ERROR_CANCEL:
        return QStringLiteral("CANCEL");
    default:
        return QStringLiteral("UNKNOWN-TASK-ERROR:%1").arg(code);
    }
}

void AbstractTask::setError(int code)
{
    if (atomicFlagDebug)
        logDebug("AbstractTask::setError:$", code);
    m_error.store(static_cast<unsigned int>(code));
}

// Only records the code: nothing is interrupted here, and a later setError() replaces it.
void AbstractTask::setCancel()
{
    if (atomicFlagDebug)
        logDebug("AbstractTask::setCancel");
    setError(TASK_ERROR_CANCEL);
}

void AbstractTask::finish()
{
    // Stopped before the state changes, so whoever sees TASK_FINISHED finds the final time.
    m_stopwatch.stop();
    setTaskState(TASK_FINISHED);
}

bool AbstractTask::timeIsUP() const
{
    // Reaching the limit is enough: with a timeout of 500 the time is up at 500 ms.
    return m_stopwatch.delta_now_milliSeconds() >= timeout();
}

unsigned long long AbstractTask::elapsedTime() const
{
    return m_stopwatch.elapsed_time_milliSeconds();
}

void AbstractTask::setFuture(std::shared_future<void> future)
{
    XMutexLocker lock(&m_futureMutex);
    m_future = std::move(future);
}

bool AbstractTask::waitFor(std::chrono::nanoseconds span) const
{
    std::shared_future<void> future;
    {
        XMutexLocker lock(&m_futureMutex);
        // A shared_future can be copied, so the wait runs on a copy without the lock and
        // setFuture() is not blocked meanwhile.
        future = m_future;
    }
    // Without a future there is nothing to wait for: the answer is false at once.
    if (!future.valid())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + span;
    return future.wait_until(deadline) == std::future_status::ready;
}

bool AbstractTask::wait_for_microseconds(unsigned long long us) const
{
    return waitFor(std::chrono::microseconds(us));
}

bool AbstractTask::wait_for_milliseconds(unsigned long long ms) const
{
    if (atomicFlagDebug)
        logDebug("AbstractTask::wait_for_milliseconds, ms:$", ms);
    return waitFor(std::chrono::milliseconds(ms));
}

bool AbstractTask::isOK() const
{
    if (!m_stopwatch.isStopped()) {
        logError("AbstractTask::isOK(), !stopwatch.isStopped()");
        m_stopwatch.show(4);
        return false;
    }
    // A stopped clock is not enough: the future must also be ready, for which it gets three
    // microseconds.
    if (waitFor(std::chrono::nanoseconds(3000)))
        return error() == 0;
    return false;
}

void AbstractTask::fireProgress(unsigned int value)
{
    std::shared_ptr<LifeToken> token = m_lifeToken;
    qt::run_in_Gui_Thread([token, value]() {
        token->runIfAlive<AbstractTask>([value](AbstractTask* task) { task->listenerProgress.fire(value); });
    });
}

void AbstractTask::fireProgressString(const QString& text)
{
    std::shared_ptr<LifeToken> token = m_lifeToken;
    // Holds its own copy of the text, as the caller's string may be gone when the GUI thread runs
    // this.
    qt::run_in_Gui_Thread([token, text]() {
        token->runIfAlive<AbstractTask>([&text](AbstractTask* task) { task->listenerProgressString.fire(text); });
    });
}

QString AbstractTask::toString() const
{
    if (isInitialized())
        return QStringLiteral("TASK is initialized");
    const QString ready = waitFor(std::chrono::nanoseconds(1000)) ? QStringLiteral("true") : QStringLiteral("false");
    // setError() stores the code unsigned, so -1 is cast back here; codes below 1 are printed
    // without an error part.
    if (static_cast<int>(error()) < 1)
        return QStringLiteral("TASK is ready:%1").arg(ready);
    return QStringLiteral("TASK is ready:%1, error code:%2, error: '%3'").arg(ready).arg(error()).arg(errorAsString());
}

} // namespace orv
