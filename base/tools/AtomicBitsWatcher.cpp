/*
 * Keeps one word of flag bits that setters change under a mutex, and lets threads sleep until it
 * changes. Waiters test their condition again in a loop after each wake-up, so a spurious or
 * unrelated one does no harm. stop() ends both kinds of waiting, and the stop state lasts until
 * reset() clears it.
 */
#include <orv/AtomicBits.h>

#include <orv/Log.h>

namespace orv {

AtomicBitsWatcher::AtomicBitsWatcher(unsigned int flags) : bits(flags) {}

AtomicBitsWatcher::~AtomicBitsWatcher() = default;

void AtomicBitsWatcher::set_flag(unsigned int b, bool on)
{
    XMutexLocker lock(&mutex);
    bits.setFlag(b, on);
    condition.wakeAll();
}

void AtomicBitsWatcher::set_flags(unsigned int value)
{
    XMutexLocker lock(&mutex);
    // Waiters are woken only if the word really differs afterwards; writing 5 over 5 wakes nobody.
    const unsigned int before = bits.flags();
    bits.set_flags(value, false);
    if (bits.flags() != before)
        condition.wakeAll();
}

void AtomicBitsWatcher::set_bit_number(unsigned int n, bool on)
{
    XMutexLocker lock(&mutex);
    const unsigned int before = bits.flags();
    bits.setBitNumber(n, on, false);
    if (bits.flags() != before)
        condition.wakeAll();
}

void AtomicBitsWatcher::reset()
{
    XMutexLocker lock(&mutex);
    stopFlag.store(false);
    bits.set_flags(0, false);
}

void AtomicBitsWatcher::stop()
{
    XMutexLocker lock(&mutex);
    stopFlag.store(true);
    condition.wakeAll();
}

unsigned int AtomicBitsWatcher::get_flags() const
{
    XMutexLocker lock(&mutex);
    return bits.flags();
}

bool AtomicBitsWatcher::is_flag(unsigned int b) const
{
    XMutexLocker lock(&mutex);
    return bits.isFlag(b);
}

QString AtomicBitsWatcher::toString() const
{
    return bits.toString();
}

void AtomicBitsWatcher::wait_until_bit_is_set(unsigned int b)
{
    {
        XMutexLocker lock(&mutex);
        while (!bits.isFlag(b)) {
            if (stopFlag.load())
                break;
            condition.wait(&mutex);
        }
    }
    if (stopFlag.load())
        logDebug("AtomicBitsWatcher::wait_until_bit_is_set - atomicFlagStop == true !");
}

void AtomicBitsWatcher::wait_stateChange()
{
    // Ends on a change of the word or on stop().
    XMutexLocker lock(&mutex);
    // The value on entry is the reference. A change undone before this thread holds the lock again
    // goes unnoticed: 1, then 3, then 1 keeps it waiting.
    const unsigned int remembered = bits.flags();
    while (bits.flags() == remembered && !stopFlag.load())
        condition.wait(&mutex);
}

} // namespace orv
