#ifndef ORV_DISPOSER_H
#define ORV_DISPOSER_H

#include <orv/base_export.h>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace orv {

// Frees what it is given on a thread of its own, in the order given: a list of a million names
// takes the thread that frees it hundreds of milliseconds. The thread starts with the first value
// and ends with the disposer, which frees what is left first. Without a thread a value is freed
// at once, by the caller.
class ORV_BASE_EXPORT Disposer
{
public:
    Disposer();
    ~Disposer();
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;

    // Takes the value (left empty) and frees it later; with trim, the heap gives what it holds
    // free back to the system once nothing else waits.
    template <typename T, typename = std::enable_if_t<!std::is_lvalue_reference<T>::value>>
    void dispose(T&& value, bool trim = false)
    {
        struct Held final : Item
        {
            explicit Held(T&& v) : value(std::move(v)) {}
            T value;
        };
        take(std::make_unique<Held>(std::move(value)), trim);
    }

    // Waits until everything given so far is freed.
    void drain();
    // values given and not yet freed
    std::size_t waiting() const;

private:
    struct Item
    {
        virtual ~Item() = default;
    };
    struct Private;

    void take(std::unique_ptr<Item> item, bool trim);

    std::unique_ptr<Private> d;
};

} // namespace orv

#endif
