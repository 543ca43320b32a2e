#ifndef ORV_LIFETOKEN_H
#define ORV_LIFETOKEN_H

#include <orv/XMutexLocker.h>

#include <QMutex>

#include <memory>

namespace orv {

// Shared between an object and the calls it queued for the GUI thread: the object
// clears the owner in its destructor, a queued call runs only while the owner is set.
class LifeToken
{
public:
    explicit LifeToken(void* o) : owner(o) {}

    // Clears the owner; waits for a queued call that is running on another thread.
    void release()
    {
        XMutexLocker lock(&mutex);
        owner = nullptr;
    }

    // Runs fn(owner) under the token's lock when the owner still lives.
    template <typename T, typename Fn>
    void runIfAlive(Fn&& fn)
    {
        XMutexLocker lock(&mutex);
        if (owner)
            fn(static_cast<T*>(owner));
    }

private:
    QRecursiveMutex mutex;
    void* owner;
};

} // namespace orv

#endif
