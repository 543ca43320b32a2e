#include <orv/XThread.h>

#include "HelperThread.h"

#include <orv/Log.h>
#include <orv/XMutexLocker.h>

#include <chrono>
#include <thread>

namespace orv {

XThread::XThread()
{
    stateBits.set_flags(INITIALIZED, false);
}

XThread::~XThread()
{
    // a running thread must not outlive its object
    if (helper != nullptr) {
        stopRequested.store(true);
        setRunning(false);
        helper->wait();
        delete helper;
        helper = nullptr;
    }
}

QString XThread::toString() const
{
    return QString("XTHREAD [%1]").arg(threadId.load());
}

void XThread::start()
{
    XMutexLocker lock(&mutex);
    if (helper != nullptr) {
        // one run at a time: a started, running or not yet joined run blocks a new start
        return;
    }
    stopRequested.store(false);
    helper = new HelperThread(this);
    helper->start(QThread::InheritPriority);
}

void XThread::stop()
{
    XMutexLocker lock(&mutex);
    stopLocked();
}

void XThread::stopLocked()
{
    if (helper == nullptr)
        return;
    stopRequested.store(true);
    if (isRunning())
        setRunning(false);
}

void XThread::joinLocked()
{
    if (helper == nullptr || isRunning() || isJoined())
        return;
    reapLocked();
}

void XThread::reapLocked()
{
    helper->wait();
    delete helper;
    helper = nullptr;
    setJoined(true);
}

void XThread::join()
{
    XMutexLocker lock(&mutex);
    joinLocked();
}

void XThread::stopJoin()
{
    XMutexLocker lock(&mutex);
    if (helper == nullptr)
        return;
    stopLocked();
    // the run ends now even if it sets RUNNING only after this point
    reapLocked();
}

void XThread::run()
{
    logDebug("XThread::run - overwrite me");
    while (isRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        logDebug("XThread::run, *this thread has _threadId:$", threadId.load());
    }
    logDebug("XThread::~run - overwrite me");
}

void XThread::afterRun() {}

} // namespace orv
