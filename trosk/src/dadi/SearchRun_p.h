#ifndef TROSKAR_SEARCHRUN_P_H
#define TROSKAR_SEARCHRUN_P_H

#include <QRunnable>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace troskar {

struct Trosk;
class DadiThread;
class ThreadControllerDadi;

// Counts the worker runs of a search down to zero; the controller waits for that.
class WorkerLatch
{
public:
    void set(int count);
    // The last act of a worker run: nothing of the run is touched after it.
    void countDown();
    void wait();

private:
    std::mutex mutex;
    std::condition_variable zero;
    int count = 0;
};

// State of one started search, shared by the engine and the pool task of its controller.
// It outlives the engine when the task still has to report.
struct SearchRun
{
    Trosk* engine = nullptr; // cleared by the engine's destructor

    // The task no longer touches the controller.
    void setTaskReturned();
    void waitTaskReturned();

    static void reportEnd(const std::shared_ptr<SearchRun>& run);

private:
    std::mutex mutex;
    std::condition_variable returned;
    bool taskReturned = false;
};

// Runs the controller on the pool, then reports the end of the search to the GUI thread.
// Deleted by the pool.
class ControllerTask : public QRunnable
{
public:
    ControllerTask(ThreadControllerDadi& controller, std::shared_ptr<SearchRun> run);
    void run() override;

private:
    ThreadControllerDadi& controller;
    std::shared_ptr<SearchRun> searchRun;
};

// Runs one worker on the pool; its last act is the decrement of the pending count,
// after which the worker object is not touched any more. Owned by the controller.
class WorkerTask : public QRunnable
{
public:
    WorkerTask(DadiThread& worker, WorkerLatch& pending);
    void run() override;

private:
    DadiThread& worker;
    WorkerLatch& pending;
};

} // namespace troskar

#endif
