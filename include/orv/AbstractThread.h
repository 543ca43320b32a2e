/*
 * Tracks the life stages of a thread object in one atomic word that other threads can query while
 * it runs. The class starts no thread itself; derived classes do that and keep the bits up to
 * date. RUNNING also controls break_sleep, so clearing it cuts a sleep short.
 */
#ifndef ORV_ABSTRACTTHREAD_H
#define ORV_ABSTRACTTHREAD_H

#include <orv/AtomicBits.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Base of thread objects: a state word with INITIALIZED, RUNNING, FINISHED, JOINED.
class ORV_BASE_EXPORT AbstractThread
{
public:
    // Each state is a bit of its own, so several can be set together: finished and joined give 4 +
    // 8 = 12. Test with the is methods rather than comparing the whole word.
    enum StateBits : unsigned int { INITIALIZED = 1, RUNNING = 2, FINISHED = 4, JOINED = 8 };

    AbstractThread() = default;
    AbstractThread(const AbstractThread& other) = default;
    AbstractThread(AbstractThread&& other) = default;
    AbstractThread& operator=(const AbstractThread& other) = default;
    AbstractThread& operator=(AbstractThread&& other) = default;
    virtual ~AbstractThread();

    virtual QString toString() const;

    bool isInitialized() const { return stateBits.isFlag(INITIALIZED); }
    bool isRunning() const { return stateBits.isFlag(RUNNING); }
    bool isFinished() const { return stateBits.isFlag(FINISHED); }
    bool isJoined() const { return stateBits.isFlag(JOINED); }

    void setInitialized(bool on);
    void setRunning(bool on);
    void setFinished(bool on);

    AtomicBits& bits() { return stateBits; }
    const AtomicBits& bits() const { return stateBits; }

    // Sleeps up to ms milliseconds while RUNNING is set.
    void break_sleep(unsigned int ms);

    static QString stateToString(unsigned int flags);

protected:
    // Protected, unlike the other setters, so that only the class hierarchy can declare a thread
    // joined.
    void setJoined(bool on);

    AtomicBits stateBits;
};

} // namespace orv

#endif
