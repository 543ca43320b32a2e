/*
 * Calls a replaceable function over and over on its own thread until it is stopped. run fetches
 * the function under the mutex in each round and waits on the watcher word when there is none.
 * Whoever changes the function or the running flag stores the change first and announces it
 * afterwards, so the woken loop finds it.
 */
#include <orv/XFunctionWorker.h>

#include <orv/Log.h>
#include <orv/TsanHooks.h>
#include <orv/XMutexLocker.h>

namespace orv {

namespace {
constexpr unsigned int ANNOUNCED = 1;
}

XFunctionWorker::XFunctionWorker() : QThread(nullptr), watcher(0) {}

XFunctionWorker::~XFunctionWorker()
{
    // a QThread destroyed while it runs aborts the program
    running.store(false);
    announce();
    QThread::wait();
}

void XFunctionWorker::announce()
{
    watcher.set_flags(ANNOUNCED);
}

void XFunctionWorker::setWorker(std::function<int()> fn)
{
    {
        XMutexLocker lock(&mutex);
        m_function = std::move(fn);
    }
    announce();
}

std::function<int()> XFunctionWorker::worker() const
{
    XMutexLocker lock(&mutex);
    return m_function;
}

bool XFunctionWorker::isWorking() const
{
    return running.load() && static_cast<bool>(worker());
}

void XFunctionWorker::startThreadInitial()
{
    // Set before the thread starts, or run could find it false and end at once.
    running.store(true);
    QThread::start(QThread::InheritPriority);
}

void XFunctionWorker::stopThread()
{
    running.store(false);
    announce();
}

void XFunctionWorker::run()
{
    tsanAcquire(static_cast<QThread*>(this)); // released by start
    if (debug)
        logDebug("XFunctionWorker::run");
    while (running.load()) {
        // Working on a copy lets setWorker replace the function while the old one is still being
        // called.
        const std::function<int()> fn = worker();
        if (fn) {
            fn();
        } else {
            watcher.wait_until_bit_is_set(ANNOUNCED);
            if (debug)
                logDebug("XFunctionWorker::run, after state change");
            // This may wipe an announcement made just after the wait, but its change was stored
            // before it and the next round reads it.
            watcher.set_flags(0);
        }
        if (debug)
            logDebug("XFunctionWorker::run, after 'work'");
    }
    if (debug)
        logDebug("XFunctionWorker::~run");
    tsanRelease(static_cast<QThread*>(this)); // acquired by wait
}

} // namespace orv
