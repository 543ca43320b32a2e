#ifndef ORV_XFUNCTIONWORKER_H
#define ORV_XFUNCTIONWORKER_H

#include <orv/AtomicBits.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QThread>

#include <functional>

namespace orv {

// A long-lived thread that sleeps until it is given a function, calls it again
// and again while it is set, and ends between calls when told to stop.
class ORV_BASE_EXPORT XFunctionWorker : private QThread
{
public:
    XFunctionWorker();
    // Stops the thread and waits for it to end.
    ~XFunctionWorker() override;

    // An empty function removes the work.
    void setWorker(std::function<int()> fn);
    std::function<int()> worker() const;
    bool isWorking() const;

    void startThreadInitial();
    // Does not wait for the thread to end.
    void stopThread();
    bool waitFinished(unsigned long ms) { return QThread::wait(ms); }
    bool isThreadFinished() const { return QThread::isFinished(); }

    void setDebug(bool on) { debug.store(on); }

protected:
    void run() override;

private:
    void announce();

    XAtomic<bool> debug{false};
    mutable QMutex mutex;
    std::function<int()> m_function;
    AtomicBitsWatcher watcher;
    XAtomic<bool> running{false};
};

} // namespace orv

#endif
