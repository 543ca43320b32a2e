/*
 * Runs a task on a pool, records its progress in state bits and can report start and finish to
 * listeners in the GUI thread. run sets the bits around runCustom, prepareListener ties relay to
 * changes of the bits, and relay sends calls that fire the listeners. Those calls hold the shared
 * token instead of the task, so they do nothing once the task is destroyed.
 */
#include <orv/XLightweightThread.h>

#include <orv/TsanHooks.h>

#include "LifeToken.h"

#include <orv/Log.h>
#include <orv/ThreadTools.h>

namespace orv {

XLightweightThread::XLightweightThread() : lifeToken(std::make_shared<LifeToken>(this))
{
    stateBits.set_flags(INITIALIZED, false);
}

XLightweightThread::XLightweightThread(XLightweightThread&& other)
    : QRunnable(), AbstractThread(), lifeToken(std::make_shared<LifeToken>(this))
{
    // The auto-delete setting and the listeners are taken over, but not the token: calls already
    // queued for the other object hold its token and must still find that object.
    setAutoDelete(other.autoDelete());
    listenerStarted.swapCallbacks(other.listenerStarted);
    listenerFinished.swapCallbacks(other.listenerFinished);
}

XLightweightThread& XLightweightThread::operator=(XLightweightThread&& other)
{
    if (this != &other) {
        listenerStarted.swapCallbacks(other.listenerStarted);
        listenerFinished.swapCallbacks(other.listenerFinished);
    }
    return *this;
}

XLightweightThread::~XLightweightThread()
{
    // queued GUI calls of this task are dropped from now on
    lifeToken->release();
}

void XLightweightThread::run()
{
    tsanAcquire(static_cast<QRunnable*>(this)); // started on a pool
    // FINISHED goes first because relay looks at the whole value: with both bits set it would
    // report a finish along with the start.
    setFinished(false);
    setRunning(true);
    runCustom();
    setRunning(false);
    setFinished(true);
    tsanPoolRunEnded();
}

void XLightweightThread::runCustom()
{
    logDebug("XLightweightThread::run_custom, override me");
}

void XLightweightThread::reuse()
{
    // Makes a kept task look as if it had not run, so that FINISHED from the earlier run is not
    // taken for the end of the next.
    setFinished(false);
    setRunning(false);
}

void XLightweightThread::enableListener(bool on)
{
    stateBits.setEmitChanges(on);
}

void XLightweightThread::relay()
{
    // The calls copy this pointer, which keeps the token itself alive when they run after the task
    // is gone.
    std::shared_ptr<LifeToken> token = lifeToken;
    const unsigned int value = stateBits.flags();
    if (value & FINISHED) {
        qt::run_in_Gui_Thread(
            [token]() {
                token->runIfAlive<XLightweightThread>([](XLightweightThread* task) { task->listenerFinished.fire(); });
            },
            0);
    }
    if (value & RUNNING) {
        qt::run_in_Gui_Thread(
            [token]() {
                token->runIfAlive<XLightweightThread>([](XLightweightThread* task) { task->listenerStarted.fire(); });
            },
            0);
    }
}

void XLightweightThread::prepareListener(bool on)
{
    if (on) {
        // The id is kept because the listener can be removed again only with it.
        relayId = stateBits.listenerChanges.set(
            [this](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) { relay(); });
        return;
    }
    if (stateBits.listenerChanges.remove(relayId))
        logDebug("XLightweightThread::prepareListener, listener removed");
}

QString XLightweightThread::toString() const
{
    return AbstractThread::toString();
}

} // namespace orv
