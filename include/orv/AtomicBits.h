/*
 * Shares 32 flags between threads and tells others when they change. AtomicBits holds the word and
 * reports through an info callback and two kinds of listeners; its emit setting governs the plain
 * setters, while the underscore setters take the choice as an argument. TransactionAtomicBits
 * borrows such a word for a scope to bundle its reports. AtomicBitsWatcher combines a word with a
 * mutex and a wait condition, so that threads can sleep until something changes or stop is called.
 */
#ifndef ORV_ATOMICBITS_H
#define ORV_ATOMICBITS_H

#include <orv/base_export.h>
#include <orv/XEventListener.h>

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace orv {

// The incomplete type is enough for the shared_ptr member, which takes its deleter along when the
// object is created.
class LifeToken;

// A plain value holding one T; argument type of the change listeners.
template <typename T>
class BitFlags
{
public:
    // Not explicit, so a plain T can be passed where a BitFlags is expected.
    BitFlags(T v = T()) : value(v) {}
    T flags() const { return value; }
    operator T() const { return value; }
    // True when at least one of the given bits is set: a value of 4 passes isFlag(6). A mask of 0
    // gives false.
    bool isFlag(T bits) const { return (value & bits) != 0; }
    bool operator==(const BitFlags& other) const { return value == other.value; }
    bool operator!=(const BitFlags& other) const { return value != other.value; }

    T value;
};

// With these three overloads a plain int is ambiguous and must be cast to the width wanted.
ORV_BASE_EXPORT QString bitsToString(unsigned char value, bool withValue);
ORV_BASE_EXPORT QString bitsToString(unsigned short value, bool withValue);
ORV_BASE_EXPORT QString bitsToString(unsigned int value, bool withValue);

// Atomic 32-bit flag word with an info callback, change listeners (called in the
// changing thread) and GUI listeners (called in the GUI thread).
class ORV_BASE_EXPORT AtomicBits
{
public:
    using InfoCallBack = std::function<void(unsigned int, unsigned int)>;
    using ChangeCallBack = std::function<void(const BitFlags<unsigned int>&, const BitFlags<unsigned int>&)>;
    using GuiCallBack = std::function<void(AtomicBits&)>;

    AtomicBits(unsigned int flags = 0);
    // The mutex and the atomics cannot be copied, so copying and moving need hand-written bodies;
    // a new member must be considered there too.
    AtomicBits(const AtomicBits& other);
    AtomicBits(AtomicBits&& other);
    AtomicBits& operator=(const AtomicBits& other);
    AtomicBits& operator=(AtomicBits&& other);
    AtomicBits& operator=(unsigned int flags);
    ~AtomicBits();

    // reading
    unsigned int flags() const { return word.load(); }
    operator unsigned int() const { return word.load(); }
    // Each reading method loads the word anew, so lowPart and highPart called in turn may belong
    // to different states. Where they must match, split one result of flags(): 0x00020001 has the
    // parts 1 and 2.
    unsigned short lowPart() const { return static_cast<unsigned short>(word.load() & 0xFFFFu); }
    unsigned short highPart() const { return static_cast<unsigned short>(word.load() >> 16); }
    bool isFlag(unsigned int bits) const { return (word.load() & bits) != 0; }
    // This tests for bits and does not compare values: a word of 5 equals 4 as well as 5, and a
    // word of 0 does not equal 0. Use flags() for a true comparison.
    bool operator==(unsigned int bits) const { return isFlag(bits); }
    bool operator!=(unsigned int bits) const { return !isFlag(bits); }
    // Without the int overloads, comparing with a literal such as 4 would be ambiguous between the
    // unsigned overload and the built-in comparison through the conversion operator.
    bool operator==(int bits) const { return isFlag(static_cast<unsigned int>(bits)); }
    bool operator!=(int bits) const { return !isFlag(static_cast<unsigned int>(bits)); }
    // Needed as a test of its own, because isFlag(0) is false for every word.
    bool isZeroFlags() const { return word.load() == 0; }
    bool isEmitChanges() const { return emitChanges.load(); }
    InfoCallBack infoCallBack() const;

    // settings
    void setEmitChanges(bool on) { emitChanges.store(on); }
    void setInfoCallBack(const InfoCallBack& callback);

    // changes notified only while emit-changes is on
    bool setFlag(unsigned int bits, bool on = true);
    bool delFlag(unsigned int bits) { return setFlag(bits, false); }
    unsigned int operator+=(unsigned int bits);
    unsigned int operator-=(unsigned int bits);
    bool toggleFlag(unsigned int bits);
    void resetFlags();
    void setLowPart(unsigned short v);
    void setHighPart(unsigned short v);

    // changes whose notification the caller chooses
    bool set_flag(unsigned int bits, bool on, bool fire, bool onlyIfChanged);
    bool toggle_flag(unsigned int bits, bool fire);
    unsigned int setBitNumber(unsigned int n, bool on, bool fire);
    void set_flags(unsigned int value, bool fire);
    void reset_flags(bool fire);

    QString toString() const;

    XEventListener<ChangeCallBack> listenerChanges;
    XEventListener<GuiCallBack> listenerGui;

private:
    void notify(unsigned int oldValue, unsigned int newValue, bool withInfo);
    void callInfo(unsigned int oldValue, unsigned int newValue);
    void fireEventToGuiThread();

    // Guards the callback, since a std::function cannot be replaced atomically while another
    // thread copies it. Mutable so that the const getter can lock it.
    mutable QMutex infoMutex;
    InfoCallBack info;
    std::atomic<unsigned int> word;
    std::atomic<bool> emitChanges{false};
    std::shared_ptr<LifeToken> lifeToken; // created on the first GUI dispatch
};

// Groups changes of a word into one info notification at its end.
class ORV_BASE_EXPORT TransactionAtomicBits
{
public:
    // Keeps a reference, so the word must outlive the transaction.
    explicit TransactionAtomicBits(AtomicBits& bits);
    ~TransactionAtomicBits();
    // A copy would end separately and report the same changes a second time.
    TransactionAtomicBits(const TransactionAtomicBits&) = delete;
    TransactionAtomicBits& operator=(const TransactionAtomicBits&) = delete;

    // Constant true, so that a transaction can be declared in an if condition and last exactly for
    // that statement.
    explicit operator bool() const { return true; }

private:
    AtomicBits& bits;
    bool emitChangesBefore;
    unsigned int valueBefore;
};

// A flag word with which threads wait until bits are set or the word changes.
// stop() ends every wait.
class ORV_BASE_EXPORT AtomicBitsWatcher
{
public:
    explicit AtomicBitsWatcher(unsigned int flags = 0);
    virtual ~AtomicBitsWatcher();

    void set_flag(unsigned int bits, bool on);
    void set_flags(unsigned int value);
    void set_bit_number(unsigned int n, bool on);
    void reset();
    void stop();

    unsigned int get_flags() const;
    bool is_flag(unsigned int bits) const;
    bool is_running() const { return !stopFlag.load(); }
    // Hands out the watcher's own mutex. QMutex is not recursive by default, so a caller holding
    // it would deadlock in any method that locks it again.
    QMutex* get_mutex() { return &mutex; }
    QString toString() const;

    // Also returns after stop, so the caller must check is_flag or is_running before relying on
    // the bits.
    void wait_until_bit_is_set(unsigned int bits);
    void wait_stateChange();

private:
    AtomicBits bits;
    std::atomic<bool> stopFlag{false};
    // The word is atomic, but waiting still needs this mutex: a change made between a waiter's
    // check and its sleep would otherwise wake nobody and be missed.
    mutable QMutex mutex;
    QWaitCondition condition;
};

} // namespace orv

#endif
