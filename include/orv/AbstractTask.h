#ifndef ORV_ABSTRACTTASK_H
#define ORV_ABSTRACTTASK_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XStopwatch.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace orv {

class LifeToken;

// Base of a unit of work that runs asynchronously and is watched from outside:
// state, error code, timeout, completion future and progress listeners (called in the GUI thread).
class ORV_BASE_EXPORT AbstractTask
{
public:
    enum TaskError : unsigned int {
        TASK_ERROR_NONE = 0,
        TASK_ERROR_TIMEOUT = 1,
        TASK_ERROR_SIZE = 2,
        TASK_ERROR_MEMORY = 3,
        TASK_ERROR_FILE_NOT_FOUND = 4,
        TASK_ERROR_READ = 5,
        TASK_ERROR_READ_RESOURCE = 6,
        TASK_ERROR_READ_EOF = 7,
        TASK_ERROR_WRITE = 8,
        TASK_ERROR_PARSER = 9,
        TASK_ERROR_CANCEL = 10
    };
    enum TaskState : unsigned int { TASK_INITIALIZED = 0, TASK_BUSY = 1, TASK_FINISHED = 2 };

    virtual ~AbstractTask();
    AbstractTask(const AbstractTask&) = delete;
    AbstractTask& operator=(const AbstractTask&) = delete;

    virtual QString toString() const;

    unsigned int error() const { return m_error.load(); }
    bool isError() const { return error() != 0; }
    bool isCancelled() const { return error() == TASK_ERROR_CANCEL; }
    QString errorAsString() const { return errorToString(error()); }
    static QString errorToString(unsigned int code);
    void setError(int code);
    void setCancel();

    unsigned int taskState() const { return m_state.load(); }
    void setTaskState(unsigned int state) { m_state.store(state); }
    bool isInitialized() const { return taskState() == TASK_INITIALIZED; }
    bool isBusy() const { return taskState() == TASK_BUSY; }
    bool isFinished() const { return taskState() == TASK_FINISHED; }
    // Stops the stopwatch, then marks the task finished.
    void finish();

    unsigned long long timeout() const { return m_timeout.load(); }
    void setTimeout(unsigned long long ms) { m_timeout.store(ms); }
    // The milliseconds since the stopwatch's start reached the timeout (a timeout of 0 is always up).
    bool timeIsUP() const;
    unsigned long long elapsedTime() const;

    // true when the completion is there within the time; false without a completion future.
    bool wait_for_microseconds(unsigned long long us) const;
    bool wait_for_milliseconds(unsigned long long ms) const;

    // Finished (stopwatch stopped), complete and without error.
    bool isOK() const;

    // The listeners are called in the GUI thread; calls for a deleted task are dropped.
    void fireProgress(unsigned int value);
    void fireProgressString(const QString& text);

    XEventListener<std::function<void(unsigned int)>> listenerProgress;
    XEventListener<std::function<void(QString)>> listenerProgressString;

    static XAtomic<bool> atomicFlagDebug;

protected:
    AbstractTask();

    // The derived task hands over the completion of its work.
    void setFuture(std::shared_future<void> future);
    XStopwatch& stopwatch() { return m_stopwatch; }
    const XStopwatch& stopwatch() const { return m_stopwatch; }

private:
    bool waitFor(std::chrono::nanoseconds span) const;

    std::atomic<unsigned int> m_error{0};
    mutable QMutex m_futureMutex;
    std::shared_future<void> m_future;
    std::atomic<unsigned long long> m_timeout{0};
    std::atomic<unsigned int> m_state{TASK_INITIALIZED};
    XStopwatch m_stopwatch;
    std::shared_ptr<LifeToken> m_lifeToken;
};

} // namespace orv

#endif
