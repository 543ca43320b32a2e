/*
 * Provides two QIODevice ends for binary data: one works on a caller's memory range, the other
 * discards the bytes and only measures them. Qt's read() and write() reach both through the
 * protected readData and writeData. The measuring device reports its result as an XRamInfo, which
 * can also be made straight from raw memory or a tree. A separate allocator keeps a byte total
 * across its static calls.
 */
#ifndef ORV_XMEMDEVICE_H
#define ORV_XMEMDEVICE_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>
#include <orv/MD5.h>

#include <QIODevice>
#include <QString>

namespace orv {

// Named here only in references, so declarations are enough; code that uses their members needs
// the full headers.
class XMem;
class XTree;
class XTypeSupporter;

// Byte count, digest and time of a measurement.
struct ORV_BASE_EXPORT XRamInfo
{
    MD5 md5;
    quint64 bytes = 0;
    quint64 microseconds = 0;

    static XRamInfo ramInfoFromRawMemory(const void* data, quint64 size);
    // Size, time and (withMD5) digest of the tree's binary form.
    static XRamInfo ramInfoFromTree(const XTree& tree, const XTypeSupporter& supporter, bool withMD5);

    // A measurement of zero bytes counts as invalid, even if a time or digest was stored with it.
    bool isValid() const { return bytes != 0; }
    explicit operator bool() const { return isValid(); }
    bool operator==(const XRamInfo& other) const;
    bool operator!=(const XRamInfo& other) const { return !(*this == other); }
    QString toString(bool withTime) const;
    bool hasDigest() const;
};

// An unbuffered I/O device over a fixed range of memory owned by someone else.
class ORV_BASE_EXPORT XMemoryWrapper : public QIODevice, public AbstractMemory
{
public:
    XMemoryWrapper();
    XMemoryWrapper(XByteArray& array, QIODevice::OpenMode mode);
    XMemoryWrapper(XMem& block, QIODevice::OpenMode mode);
    XMemoryWrapper(void* data, quint64 size, QIODevice::OpenMode mode);
    // A QIODevice base cannot itself be moved, so signal connections stay with the source object.
    XMemoryWrapper(XMemoryWrapper&& other);
    XMemoryWrapper& operator=(XMemoryWrapper&& other);
    ~XMemoryWrapper() override;

    bool open(QIODevice::OpenMode mode) override;
    qint64 pos() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;
    bool reset() override;
    qint64 bytesAvailable() const override;

    const char* mem() const override;
    char* mem() override;
    quint64 length() const override;
    XByteArray createByteArray() const override;
    void fill(char value) override;
    void fillPattern(const QString& pattern) override;
    MD5 createMD5() const override;
    QString toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const override;

    QString readString();
    void writeString(const QString& text);

    static bool isDebug();
    static void setDebug(bool on);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;
    qint64 restSize() const;

private:
    void openWith(QIODevice::OpenMode mode);

    // Points into the owner's block: the owner must outlive the wrapper, and growing an XMem or
    // byte array meanwhile may move its data and leave this dangling.
    char* m_start = nullptr;
    char* m_cursor = nullptr;
    quint64 m_size = 0;
};

// A device that stores nothing: counts, optionally hashes and times what is written.
class ORV_BASE_EXPORT XNullDevice : public QIODevice
{
public:
    explicit XNullDevice(bool withMD5 = true);
    ~XNullDevice() override;

    qint64 size() const override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

    // Call it after the last write: an MD5 digest covers padding and the total length, so it
    // cannot be completed earlier.
    void finalizeWriting();
    XRamInfo ramInfo() const;
    QString toString() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    MD5 m_md5;
    quint64 m_count = 0;
    quint64 m_time = 0;
    bool m_withMD5 = true;
};

// Heap allocation with a running total of the bytes handed out.
class ORV_BASE_EXPORT MemoryAllocator
{
public:
    static void* getMemory(quint64 size);
    // Pass the size given to getMemory: the running total depends on it, and a different number
    // would make allocatedMemory() drift.
    static bool freeMemory(void* pointer, quint64 size);
    static quint64 allocatedMemory();
};

} // namespace orv

#endif
