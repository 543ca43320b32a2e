#include "common/ProcessUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace orvtest {

namespace {

void deliver(PostedDeletes deletes)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    if (deletes == PostedDeletes::Run)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool processUntil(const std::function<bool()>& done, int timeoutMs, PostedDeletes deletes)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            // a process held still past the deadline (a busy machine) has its due timers and posted
            // events waiting: they get one more round before the wait gives up
            deliver(deletes);
            break;
        }
        deliver(deletes);
        if (!done())
            QThread::usleep(200);
    }
    return done();
}

} // namespace orvtest
