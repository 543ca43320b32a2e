/*
 * Converts typed values and arrays to stream bytes and text and back. XValueIO<T> describes how
 * one type travels, the function templates below it build the five operations on that, and
 * XFunctionMapper::addFunction enters them in a table under the type's name. The operations cast
 * the holder's data to T unchecked, so they must be called only for a holder of that type. Arrays
 * depend on the shared switch XDataStream::atomicConsiderByteOrder, which must stand the same when
 * writing and when reading. The element count is not written here; the caller supplies it to the
 * read.
 */
#ifndef ORV_XTYPEFUNCTIONS_INLINE_H
#define ORV_XTYPEFUNCTIONS_INLINE_H

// The per-type value functions of the typed tree: one value and array payloads, texts.
// Included by XTypeSupporter.h.

#include <orv/Log.h>
#include <orv/Matrix2.h>
#include <orv/Matrix3.h>
#include <orv/Matrix4.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/Vector4.h>
#include <orv/XDataStream.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace orv {

// How one value of T travels: single payload, element payload, text.
template <typename T>
struct XValueIO
{
    // arrays go as one raw block of the elements in memory unless the byte-order switch is set
    static constexpr bool rawArrays = true;
    // the payload of one value or element written by the Qt operator
    static constexpr quint64 elementPayload = sizeof(T);
    static void writeOne(XDataStream& s, const T& v) { s << v; }
    static void readOne(XDataStream& s, T& v) { s >> v; }
    static void writeElement(XDataStream& s, const T& v) { writeOne(s, v); }
    static void readElement(XDataStream& s, T& v) { readOne(s, v); }
    static QString text(const T& v) { return qt::toString(v); }
};

template <>
struct XValueIO<bool>
{
    static constexpr bool rawArrays = true;
    static constexpr quint64 elementPayload = 1;
    static void writeOne(XDataStream& s, const bool& v) { s << v; }
    static void readOne(XDataStream& s, bool& v) { s >> v; }
    static void writeElement(XDataStream& s, const bool& v) { s << v; }
    static void readElement(XDataStream& s, bool& v) { s >> v; }
    static QString text(const bool& v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
};

// "int8": one raw byte; its text is the character.
template <>
struct XValueIO<qint8>
{
    static constexpr bool rawArrays = true;
    static constexpr quint64 elementPayload = 1;
    static void writeOne(XDataStream& s, const qint8& v) { s.writeBigData(reinterpret_cast<const char*>(&v), 1); }
    static void readOne(XDataStream& s, qint8& v)
    {
        // Only logs; whether the read counts as failed is decided by xRead and readTheElements
        // from the stream's state.
        if (s.readBigData(reinterpret_cast<char*>(&v), 1) != 1)
            logError("xRead<char>");
    }
    static void writeElement(XDataStream& s, const qint8& v) { writeOne(s, v); }
    static void readElement(XDataStream& s, qint8& v) { readOne(s, v); }
    // Through uchar so that negative values map to Latin-1 characters: -28 becomes 228, the
    // character ä.
    static QString text(const qint8& v) { return QString(QChar(static_cast<uchar>(v))); }
};

#define ORV_XVALUEIO_NUMBER(TYPE)                                                                                      \
    template <>                                                                                                        \
    struct XValueIO<TYPE>                                                                                              \
    {                                                                                                                  \
        static constexpr bool rawArrays = true;                                                                        \
        static constexpr quint64 elementPayload = sizeof(TYPE);                                                        \
        static void writeOne(XDataStream& s, const TYPE& v) { s << v; }                                                \
        static void readOne(XDataStream& s, TYPE& v) { s >> v; }                                                       \
        static void writeElement(XDataStream& s, const TYPE& v) { s << v; }                                            \
        static void readElement(XDataStream& s, TYPE& v) { s >> v; }                                                   \
        static QString text(const TYPE& v) { return QString::number(v); }                                              \
    };

// As a number, not a character: quint8 65 reads "65", while the qint8 form above gives "A".
ORV_XVALUEIO_NUMBER(quint8)
ORV_XVALUEIO_NUMBER(qint16)
ORV_XVALUEIO_NUMBER(quint16)
ORV_XVALUEIO_NUMBER(qint32)
ORV_XVALUEIO_NUMBER(quint32)
ORV_XVALUEIO_NUMBER(qint64)
ORV_XVALUEIO_NUMBER(quint64)
#undef ORV_XVALUEIO_NUMBER

// Real numbers: Qt's operators at double precision (a float travels as 8 bytes); fixed, six decimals.
#define ORV_XVALUEIO_REAL(TYPE)                                                                                        \
    template <>                                                                                                        \
    struct XValueIO<TYPE>                                                                                              \
    {                                                                                                                  \
        static constexpr bool rawArrays = true;                                                                        \
        static constexpr quint64 elementPayload = 8;                                                                   \
        static void writeOne(XDataStream& s, const TYPE& v) { s << v; }                                                \
        static void readOne(XDataStream& s, TYPE& v) { s >> v; }                                                       \
        static void writeElement(XDataStream& s, const TYPE& v) { s << v; }                                            \
        static void readElement(XDataStream& s, TYPE& v) { s >> v; }                                                   \
        static QString text(const TYPE& v) { return QString::number(double(v), 'f', 6); }                              \
    };

ORV_XVALUEIO_REAL(float)
ORV_XVALUEIO_REAL(double)
#undef ORV_XVALUEIO_REAL

// QString: one value as the stream's UTF-8 long string, array elements in Qt's UTF-16 form.
template <>
struct XValueIO<QString>
{
    // A QString holds a pointer to its characters, so a raw copy of its memory would be useless in
    // a stream.
    static constexpr bool rawArrays = false;
    // The least one element takes: Qt writes a 32-bit length first, and an empty string is that
    // length alone. It serves as the lower bound for the count check in readTheElements.
    static constexpr quint64 elementPayload = 4;
    static void writeOne(XDataStream& s, const QString& v) { s.write_UTF8_String(v); }
    static void readOne(XDataStream& s, QString& v) { v = s.readString(); }
    static void writeElement(XDataStream& s, const QString& v) { s << v; }
    static void readElement(XDataStream& s, QString& v) { v = s.readQtString(); }
    static QString text(const QString& v) { return v; }
};

// Vectors and matrices: N floats in field order (matrices row by row), each through Qt's float
// operator (8 bytes); in raw blocks the floats as held in memory.
template <typename T, int N>
struct XFloatsIO
{
    // The memcpy calls below treat the object as exactly N floats; padding or an extra member
    // would break the stream form, so it stops the build.
    static_assert(sizeof(T) == N * sizeof(float) && std::is_trivially_copyable<T>::value, "plain float layout");
    static constexpr bool rawArrays = true;
    // Eight bytes for each float in operator form: a Vector3 counts 24 here but 12 in a raw block.
    static constexpr quint64 elementPayload = N * 8;
    static void writeOne(XDataStream& s, const T& v)
    {
        float f[N];
        std::memcpy(f, &v, sizeof f);
        for (float x : f)
            s << x;
    }
    static void readOne(XDataStream& s, T& v)
    {
        // Read into a local buffer first, so a stream that ends midway leaves v unchanged rather
        // than half overwritten.
        float f[N];
        for (float& x : f)
            s >> x;
        if (s.status() == QDataStream::Ok)
            std::memcpy(static_cast<void*>(&v), f, sizeof f);
    }
    static void writeElement(XDataStream& s, const T& v) { writeOne(s, v); }
    static void readElement(XDataStream& s, T& v) { readOne(s, v); }
};

template <>
struct XValueIO<Vector2> : XFloatsIO<Vector2, 2>
{
    static QString text(const Vector2& v) { return v.toString(); }
};
template <>
struct XValueIO<Vector3> : XFloatsIO<Vector3, 3>
{
    static QString text(const Vector3& v) { return v.toString(false); }
};
template <>
struct XValueIO<Vector4> : XFloatsIO<Vector4, 4>
{
    static QString text(const Vector4& v) { return v.toString(); }
};
template <>
struct XValueIO<Matrix2> : XFloatsIO<Matrix2, 4>
{
    static QString text(const Matrix2& v) { return v.toString(); }
};
template <>
struct XValueIO<Matrix3> : XFloatsIO<Matrix3, 9>
{
    static QString text(const Matrix3& v) { return v.toString(); }
};
template <>
struct XValueIO<Matrix4> : XFloatsIO<Matrix4, 16>
{
    static QString text(const Matrix4& v) { return v.toString(false); }
};

// QRect: "x,y,width,height", the sizes computed wide so that extreme corners read from a stream do
// not overflow (QRect::width would).
template <>
struct XValueIO<QRect>
{
    static constexpr bool rawArrays = true;
    static constexpr quint64 elementPayload = 16;
    static void writeOne(XDataStream& s, const QRect& v) { s << v; }
    static void readOne(XDataStream& s, QRect& v) { s >> v; }
    static void writeElement(XDataStream& s, const QRect& v) { s << v; }
    static void readElement(XDataStream& s, QRect& v) { s >> v; }
    static QString text(const QRect& v)
    {
        // right() is the last column inside the rectangle, hence the + 1: left 10 and right 19
        // give width 10. Widening left of the minus keeps the whole sum in 64 bits.
        const qint64 w = qint64(v.right()) - v.left() + 1;
        const qint64 h = qint64(v.bottom()) - v.top() + 1;
        return QStringLiteral("%1,%2,%3,%4").arg(v.left()).arg(v.top()).arg(w).arg(h);
    }
};

// The other Qt geometry values use the primary form: their Qt operators, in raw blocks their memory layout.

// ---- the five functions of one type ------------------------------------------------------------

template <typename T>
void xWrite(XDataStream& stream, const XVal& value)
{
    XValueIO<T>::writeOne(stream, *static_cast<const T*>(value.getData()));
}

// Reads one value into the holder; false (holder unchanged) when the stream failed.
template <typename T>
bool xRead(XDataStream& stream, XVal& value)
{
    // Read into a temporary and moved in only after the stream check, which is what keeps the
    // holder unchanged on failure.
    T v{};
    XValueIO<T>::readOne(stream, v);
    if (!stream.isOK())
        return false;
    value.setValMove(std::move(v), false);
    return true;
}

template <typename T>
bool useRawBlock()
{
    // Writer and reader both ask here. The two forms differ in size and carry no mark of which was
    // used: three floats take 12 bytes raw and 24 element by element.
    return XValueIO<T>::rawArrays && !XDataStream::atomicConsiderByteOrder.load();
}

template <typename T>
bool writeXArray(XDataStream& stream, const XTreeArray& array)
{
    const T* elements = static_cast<const T*>(array.getArray());
    const quint64 count = array.size();
    // An empty array writes nothing and only reports the stream's present state.
    if (count == 0 || elements == nullptr)
        return stream.isOK();
    if (!useRawBlock<T>()) {
        for (quint64 i = 0; i < count && stream.isOK(); ++i)
            XValueIO<T>::writeElement(stream, elements[i]);
        return stream.isOK();
    }
    static_assert(!XValueIO<T>::rawArrays || std::is_trivially_copyable<T>::value, "raw blocks need plain values");
    const quint64 bytes = count * sizeof(T);
    // A partial write counts as failure, so the returned length is compared with the whole block
    // and the stream is told through failWrite().
    if (stream.writeBigData(reinterpret_cast<const char*>(elements), bytes) != qint64(bytes)) {
        logError("writeXArray problems writing $ bytes", format1000((long long)bytes));
        stream.failWrite();
        return false;
    }
    return true;
}

// Reads count elements into a new array held by value. The count is checked against the bytes
// left before anything is allocated; a short raw block leaves the elements zeroed and fails.
template <typename T>
bool readTheElements(XDataStream& stream, XVal& value, quint64 count)
{
    const QString name = XTypeName<T>::name();
    const bool raw = useRawBlock<T>();
    // Size per element in the form about to be read. For 1000 Vector3 the check asks for 12000
    // bytes raw or 24000 through the operators; for QString it is a minimum only, so later reads
    // may still fail.
    const quint64 perElement = raw ? sizeof(T) : XValueIO<T>::elementPayload;
    if (!stream.canHold(count, perElement)) {
        logError("readTheElements<$>, count $ does not fit the stream", name, format1000((long long)count));
        stream.failRead();
        return false;
    }
    // Raw storage may start uninitialised because it is either filled completely or zeroed below;
    // in the element loop, elements not reached after a failure must already hold defined values,
    // hence the ().
    std::unique_ptr<T[]> storage(raw ? new T[count] : new T[count]());
    bool ok = true;
    if (raw) {
        const quint64 bytes = count * sizeof(T);
        const qint64 r = stream.readBigData(reinterpret_cast<char*>(storage.get()), bytes);
        if (r != qint64(bytes)) {
            if (r == -1)
                logError("readTheElements<$>, r == -1", name);
            else
                logError("readTheElements<$>, r != sz, $ != $", name, format1000(r), format1000((long long)bytes));
            // A partly filled block would mix stream bytes with indeterminate memory, so all of it
            // is cleared.
            std::memset(static_cast<void*>(storage.get()), 0, bytes);
            stream.failRead(QDataStream::ReadPastEnd);
            ok = false;
        }
    } else {
        for (quint64 i = 0; i < count && stream.isOK(); ++i)
            XValueIO<T>::readElement(stream, storage[i]);
        ok = stream.isOK();
    }
    // From here on the holder receives the array even when ok is false, at full count; only the
    // failed count check above leaves value untouched. Callers must go by the result, not by the
    // presence of an array.
    auto* array = new XTreeArray;
    array->adoptArray<T>(storage.release(), count);
    value.adopt<XTreeArray>(array, false);
    return ok;
}

template <typename T>
QString xToString(const XVal& value)
{
    return XValueIO<T>::text(*static_cast<const T*>(value.getData()));
}

// Element text: each element and a blank; over 10 elements the first 5, "..." and the last 5.
template <typename T>
QString arrayText(const XTreeArray& array)
{
    const T* elements = static_cast<const T*>(array.getArray());
    const quint64 count = elements ? array.size() : 0;
    QString text;
    auto add = [&](quint64 i) {
        text += XValueIO<T>::text(elements[i]);
        text += QLatin1Char(' ');
    };
    // Ten elements are still shown in full. With eleven ints 0 to 10 the text is "0 1 2 3 4 ...6 7
    // 8 9 10 ": element 5 is dropped, and no blank follows the dots.
    if (count > 10) {
        for (quint64 i = 0; i < 5; ++i)
            add(i);
        text += QStringLiteral("...");
        for (quint64 i = count - 5; i < count; ++i)
            add(i);
    } else {
        for (quint64 i = 0; i < count; ++i)
            add(i);
    }
    return text;
}

template <typename T>
void XFunctionMapper::addFunction()
{
    // Taking the addresses instantiates all five templates for T, so a type lacking an operator or
    // text form fails at build time here.
    XTypeFunctions f;
    f.write = &xWrite<T>;
    f.read = &xRead<T>;
    f.writeArray = &writeXArray<T>;
    f.readArray = &readTheElements<T>;
    f.text = &xToString<T>;
    // The two sizes differ for some types: float has 8 as stream payload and 4 in memory, QString
    // 4 as its stream minimum.
    f.minElementBytes = XValueIO<T>::elementPayload;
    f.elementSize = sizeof(T);
    addEntry(XTypeName<T>::name(), f);
}

// ---- nested reads for record classes -----------------------------------------------------------

template <typename T>
bool XTypeSupporter::readTreeOf(XDataStream& stream, XVal& value) const
{
    // When entry is refused there is no leaveNested() to make up for; once entered, it must be
    // called on success and failure alike, hence before ok is tested.
    if (!stream.enterNested())
        return false;
    // The unique_ptr frees a half-read tree on the early return; the holder is touched only after
    // a full read.
    std::unique_ptr<T> tree(new T);
    const bool ok = tree->readFromStream(stream);
    stream.leaveNested();
    if (!ok)
        return false;
    value.adopt<T>(tree.release(), false);
    return true;
}

template <typename T>
bool XTypeSupporter::readTreeArrayOf(XDataStream& stream, XVal& value, quint64 count) const
{
    // a nested tree is at least its entry count
    if (!stream.canHold(count, 4)) {
        logError("XTypeSupporter::readTreeArray, count $ does not fit the stream", format1000((long long)count));
        stream.failRead();
        return false;
    }
    // One nesting level covers the whole array, not one per element.
    if (!stream.enterNested())
        return false;
    // elements are kept only as they are read, so a false count allocates nothing ahead
    std::vector<std::unique_ptr<T>> read;
    bool ok = true;
    for (quint64 i = 0; i < count; ++i) {
        std::unique_ptr<T> element(new T);
        // The first failed element ends the read; break rather than return, so that leaveNested()
        // below still runs and the elements read so far are freed with the vector.
        if (!element->readFromStream(stream)) {
            ok = false;
            break;
        }
        read.push_back(std::move(element));
    }
    stream.leaveNested();
    if (!ok)
        return false;
    // The array needs one contiguous block, which is allocated only now that all count elements
    // exist; T must be default-constructible and move-assignable.
    std::unique_ptr<T[]> storage(new T[count]);
    for (quint64 i = 0; i < count; ++i)
        storage[i] = std::move(*read[i]);
    auto* array = new XTreeArray;
    array->adoptArray<T>(storage.release(), count);
    value.adopt<XTreeArray>(array, false);
    return true;
}

} // namespace orv

#endif
