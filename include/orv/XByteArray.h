#ifndef ORV_XBYTEARRAY_H
#define ORV_XBYTEARRAY_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace orv {

// Qt's byte array seen as a memory block, with typed big-endian writing and checked compression.
class ORV_BASE_EXPORT XByteArray : public QByteArray, public AbstractMemory
{
public:
    XByteArray() = default;
    XByteArray(int count, char value);
    XByteArray(const char* data, int size);
    XByteArray(const QByteArray& other);
    XByteArray(QByteArray&& other);
    XByteArray(const XByteArray& other) = default;
    XByteArray(XByteArray&& other) = default;
    ~XByteArray() override;

    XByteArray& operator=(const XByteArray& other) = default;
    XByteArray& operator=(XByteArray&& other) = default;
    XByteArray& operator=(const QByteArray& other);
    XByteArray& operator=(QByteArray&& other);

    const char* mem() const override;
    char* mem() override;
    quint64 length() const override;
    XByteArray createByteArray() const override;
    // every byte becomes value (the array keeps its size)
    void fill(char value) override;
    operator char const*() const { return mem(); }

    bool operator==(const XByteArray& other) const;
    bool operator!=(const XByteArray& other) const { return !(*this == other); }
    explicit operator bool() const;
    bool empty() const { return size() < 1; }
    void erase(int pos, int count) { remove(pos, count); }

    XByteArray& operator+=(const std::string& text);
    XByteArray& operator+=(const QString& text);
    void appendStdString(const std::string& text);

    void writeUInt8(unsigned char v);
    void writeUInt16(unsigned short v);
    void writeUInt32(unsigned int v);
    void writePadByte();
    void writePadBytes(unsigned int n);
    void writeQStringUTF8(const QString& text, bool newline);

    // Big-endian values from the start of the array; 0 when the array is too short.
    unsigned short readUInt16() const;
    unsigned int readUInt32() const;

    using AbstractMemory::toStdString; // the summary form stays callable next to the plain one
    std::string toStdString() const;
    QString toQString() const;
    std::string substr(int pos, int count) const;
    quint64 dadi(const QString& needle) const;
    quint64 rfind(const QString& needle) const;
    quint64 dadi_first_not_of(const QString& set) const;
    std::vector<XByteArray> splitX(const QString& delimiters) const;
    QString md5String() const;
    void setMemory(const void* data, quint64 size);

    static XByteArray fromMem(const char* data, quint64 size);
    static XByteArray fromStringLines(const std::vector<QString>& lines, bool crlf);
    static XByteArray from_QString_UTF8(const QString& text);
    static XByteArray load(const QString& path);
    static XByteArray compress(const XByteArray& src);
    static XByteArray unCompress(const XByteArray& src);

    // Largest uncompressed size that unCompress accepts.
    static const quint32 MAX_UNCOMPRESSED = 1024u * 1024u * 1024u;

    bool loadFromFile(const QString& path, quint64 maxBytes);
    // Replaces the file atomically; the old file survives any failure.
    bool saveToFile(const QString& path, quint64 count);
};

} // namespace orv

#endif
