/*
 * Carries one run of an XThread, setting the owner's state bits and thread id around its run and
 * calling afterRun last.
 */
#include "HelperThread.h"

#include <orv/ThreadTools.h>
#include <orv/TsanHooks.h>
#include <orv/XThread.h>

namespace orv {

HelperThread::HelperThread(XThread* o) : owner(o) {}

HelperThread::~HelperThread() = default;

void HelperThread::run()
{
    tsanAcquire(static_cast<QThread*>(this)); // released by start
    owner->setRunning(true);
    // A stop requested before RUNNING was set would be overwritten by that set. It is picked up
    // here, so owner->run starts with RUNNING clear.
    if (owner->stopRequested.exchange(false))
        owner->setRunning(false);
    owner->setJoined(false);
    owner->threadId.store(getCurrentThreadID());
    owner->run();
    owner->setRunning(false);
    owner->setFinished(true);
    owner->afterRun();
    tsanRelease(static_cast<QThread*>(this)); // acquired by wait
}

} // namespace orv
