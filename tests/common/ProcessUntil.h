#ifndef ORV_TESTS_PROCESS_UNTIL_H
#define ORV_TESTS_PROCESS_UNTIL_H

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace orvtest {

// Delivers posted events until done() holds or the deadline passes.
// The bound is wall time, not a number of rounds: a loaded machine may start pool threads late.
template <typename Pred>
bool processUntil(Pred done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
        if (!done())
            QThread::usleep(200);
    }
    return done();
}

} // namespace orvtest

#endif
