#ifndef ORV_LUMEX_XSTATEMACHINE_H
#define ORV_LUMEX_XSTATEMACHINE_H

#include <orv/AtomicBits.h>
#include <orv/Log.h>
#include <orv/XAtomic.h>
#include <orv/XWorker.h>

#include <QString>

namespace orv {

// A worker whose state is an atomic flag word of T bits. Other threads drive it by
// setting and clearing bits through bitsRef().
template <typename T>
class XStateMachine : public XWorker
{
protected:
    AtomicBits bits;

public:
    XStateMachine() : bits(0) {}
    XStateMachine(const XStateMachine& other)
        : XWorker(other), bits(other.bits.flags()), atomicDebug(other.atomicDebug.load())
    {}
    XStateMachine& operator=(const XStateMachine& other)
    {
        XWorker::operator=(other);
        bits.set_flags(other.bits.flags(), false);
        atomicDebug.store(other.atomicDebug.load());
        return *this;
    }
    ~XStateMachine() override
    {
        if (XWorker::atomicDebugFlag)
            logDebug("XStateMachine<T>::~XStateMachine()");
    }

    virtual QString realTypeAsString() { return QStringLiteral("XStateMachine"); }

    unsigned int getBits() const { return bits.flags(); }
    AtomicBits& bitsRef() { return bits; }

    // Logs successful opens and closes at TEST level.
    XAtomic<bool> atomicDebug{false};
};

} // namespace orv

#endif
