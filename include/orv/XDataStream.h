#ifndef ORV_XDATASTREAM_H
#define ORV_XDATASTREAM_H

#include <orv/XAtomic.h>
#include <orv/XMem.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace orv {

class XTypeSupporter;
class XVal;

// The writer and reader of the typed-tree binary stream: a QDataStream at version 17 with a
// type supporter. Readers check every length against the bytes left on the device and stop at
// the first failure; the stream status then tells it.
class ORV_BASE_EXPORT XDataStream : public QDataStream
{
public:
    static XAtomic<bool> atomicConsiderByteOrder;
    static XAtomic<bool> atomicFlagDebug;
    static constexpr quint64 PIECE = 1024u * 1024u;
    static constexpr quint64 SKIP_PIECE = 1024u * 1024u * 1024u;

    XDataStream(const QByteArray& array, const XTypeSupporter& supporter);
    explicit XDataStream(const XTypeSupporter& supporter);
    XDataStream(QByteArray* array, QIODevice::OpenMode mode, const XTypeSupporter& supporter);
    XDataStream(QIODevice* device, const XTypeSupporter& supporter);
    ~XDataStream();

    const XTypeSupporter& supporter() const { return *m_supporter; }

    bool write_UTF8_String(const QString& text);
    bool write_short_UTF8_String(const QString& text);
    QString readString();
    QString readShortString();
    // Qt's QString form (quint32 byte count, 0xFFFFFFFF for null, UTF-16 big-endian); a length
    // beyond the bytes left fails before anything is allocated.
    QString readQtString();
    bool writeCount(quint64 count);
    // The count as qint64; a negative count fails the stream.
    quint64 readCount();

    qint64 writeBigData(const char* data, quint64 length);
    qint64 writeBigData(const XMem& mem);
    qint64 readBigData(char* data, quint64 length);
    XMem readBigData(quint64 length);
    qint64 skipBigData(quint64 length);

    bool writeVal(const XVal& value);
    bool readVal(XVal& value);

    bool isSkipReading() const { return m_skipReading; }
    void setSkipReading(bool on) { m_skipReading = on; }
    static bool isDebug() { return atomicFlagDebug; }
    static void setDebug(bool on) { atomicFlagDebug.exchange(on); }

    // Bytes left on the device (random-access: size - pos; sequential: what is available).
    quint64 bytesRemaining() const;
    // True when count items of at least itemBytes each can still be in the stream.
    bool canHold(quint64 count, quint64 itemBytes) const;
    bool isOK() const { return status() == QDataStream::Ok; }
    // Marks a failed read (a short or refused length); the first failure stays.
    void failRead(QDataStream::Status why = QDataStream::ReadCorruptData);
    void failWrite();

    // Nesting of trees being read; false when entering would pass the limit.
    bool enterNested();
    void leaveNested() { --m_depth; }

protected:
    qint64 read_void(void* data, quint64 length) { return readBigData(static_cast<char*>(data), length); }
    qint64 write_void(const void* data, quint64 length) { return writeBigData(static_cast<const char*>(data), length); }

private:
    // hide the unchecked raw operations of QDataStream
    int readRawData(char* data, int len);
    int writeRawData(const char* data, int len);
    int skipRawData(int len);

    const XTypeSupporter* m_supporter;
    XAtomic<bool> m_skipReading{false};
    unsigned int m_depth = 0;
};

} // namespace orv

#endif
