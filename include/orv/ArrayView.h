/*
 * Lets code read a run of elements from any contiguous storage without copying it, and prints them
 * in hex for diagnostics. The view holds just a pointer and a count, so the storage must outlive
 * it and must not be reallocated meanwhile. begin and end make it usable in a range-based for
 * loop.
 */
#ifndef ORV_ARRAYVIEW_H
#define ORV_ARRAYVIEW_H

#include <QString>

#include <cstddef>
#include <cstdio>

namespace orv {

// A non-owning view of count elements starting at data.
template <typename T>
struct ArrayView
{
    const T* data = nullptr;
    size_t count = 0;

    ArrayView() = default;
    // With a count of zero the pointer is dropped, so an empty view made here equals a default
    // one.
    ArrayView(const T* first, size_t n) : data(n ? first : nullptr), count(n) {}

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // There is no range check; i must be below count.
    const T& operator[](size_t i) const { return data[i]; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

    // "[count] {first head ... last tail}", each element as 0x%08llx (pointers by address).
    QString toString(size_t head, size_t tail) const
    {
        QString s = QStringLiteral("[") + QString::number(qulonglong(count)) + QStringLiteral("] {");
        // The head is limited first and the tail gets what remains, so no element is printed
        // twice. Five elements with head 3 and tail 4 give h = 3 and t = 2.
        const size_t h = head < count ? head : count;
        const size_t t = tail < count - h ? tail : count - h;
        for (size_t i = 0; i < h; ++i)
            s += (i ? QStringLiteral(" ") : QString()) + hex(data[i]);
        if (t > 0)
            s += QStringLiteral(" ... ");
        // The first tail element gets no space of its own, since the dots before it already end in
        // one.
        for (size_t i = count - t; i < count; ++i)
            s += (i > count - t ? QStringLiteral(" ") : QString()) + hex(data[i]);
        return s + QStringLiteral("}");
    }

private:
    // Chosen for pointer elements, which a static_cast could not turn into an integer.
    template <typename U>
    static QString hex(U* p)
    {
        return hexValue(static_cast<unsigned long long>(reinterpret_cast<size_t>(p)));
    }
    template <typename U>
    static QString hex(const U& v)
    {
        // Negative values are sign-extended to 64 bits, so an int of -1 prints as
        // 0xffffffffffffffff.
        return hexValue(static_cast<unsigned long long>(v));
    }
    static QString hexValue(unsigned long long v)
    {
        char buf[32];
        // Eight digits are the minimum width: 255 gives 0x000000ff. The longest result has 18
        // characters and a terminator, which fits the buffer.
        std::snprintf(buf, sizeof buf, "0x%08llx", v);
        return QString::fromLatin1(buf);
    }
};

} // namespace orv

#endif
