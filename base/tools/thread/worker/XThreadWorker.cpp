/*
 * Calls work() of the current XWorker over and over on its own thread until it is stopped, and
 * waits on the watcher word while there is none. setWorker and stopThread store their change and
 * then announce it to wake that wait. The mutex guards the pointer, not the worker behind it.
 */
#include <orv/XThreadWorker.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TsanHooks.h>
#include <orv/XMutexLocker.h>
#include <orv/XWorker.h>

namespace orv {

namespace {
constexpr unsigned int ANNOUNCED = 1;
}

XThreadWorker::XThreadWorker() : QThread(nullptr), watcher(0) {}

XThreadWorker::~XThreadWorker()
{
    // a QThread destroyed while it runs aborts the program
    running.store(false);
    // Wakes a run that waits without a worker; the wait below would not end otherwise.
    announce();
    QThread::wait();
}

void XThreadWorker::announce()
{
    watcher.set_flags(ANNOUNCED);
}

void XThreadWorker::setWorker(XWorker* w)
{
    {
        XMutexLocker lock(&mutex);
        // The former worker may still be inside work() when this returns, so its owner must not
        // delete it right away.
        m_worker = w;
    }
    announce();
}

XWorker* XThreadWorker::worker() const
{
    XMutexLocker lock(&mutex);
    return m_worker;
}

bool XThreadWorker::isWorking() const
{
    if (!running.load())
        return false;
    XMutexLocker lock(&mutex);
    return m_worker != nullptr;
}

void XThreadWorker::startThreadInitial()
{
    running.store(true);
    QThread::start(QThread::InheritPriority);
}

void XThreadWorker::stopThread(unsigned long ms)
{
    running.store(false);
    announce();
    // With 0 the stop is requested without waiting. Otherwise the caller waits up to ms, and a
    // thread that is still busy then is logged and left running.
    if (ms == 0)
        return;
    if (!QThread::wait(ms))
        logWarning("XThreadWorker::stopThread, thread not really finished");
}

void XThreadWorker::moveQObject_to_this(QObject* object)
{
    if (!object)
        ORV_FATAL_NULL("object == NULL");
    // Qt requires that the object has no parent and that the call comes from the thread the object
    // lives in.
    object->moveToThread(this);
}

void XThreadWorker::run()
{
    tsanAcquire(static_cast<QThread*>(this)); // released by start
    if (debug)
        logDebug("XThreadWorker::run");
    while (running.load()) {
        XWorker* current = worker();
        if (current) {
            current->work();
            continue;
        }
        // an announcement made since the look at the work leaves the word at 1: no wait then
        watcher.wait_until_bit_is_set(ANNOUNCED);
        if (debug)
            logDebug("XThreadWorker::run, after state change");
        watcher.set_flags(0);
    }
    if (debug)
        logDebug("XThreadWorker::~run");
    tsanRelease(static_cast<QThread*>(this)); // acquired by wait
}

} // namespace orv
