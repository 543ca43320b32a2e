/*
 * Gives blocks of bytes and typed streams their common interfaces. A concrete block supplies its
 * address, its length and a way to make an XByteArray, and the other operations can be built on
 * these. The reader and writer interfaces mirror each other, so data has to be read back with the
 * matching calls in the order it was written. The XByteArray header is included only at the end,
 * when AbstractMemory is already complete and can serve as a base class.
 */
#ifndef ORV_ABSTRACTMEMORY_H
#define ORV_ABSTRACTMEMORY_H

#include <orv/base_export.h>
#include <orv/XError.h>
#include <orv/MD5.h>
#include <orv/XAtomic.h>

#include <QString>
#include <string>

class QBuffer;

namespace orv {

// A forward declaration is enough to declare createByteArray, though it returns by value; callers
// need the complete type, which the include at the end of this header brings.
class XByteArray;

// A contiguous range of bytes: a start address and a length, with operations built on those two.
class ORV_BASE_EXPORT AbstractMemory : public XError
{
public:
    // This class stores neither address nor length, so the defaulted copies and moves handle just
    // the XError part. What happens to the bytes is decided by the derived class.
    AbstractMemory() = default;
    AbstractMemory(const AbstractMemory&) = default;
    AbstractMemory(AbstractMemory&&) = default;
    AbstractMemory& operator=(const AbstractMemory&) = default;
    AbstractMemory& operator=(AbstractMemory&&) = default;
    virtual ~AbstractMemory();

    virtual const char* mem() const = 0;
    virtual char* mem() = 0;
    virtual quint64 length() const = 0;
    virtual XByteArray createByteArray() const = 0;

    virtual bool setMem(const void* src, quint64 size);
    virtual bool setString(const char* text, bool withTerminator);
    virtual bool setQString(const QString& text);
    virtual void fill(char value);
    virtual void fillPattern(const QString& pattern);
    virtual int charAt(unsigned int pos) const;
    virtual MD5 createMD5() const;
    virtual void show(unsigned int space) const;
    virtual QString toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const;
    virtual std::string toStdString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const;
    virtual const char* memCopy() const;
    virtual char* memCopy();
    virtual bool writeToQBuffer(QBuffer& buffer) const;

    bool isValid() const;
    // Not const, so a const object does not convert and needs mem(). The pointer carries no
    // length, and nothing here promises a terminating zero.
    operator char const*() { return mem(); }
    // Equal lengths and equal bytes.
    bool hasSameContents(const AbstractMemory& other) const;
    QString toString_ASC_Hex_MD5(quint64 head, quint64 tail) const;
    QString toString_Hex_MD5(quint64 head, quint64 tail) const;
    QString toString_MD5() const;

    static bool isDebug();
    static void setDebug(bool on);

    // One flag shared by all memory objects, not a setting per object.
    static XAtomic<bool> atomicFlagDebug;
};

// Reading side of a typed stream.
class ORV_BASE_EXPORT AbstractReader
{
protected:
    AbstractReader() = default;
    AbstractReader(const AbstractReader&) = default;
    // Protected, so a reader cannot be deleted through an AbstractReader pointer; its owner has to
    // hold the concrete type. AbstractWriter has a public destructor and differs in this.
    virtual ~AbstractReader();

public:
    virtual quint64 readBytes(char* buffer, quint64 count) = 0;
    virtual bool seek(qint64 position) = 0;
    virtual qint64 readLONG() = 0;
    virtual unsigned int readUINT() = 0;
    virtual qint64 getLenOfBlock() const = 0;
    virtual qint64 tell() = 0;
    virtual QString readString() = 0;
    virtual bool readBool() = 0;

    bool canReadMore();
};

// Writing side of a typed stream.
struct ORV_BASE_EXPORT AbstractWriter
{
    AbstractWriter() = default;
    AbstractWriter(const AbstractWriter&) = default;
    virtual ~AbstractWriter();

    virtual void write(const char* data, quint64 count) = 0;
    virtual void writeString(const QString& text) = 0;
    virtual void writeLONG(qint64 value) = 0;
    virtual void writeUINT(unsigned int value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual qint64 tell() = 0;
};

} // namespace orv

#include <orv/XByteArray.h>

#endif
