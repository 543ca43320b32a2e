#ifndef ORV_XMUTEXLOCKER_H
#define ORV_XMUTEXLOCKER_H

#include <QMutex>

namespace orv {

// Scoped lock on a mutex; a null mutex locks nothing. Locks on every thread.
class XMutexLocker
{
public:
    explicit XMutexLocker(QMutex* m) : mutex(m)
    {
        if (mutex)
            mutex->lock();
    }
    explicit XMutexLocker(QRecursiveMutex* m) : recursiveMutex(m)
    {
        if (recursiveMutex)
            recursiveMutex->lock();
    }
    ~XMutexLocker() { unlock(); }

    XMutexLocker(const XMutexLocker&) = delete;
    XMutexLocker& operator=(const XMutexLocker&) = delete;

    // Releases the lock early; the destructor then does nothing.
    void unlock()
    {
        if (mutex)
            mutex->unlock();
        if (recursiveMutex)
            recursiveMutex->unlock();
        mutex = nullptr;
        recursiveMutex = nullptr;
    }

private:
    QMutex* mutex = nullptr;
    QRecursiveMutex* recursiveMutex = nullptr;
};

} // namespace orv

#endif
