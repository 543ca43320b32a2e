/*
 * Silences an AtomicBits while this object lives, then restores its emit setting and, if that was
 * on and the flags differ, reports one combined change.
 */
#include <orv/AtomicBits.h>

namespace orv {

TransactionAtomicBits::TransactionAtomicBits(AtomicBits& b)
    : bits(b), emitChangesBefore(b.isEmitChanges()), valueBefore(b.flags())
{
    bits.setEmitChanges(false);
}

TransactionAtomicBits::~TransactionAtomicBits()
{
    bits.setEmitChanges(emitChangesBefore);
    const unsigned int now = bits.flags();
    if (emitChangesBefore && now != valueBefore) {
        AtomicBits::InfoCallBack callback = bits.infoCallBack();
        if (callback)
            callback(valueBefore, now);
    }
}

} // namespace orv
