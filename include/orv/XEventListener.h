#ifndef ORV_XEVENTLISTENER_H
#define ORV_XEVENTLISTENER_H

#include <orv/base_export.h>
#include <orv/XMutexLocker.h>

#include <QMutex>

#include <atomic>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace orv {

// Common base of every listener list: carries the enabled switch.
class ORV_BASE_EXPORT AbstractXEventListener
{
public:
    AbstractXEventListener() = default;
    virtual ~AbstractXEventListener();

    bool isEnabled() const { return enabled.load() != 0; }
    void enable(bool on) { enabled.store(on ? 1u : 0u); }

protected:
    std::atomic<unsigned int> enabled{0};
};

// A list of callbacks of type F (a std::function), fired in ascending id order.
// Firing calls a snapshot of the callbacks taken under the lock, so a callback may
// add to, remove from or replace the list that is firing it.
template <typename F>
class XEventListener : public AbstractXEventListener
{
public:
    XEventListener() { enable(true); }

    XEventListener(XEventListener&& other)
    {
        XMutexLocker lock(&other.mutex);
        callbacks = std::move(other.callbacks);
        other.callbacks.clear();
        nextId = other.nextId;
        other.nextId = 0;
        enable(true);
    }

    XEventListener(const XEventListener&) = delete;
    XEventListener& operator=(const XEventListener&) = delete;

    ~XEventListener() override = default;

    unsigned int add(const F& callback)
    {
        XMutexLocker lock(&mutex);
        return insertLocked(F(callback));
    }
    unsigned int add(F&& callback)
    {
        XMutexLocker lock(&mutex);
        return insertLocked(std::move(callback));
    }
    unsigned int operator+=(const F& callback) { return add(callback); }
    unsigned int operator+=(F&& callback) { return add(std::move(callback)); }

    // Replaces every callback by the given one.
    unsigned int set(const F& callback)
    {
        XMutexLocker lock(&mutex);
        callbacks.clear();
        return insertLocked(F(callback));
    }
    unsigned int set(F&& callback)
    {
        XMutexLocker lock(&mutex);
        callbacks.clear();
        return insertLocked(std::move(callback));
    }
    unsigned int operator=(const F& callback) { return set(callback); }
    unsigned int operator=(F&& callback) { return set(std::move(callback)); }

    bool remove(unsigned int id)
    {
        XMutexLocker lock(&mutex);
        return callbacks.erase(id) > 0;
    }

    void clear()
    {
        XMutexLocker lock(&mutex);
        callbacks.clear();
    }

    std::size_t size() const
    {
        XMutexLocker lock(&mutex);
        return callbacks.size();
    }
    bool isEmpty() const { return size() == 0; }

    // The last id handed out.
    unsigned int lastId() const
    {
        XMutexLocker lock(&mutex);
        return nextId;
    }

    // Exchanges the callbacks and the id counters of two lists.
    void swapCallbacks(XEventListener& other)
    {
        if (&other == this)
            return;
        QMutex* first = &mutex < &other.mutex ? &mutex : &other.mutex;
        QMutex* second = first == &mutex ? &other.mutex : &mutex;
        XMutexLocker lockFirst(first);
        XMutexLocker lockSecond(second);
        std::swap(callbacks, other.callbacks);
        std::swap(nextId, other.nextId);
    }

    template <typename... Args>
    void fire(Args&&... args) const
    {
        if (!isEnabled())
            return;
        for (const F& callback : snapshot())
            callback(args...);
    }

    // As fire, while goOn() holds: before the list is read and before each callback. Code that ran
    // may have freed the list's owner (a window closed inside a dialog), and the list with it.
    template <typename G, typename... Args>
    void fireWhile(const G& goOn, Args&&... args) const
    {
        if (!goOn() || !isEnabled())
            return;
        for (const F& callback : snapshot()) {
            if (!goOn())
                return;
            callback(args...);
        }
    }

private:
    std::vector<F> snapshot() const
    {
        std::vector<F> copy;
        XMutexLocker lock(&mutex);
        copy.reserve(callbacks.size());
        for (const auto& entry : callbacks)
            copy.push_back(entry.second);
        return copy;
    }

    unsigned int insertLocked(F&& callback)
    {
        const unsigned int candidate = nextId + 1;
        if (callbacks.count(candidate) != 0)
            return nextId;
        nextId = candidate;
        callbacks.emplace(candidate, std::move(callback));
        return candidate;
    }

    std::map<unsigned int, F> callbacks;
    unsigned int nextId = 0;
    mutable QMutex mutex;
};

} // namespace orv

#endif
