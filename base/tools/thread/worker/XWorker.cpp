/*
 * Forms the base for work that a worker thread repeats; one static flag switches the debug lines
 * of all instances.
 */
#include <orv/XWorker.h>

#include <orv/Log.h>

#include <QThread>

namespace orv {

XAtomic<bool> XWorker::atomicDebugFlag(false);

XWorker::XWorker()
{
    if (atomicDebugFlag)
        logDebug("XWorker::XWorker");
}

XWorker::XWorker(const XWorker&) {}

XWorker& XWorker::operator=(const XWorker&)
{
    return *this;
}

XWorker::~XWorker()
{
    if (atomicDebugFlag)
        logDebug("XWorker::~XWorker");
}

int XWorker::work()
{
    // Keeps a loop that repeats this default from spinning.
    QThread::msleep(1000);
    logDebug("XWork::work - overwrite me!");
    return 0;
}

} // namespace orv
