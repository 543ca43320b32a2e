/*
 * Brings functions and events to the thread of the application object. On that thread run calls
 * the function at once or after a delay; from other threads it wraps the function in an event for
 * post, which puts it in Qt's event queue. Without an application object isGuiThread answers true
 * and post runs the event in the calling thread.
 */
#include "GuiDispatch.h"

#include <orv/ErrorHandling.h>
#include <orv/KernelEvents.h>
#include <orv/XMutexLocker.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace orv {

QMutex& GuiDispatch::mutex()
{
    static QMutex instance;
    return instance;
}

bool GuiDispatch::isGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return true;
    QThread* thMain = app->thread();
    if (thMain == nullptr)
        ORV_FATAL_NULL("thMain == NULL");
    QThread* thCurrent = QThread::currentThread();
    if (thCurrent == nullptr)
        ORV_FATAL_NULL("thCurrent == NULL");
    return thMain == thCurrent;
}

void GuiDispatch::run(std::function<void()> fn, unsigned long long ms)
{
    if (!isGuiThread()) {
        // The delay is not passed on: from another thread the function is queued at once, whatever
        // ms is.
        post(new XLambda_GUI_Event(fn));
        return;
    }
    if (ms == 0) {
        fn();
        return;
    }
    // bound to the application object: dropped when it is gone
    QCoreApplication* app = QCoreApplication::instance();
    QTimer::singleShot(static_cast<int>(ms), app, [fn]() { fn(); });
}

void GuiDispatch::post(KernelEvents* event)
{
    XMutexLocker lock(&mutex());
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        // Unlocked first because the event may call post again and a QMutex is not recursive.
        lock.unlock();
        std::unique_ptr<KernelEvents> owned(event);
        owned->runMethod();
        return;
    }
    // From here on Qt owns the event and deletes it after delivery.
    QCoreApplication::postEvent(app, event, Qt::NormalEventPriority);
}

} // namespace orv
