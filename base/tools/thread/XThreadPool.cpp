/*
 * Starts functions and tasks on this pool or on Qt's global one. A function is wrapped in a new
 * runner that the pool deletes after its run, while for a task the caller decides through
 * autoDelete.
 */
#include <orv/XThreadPool.h>

#include <orv/ErrorHandling.h>
#include <orv/XFunctionRunner.h>
#include <orv/XLightweightThread.h>

namespace orv {

XThreadPool::XThreadPool() : QThreadPool(nullptr) {}

XThreadPool::~XThreadPool() = default;

XFunctionRunner* XThreadPool::start(const std::function<void()>& fn)
{
    auto* runner = new XFunctionRunner(fn);
    // Has to come before the start, since the pool may run and delete the runner before start
    // returns.
    runner->setAutoDelete(true);
    QThreadPool::start(runner, 0);
    return runner;
}

XLightweightThread* XThreadPool::start_lwThread(XLightweightThread* task, bool autoDelete)
{
    if (task == nullptr)
        ORV_FATAL_NULL("lwThread == NULL");
    // With autoDelete false the caller keeps the task and must leave it alive until its run is
    // over.
    task->setAutoDelete(autoDelete);
    QThreadPool::start(task, 0);
    return task;
}

XLightweightThread* XThreadPool::start_global(XLightweightThread* task, bool autoDelete)
{
    if (task == nullptr)
        ORV_FATAL_NULL("lwThread == NULL");
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr)
        ORV_FATAL_NULL("daPool == NULL");
    task->setAutoDelete(autoDelete);
    pool->start(task, 0);
    return task;
}

XFunctionRunner* XThreadPool::start_function_global(const std::function<void()>& fn)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr)
        ORV_FATAL_NULL("daPool == NULL");
    auto* runner = new XFunctionRunner(fn);
    runner->setAutoDelete(true);
    pool->start(runner, 0);
    return runner;
}

void XThreadPool::wait_for_all(int ms)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // Covers the global pool, so work given to start or start_lwThread is not waited for.
    if (pool != nullptr)
        pool->waitForDone(ms);
}

XThreadPool& XThreadPool::basePool()
{
    // Built on first use; its destructor at program end waits for the runnables it still has.
    static XThreadPool pool;
    return pool;
}

} // namespace orv
