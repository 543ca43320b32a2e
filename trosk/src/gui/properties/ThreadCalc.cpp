/*
 * Runs one checksum on the global thread pool: start raises the flags and queues the work, stop
 * clears run and polls busy every millisecond.
 */
#include "gui/properties/ThreadCalc.h"

#include <orv/XThreadPool.h>

#include <QDeadlineTimer>
#include <QThread>

namespace troskar {

ThreadCalc::ThreadCalc() = default;

ThreadCalc::~ThreadCalc() = default;

void ThreadCalc::runCustom()
{
    checkSum.calc(run, percent);
}

void ThreadCalc::stop(int ms)
{
    run = false;
    QDeadlineTimer deadline(ms);
    while (busy.load() && !deadline.hasExpired())
        QThread::msleep(1);
}

bool ThreadCalc::start(const std::shared_ptr<ThreadCalc>& thread)
{
    if (!thread || thread->busy.load())
        return false;
    thread->run = true;
    // Raised before queueing, so a poll or a second start made right after this call already
    // counts the run.
    thread->busy = true;
    orv::XThreadPool::start_function_global([thread]() {
        static_cast<QRunnable*>(thread.get())->run();
        thread->busy = false;
    });
    return true;
}

} // namespace troskar
