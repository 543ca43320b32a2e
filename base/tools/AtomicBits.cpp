/*
 * Keeps 32 flags in one atomic word and tells listeners about changes. Methods that report change
 * the word first and then pass on the old and new values: listenerChanges is fired directly,
 * listenerGui through a call handed to the GUI thread, and some methods also call the info
 * callback. Some report when emitChanges is set, others when their fire argument says so. A shared
 * LifeToken lets a pending GUI call find out whether the object still exists. The bitsToString
 * functions render flag values as text.
 */
#include <orv/AtomicBits.h>

#include "thread/LifeToken.h"

#include <orv/Log.h>
#include <orv/ThreadTools.h>

namespace orv {

AtomicBits::AtomicBits(unsigned int flags) : word(flags) {}

// Only the flag word is copied, so the copy starts without the source's listeners.
AtomicBits::AtomicBits(const AtomicBits& other) : word(other.word.load()) {}

AtomicBits::AtomicBits(AtomicBits&& other) : word(other.word.load()), emitChanges(other.emitChanges.load())
{
    listenerChanges.swapCallbacks(other.listenerChanges);
    listenerGui.swapCallbacks(other.listenerGui);
    // The source is left with no flags set and notifications off.
    other.word.store(0);
    other.emitChanges.store(false);
}

AtomicBits& AtomicBits::operator=(const AtomicBits& other)
{
    if (this != &other) {
        word.store(other.word.load());
        emitChanges.store(other.emitChanges.load());
    }
    return *this;
}

AtomicBits& AtomicBits::operator=(AtomicBits&& other)
{
    if (this != &other) {
        word.store(other.word.load());
        emitChanges.store(other.emitChanges.load());
        listenerChanges.swapCallbacks(other.listenerChanges);
        listenerGui.swapCallbacks(other.listenerGui);
        other.word.store(0);
        other.emitChanges.store(false);
    }
    return *this;
}

AtomicBits& AtomicBits::operator=(unsigned int flags)
{
    word.store(flags);
    return *this;
}

AtomicBits::~AtomicBits()
{
    // A GUI call still queued holds its own reference to the token; releasing it here stops that
    // call from using the destroyed object.
    std::shared_ptr<LifeToken> token = std::atomic_load(&lifeToken);
    if (token)
        token->release();
}

AtomicBits::InfoCallBack AtomicBits::infoCallBack() const
{
    XMutexLocker lock(&infoMutex);
    return info;
}

void AtomicBits::setInfoCallBack(const InfoCallBack& callback)
{
    XMutexLocker lock(&infoMutex);
    info = callback;
}

void AtomicBits::callInfo(unsigned int oldValue, unsigned int newValue)
{
    // Works on a copy, so the mutex isn't held while the callback runs and the callback may itself
    // call setInfoCallBack.
    InfoCallBack callback = infoCallBack();
    if (callback)
        callback(oldValue, newValue);
}

void AtomicBits::notify(unsigned int oldValue, unsigned int newValue, bool withInfo)
{
    listenerChanges.fire(BitFlags<unsigned int>(oldValue), BitFlags<unsigned int>(newValue));
    fireEventToGuiThread();
    if (withInfo)
        callInfo(oldValue, newValue);
}

void AtomicBits::fireEventToGuiThread()
{
    // Nobody to call: skip the dispatch.
    if (!listenerGui.isEnabled() || listenerGui.isEmpty())
        return;
    std::shared_ptr<LifeToken> token = std::atomic_load(&lifeToken);
    if (!token) {
        auto created = std::make_shared<LifeToken>(this);
        // Created on first need. If another thread stored one first, the exchange fails and loads
        // that one into token, so both share a single token.
        if (std::atomic_compare_exchange_strong(&lifeToken, &token, created))
            token = created;
    }
    // Captures the token, not this, because the object may be gone by the time the call runs.
    qt::run_in_Gui_Thread(
        [token]() { token->runIfAlive<AtomicBits>([](AtomicBits* bits) { bits->listenerGui.fire(*bits); }); }, 0);
}

bool AtomicBits::setFlag(unsigned int bits, bool on)
{
    const unsigned int oldValue = word.load();
    if (on)
        word.fetch_or(bits);
    else
        word.fetch_and(~bits);
    // Reported even when the bits already had the requested state.
    if (emitChanges.load())
        notify(oldValue, word.load(), true);
    return on;
}

unsigned int AtomicBits::operator+=(unsigned int bits)
{
    setFlag(bits, true);
    return word.load();
}

unsigned int AtomicBits::operator-=(unsigned int bits)
{
    setFlag(bits, false);
    return word.load();
}

bool AtomicBits::toggleFlag(unsigned int bits)
{
    return setFlag(bits, !isFlag(bits));
}

void AtomicBits::resetFlags()
{
    const unsigned int oldValue = word.exchange(0);
    if (emitChanges.load())
        notify(oldValue, word.load(), true);
}

void AtomicBits::setLowPart(unsigned short v)
{
    const unsigned int oldValue = word.exchange(v);
    if (emitChanges.load())
        callInfo(oldValue, word.load());
}

void AtomicBits::setHighPart(unsigned short v)
{
    // Replaces the high half and keeps the low half.
    unsigned int oldValue = word.load();
    // A failed exchange reloads oldValue, so a low half changed meanwhile by another thread is
    // kept. 0x00010002 with v = 5 becomes 0x00050002. The cast keeps the shift unsigned, since v
    // would otherwise be promoted to int.
    while (!word.compare_exchange_weak(oldValue, (oldValue & 0xFFFFu) | (static_cast<unsigned int>(v) << 16))) {}
    if (emitChanges.load())
        callInfo(oldValue, word.load());
}

bool AtomicBits::set_flag(unsigned int bits, bool on, bool fire, bool onlyIfChanged)
{
    const unsigned int oldValue = word.load();
    if (on)
        word.fetch_or(bits);
    else
        word.fetch_and(~bits);
    if (!fire)
        return on;
    const unsigned int newValue = word.load();
    listenerChanges.fire(BitFlags<unsigned int>(oldValue), BitFlags<unsigned int>(newValue));
    // onlyIfChanged limits just the GUI event; listenerChanges has already fired either way.
    if (!onlyIfChanged) {
        logDebug(4, "AtomicBits::set_flag - fire in gui thread");
        fireEventToGuiThread();
    } else if (newValue != oldValue) {
        fireEventToGuiThread();
    }
    return on;
}

bool AtomicBits::toggle_flag(unsigned int bits, bool fire)
{
    return set_flag(bits, !isFlag(bits), fire, false);
}

unsigned int AtomicBits::setBitNumber(unsigned int n, bool on, bool fire)
{
    // Numbers wrap at 32, so 33 means bit 1, and the shift stays below the word width.
    const unsigned int bit = 1u << (n % 32u);
    const unsigned int oldValue = word.load();
    if (on)
        word.fetch_or(bit);
    else
        word.fetch_and(~bit);
    const unsigned int newValue = word.load();
    // emitChanges governs the info callback here, while fire governs the listeners.
    if (emitChanges.load())
        callInfo(oldValue, newValue);
    if (fire) {
        listenerChanges.fire(BitFlags<unsigned int>(oldValue), BitFlags<unsigned int>(newValue));
        logTest("EMIT ?");
        fireEventToGuiThread();
    }
    return newValue;
}

void AtomicBits::set_flags(unsigned int value, bool fire)
{
    const unsigned int oldValue = word.exchange(value);
    if (fire)
        notify(oldValue, word.load(), true);
}

void AtomicBits::reset_flags(bool fire)
{
    const unsigned int oldValue = word.exchange(0);
    // Unlike set_flags, this leaves the info callback out.
    if (fire)
        notify(oldValue, word.load(), false);
}

QString AtomicBits::toString() const
{
    const unsigned int value = word.load();
    return QString("%1, (low:%2,high:%3)").arg(bitsToString(value, true)).arg(value & 0xFFFFu).arg(value >> 16);
}

// ---------------------------------------------------------------------------

namespace {

QString bitPattern(unsigned int value, int bitCount)
{
    QString pattern;
    // Lowest bit first, with '_' between nibbles and three spaces between bytes: value 5 in 8 bits
    // gives "1010_0000".
    for (int bit = 0; bit < bitCount; ++bit) {
        if (bit != 0 && bit % 8 == 0)
            pattern += QLatin1String("   ");
        else if (bit != 0 && bit % 4 == 0)
            pattern += QLatin1Char('_');
        pattern += ((value >> bit) & 1u) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return pattern;
}

QString withOptionalValue(const QString& pattern, unsigned int value, bool withValue)
{
    if (!withValue)
        return pattern;
    return QString("( %1 ) = %2").arg(pattern).arg(value);
}

} // namespace

QString bitsToString(unsigned char value, bool withValue)
{
    return withOptionalValue(bitPattern(value, 8), value, withValue);
}

QString bitsToString(unsigned short value, bool withValue)
{
    return withOptionalValue(bitPattern(value, 16), value, withValue);
}

QString bitsToString(unsigned int value, bool withValue)
{
    return withOptionalValue(bitPattern(value, 32), value, withValue);
}

} // namespace orv
