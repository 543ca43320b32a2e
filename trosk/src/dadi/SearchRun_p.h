#ifndef TROSKAR_SEARCHRUN_P_H
#define TROSKAR_SEARCHRUN_P_H

#include <QRunnable>

#include <atomic>
#include <memory>

namespace troskar {

struct Trosk;
class DadiThread;
class ThreadControllerDadi;

// State of one started search, shared by the engine and the pool task of its controller.
// It outlives the engine when the task still has to report.
struct SearchRun
{
    Trosk* engine = nullptr;                // cleared by the engine's destructor
    std::atomic<bool> taskReturned{false};  // the task no longer touches the controller

    static void reportEnd(const std::shared_ptr<SearchRun>& run);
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
    WorkerTask(DadiThread& worker, std::atomic<int>& pending);
    void run() override;

private:
    DadiThread& worker;
    std::atomic<int>& pending;
};

} // namespace troskar

#endif
