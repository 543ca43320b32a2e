/*
 * Reads a file as text lines or fixed-width binary values behind the AbstractReader interface.
 * Open state, position and closing are forwarded to XAbstractFile, while the file length and an
 * end-of-file flag are kept here. Multi-byte values are not converted, so a file from a machine of
 * other endianness reads back differently.
 */
#ifndef ORV_XFILEREADER_H
#define ORV_XFILEREADER_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>
#include <orv/XAbstractFile.h>

#include <QString>
#include <vector>

namespace orv {

// Reads a file as ASCII lines or as raw values in host byte order.
class ORV_BASE_EXPORT FileReader : public XAbstractFile, public AbstractReader
{
public:
    // Separate bits, to be OR-ed into the flags argument of readAllAsciiLines: TRIM | SKIP_COMMENT
    // is 2 + 8 = 10.
    enum LineFlags { TRIM = 2, SKIP_EMPTY = 4, SKIP_COMMENT = 8 };

    explicit FileReader(const QString& path = QString());
    explicit FileReader(const char* path);
    ~FileReader() override;

    bool open(const QString& path) override;
    bool open(const char* path);
    // The qualified name is needed: a plain isOpen() would call this override again without end.
    bool isOpen() const override { return XAbstractFile::isOpen(); }
    qint64 tell() override { return XAbstractFile::tell(); }
    void close() override { XAbstractFile::close(); }
    virtual QString toString() const;

    quint64 readBytes(char* buffer, quint64 count) override;
    bool seek(qint64 position) override;
    qint64 readLONG() override;
    unsigned int readUINT() override;
    qint64 getLenOfBlock() const override { return m_fileLength; }
    QString readString() override;
    bool readBool() override;

    bool isEOF() const { return m_isEOF; }
    qint64 getReadPos() const;
    qint64 getFileLen() const { return m_fileLength; }

    // A typed read that finds fewer bytes than its width gives 0.
    char readChar();
    // A 0 may be a stored zero or a short read; the value alone cannot tell them apart.
    unsigned char readUChar();
    short readShort();
    unsigned short readUShort();
    int readInt();
    unsigned int readUInt();
    quint64 readULONG();
    float readFloat();
    double readDouble();
    qint64 readLastLONG();

    QString readAsciiLine(unsigned int maxLen);
    int readAllAsciiLines(std::vector<QString>& lines, unsigned int maxLen, int flags);

    static char* readBufferFromFile(const QString& path, qint64& length, qint64 maxLen);
    static XByteArray readXByteArrayFromFile(const QString& path, qint64 maxLen);

private:
    template <typename T>
    T readValue();
    quint64 readBlock(char* buffer, quint64 count);

    bool m_isEOF = false;
    // -1 stands for a length not yet known, distinct from 0 for an empty file.
    qint64 m_fileLength = -1;
};

} // namespace orv

#endif
