#ifndef ORV_LUMEX_XPROPERTIES_H
#define ORV_LUMEX_XPROPERTIES_H

#include <orv/Log.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

namespace orv {

// One property: its name and its value.
template <typename KEY>
struct XOrvProperty
{
    KEY key;
    QVariant value;
};

// Base of the property stores: one process-wide debug switch.
class ORV_LUMEX_EXPORT AbstractProperties
{
public:
    virtual ~AbstractProperties() = default;

    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }

protected:
    static XAtomic<bool> atomicFlagDebug;
};

// An observable map of properties. setProperty may be called from any thread; the map is written and
// the listeners fired in the GUI thread only. A store must outlive the jobs it hands to the GUI thread.
template <typename KEY>
class XProperties : public AbstractProperties
{
public:
    // more sets than this within one millisecond slow the caller down
    static constexpr unsigned long long MAX_SETS_PER_MS = 10;
    static constexpr unsigned long SLEEP_MS = 100;

    XProperties() : enabled(true) {}

    void setProperty(const KEY& key, const XOrvProperty<KEY>& property)
    {
        const unsigned long long now = getMilliseconds();
        if (now == timeLastSet) {
            if (countSameMillisecond.fetch_add(1) + 1 > MAX_SETS_PER_MS) {
                logWarning("XProperties<KEY>::setProperty, more than 10 Properties/Millisecond ! -  "
                           "sleep for 100 ms now");
                QThread::msleep(SLEEP_MS);
            }
        } else {
            countSameMillisecond.exchange(0);
        }
        timeLastSet = now;
        if (qt::is_Gui_Thread()) {
            if (isDebug())
                logDebug("XProperties::set, GUI thread");
            const XOrvProperty<KEY> copy = property;
            properties[key] = copy;
            if (enabled.load())
                listenerChanged.fire(copy);
            return;
        }
        if (isDebug())
            logDebug("XProperties::set, OTHER thread");
        qt::run_in_Gui_Thread([this, key, property]() {
            {
                QMutexLocker lock(&mutex);
                properties[key] = property;
            }
            if (enabled.load())
                listenerChanged.fire(property);
        });
    }

    // the stored property of key, or one with an invalid value; GUI thread
    XOrvProperty<KEY> getProperty(const KEY& key) const
    {
        const auto it = properties.constFind(key);
        return it == properties.constEnd() ? XOrvProperty<KEY>{key, QVariant()} : it.value();
    }
    bool isEnabled() const { return enabled.load(); }
    void setEnabled(bool on) { enabled.store(on); }
    unsigned long long getCountSameMillisecond() const { return countSameMillisecond.load(); }

    XEventListener<std::function<void(const XOrvProperty<KEY>&)>> listenerChanged;

private:
    XAtomic<bool> enabled;
    QMap<KEY, XOrvProperty<KEY>> properties;
    QMutex mutex;
    std::atomic<unsigned long long> countSameMillisecond{0};
    unsigned long long timeLastSet = 0;
};

} // namespace orv

#endif
