#ifndef ORV_XTHREAD_H
#define ORV_XTHREAD_H

#include <orv/AbstractThread.h>
#include <orv/base_export.h>

#include <QMutex>

#include <atomic>

namespace orv {

class HelperThread;

// A thread object run on a dedicated thread; run loops while isRunning().
class ORV_BASE_EXPORT XThread : public AbstractThread
{
    friend class HelperThread;

public:
    XThread();
    ~XThread() override;

    QString toString() const override;

    virtual void start();
    virtual void stop();
    virtual void join();
    virtual void stopJoin();

    unsigned int threadID() const { return threadId.load(); }

protected:
    virtual void run();
    virtual void afterRun();

private:
    void stopLocked();
    void joinLocked();
    // Waits for the helper thread and drops it.
    void reapLocked();

    std::atomic<unsigned int> threadId{0};
    std::atomic<bool> stopRequested{false}; // a stop that came before the run set RUNNING
    HelperThread* helper = nullptr;
    QMutex mutex;
};

} // namespace orv

#endif
