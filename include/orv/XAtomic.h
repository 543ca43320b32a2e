/*
 * Lets a shared flag or counter be copied and assigned like a plain value, which std::atomic
 * itself forbids. A copy loads from one object and then stores into the other, so the pair is not
 * one atomic step.
 */
#ifndef ORV_XATOMIC_H
#define ORV_XATOMIC_H

#include <atomic>

namespace orv {

// A value read and written atomically with sequential consistency (bool or integral types).
template <typename T>
class XAtomic
{
public:
    XAtomic(T v = T()) noexcept : value(v) {}
    XAtomic(const XAtomic& other) noexcept : value(other.load()) {}
    XAtomic& operator=(const XAtomic& other) noexcept
    {
        store(other.load());
        return *this;
    }
    XAtomic& operator=(T v) noexcept
    {
        store(v);
        return *this;
    }

    operator T() const noexcept { return load(); }
    T load() const noexcept { return value.load(std::memory_order_seq_cst); }
    void store(T v) noexcept { value.store(v, std::memory_order_seq_cst); }
    T exchange(T v) noexcept { return value.exchange(v, std::memory_order_seq_cst); }
    // On failure expected receives the value found, so a retry loop needs no extra load.
    bool compareExchange(T& expected, T desired) noexcept
    {
        return value.compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    }

    // integral forms
    T operator++() noexcept { return value.fetch_add(1) + 1; }
    // fetch_sub returns the old value, so 5 gives 4 here even if another thread changes the value
    // meanwhile.
    T operator--() noexcept { return value.fetch_sub(1) - 1; }
    T operator++(int) noexcept { return value.fetch_add(1); }
    T operator--(int) noexcept { return value.fetch_sub(1); }
    T operator+=(T v) noexcept { return value.fetch_add(v) + v; }
    T operator-=(T v) noexcept { return value.fetch_sub(v) - v; }

private:
    std::atomic<T> value;
};

} // namespace orv

#endif
