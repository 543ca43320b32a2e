#ifndef ORV_XTHREADWORKER_H
#define ORV_XTHREADWORKER_H

#include <orv/AtomicBits.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QThread>

namespace orv {

class XWorker;

// A long-lived thread that sleeps until it is given a worker, calls its work
// again and again while it is set, and ends between passes when told to stop.
class ORV_BASE_EXPORT XThreadWorker : private QThread
{
public:
    XThreadWorker();
    // Stops the thread and waits for it to end.
    ~XThreadWorker() override;

    // Null removes the work; the worker is not owned.
    void setWorker(XWorker* worker);
    XWorker* worker() const;
    bool isWorking() const;

    void startThreadInitial();
    // ms 0: do not wait for the thread to end.
    void stopThread(unsigned long ms);
    bool isThreadFinished() const { return QThread::isFinished(); }

    // Moves the object into this worker's thread.
    void moveQObject_to_this(QObject* object);

    void setDebug(bool on) { debug.store(on); }

protected:
    void run() override;

private:
    void announce();

    mutable QMutex mutex;
    XWorker* m_worker = nullptr;
    AtomicBitsWatcher watcher;
    XAtomic<bool> running{false};
    XAtomic<bool> debug{false};
};

} // namespace orv

#endif
