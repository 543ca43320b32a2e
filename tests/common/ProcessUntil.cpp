#include "common/ProcessUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace orvtest {

bool processUntil(const std::function<bool()>& done, int timeoutMs, PostedDeletes deletes)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
        if (deletes == PostedDeletes::Run)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done())
            QThread::usleep(200);
    }
    return done();
}

} // namespace orvtest
