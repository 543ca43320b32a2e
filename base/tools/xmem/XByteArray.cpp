/*
 * Implements a byte array that is both a QByteArray and an AbstractMemory, so Qt calls and the
 * shared block operations work on the same bytes. The write methods append at the end, while the
 * integer reads look at the front and consume nothing. Substring and search methods go through
 * toStdString() and so see only the text before the first zero byte. Compression puts a checksum
 * in front of the data, and file loading and saving record errors in the object itself.
 */
#include <orv/XByteArray.h>

#include "LoadFile_p.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/MD5.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XFileReader.h>

#include <QFile>
#include <orv/XFileWriter.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace orv {

namespace {
// Returned by the searches when nothing is found. Test for it before using a result as an offset.
const quint64 NO_POS = std::numeric_limits<quint64>::max();
}

XByteArray::XByteArray(int count, char value) : QByteArray(count, value) {}
XByteArray::XByteArray(const char* data, int size) : QByteArray(data, size) {}
XByteArray::XByteArray(const QByteArray& other) : QByteArray(other) {}
XByteArray::XByteArray(QByteArray&& other) : QByteArray(std::move(other)) {}
XByteArray::~XByteArray() = default;

XByteArray& XByteArray::operator=(const QByteArray& other)
{
    QByteArray::operator=(other);
    return *this;
}

XByteArray& XByteArray::operator=(QByteArray&& other)
{
    QByteArray::operator=(std::move(other));
    return *this;
}

const char* XByteArray::mem() const
{
    return QByteArray::constData();
}
// data() detaches: if the buffer is shared with another QByteArray, it is copied first, so writes
// through this pointer do not reach the other array.
char* XByteArray::mem()
{
    return QByteArray::data();
}
quint64 XByteArray::length() const
{
    return quint64(QByteArray::size());
}
XByteArray XByteArray::createByteArray() const
{
    return XByteArray(static_cast<const QByteArray&>(*this));
}

// Both base classes have a fill; this one overwrites the bytes in place and keeps the length.
void XByteArray::fill(char value)
{
    AbstractMemory::fill(value);
}

bool XByteArray::operator==(const XByteArray& other) const
{
    return size() == other.size() && std::memcmp(constData(), other.constData(), size_t(size())) == 0;
}

XByteArray::operator bool() const
{
    return size() >= 1 && isOK();
}

XByteArray& XByteArray::operator+=(const std::string& text)
{
    appendStdString(text);
    return *this;
}

XByteArray& XByteArray::operator+=(const QString& text)
{
    append(text.toUtf8());
    return *this;
}

// Takes the text as a C string, so it ends at the first zero byte: a std::string holding "ab", a
// zero byte and "cd" adds 2 bytes.
void XByteArray::appendStdString(const std::string& text)
{
    append(text.c_str(), int(std::strlen(text.c_str())));
}

void XByteArray::writeUInt8(unsigned char v)
{
    append(char(v));
}

// Writes the high byte first, as readUInt16() expects: 0x1234 is stored as 0x12, 0x34.
void XByteArray::writeUInt16(unsigned short v)
{
    append(char(v >> 8));
    append(char(v & 0xFF));
}

// Also high byte first. The casts to char keep just the low 8 bits of each shifted value, so
// 0x01020304 is stored as 01 02 03 04.
void XByteArray::writeUInt32(unsigned int v)
{
    append(char(v >> 24));
    append(char(v >> 16));
    append(char(v >> 8));
    append(char(v));
}

void XByteArray::writePadByte()
{
    append('\0');
}
void XByteArray::writePadBytes(unsigned int n)
{
    append(QByteArray(int(n), '\0'));
}

void XByteArray::writeQStringUTF8(const QString& text, bool newline)
{
    append(text.toUtf8());
    if (newline)
        append('\n');
}

// Fewer than 2 bytes give 0, which looks the same as a stored 0; check the size first where that
// matters.
unsigned short XByteArray::readUInt16() const
{
    if (size() < 2)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(constData());
    return (unsigned short)((p[0] << 8) | p[1]);
}

unsigned int XByteArray::readUInt32() const
{
    if (size() < 4)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(constData());
    // The bytes are widened to unsigned before shifting, since 0x80 or more shifted left by 24
    // does not fit into a signed int.
    return (unsigned int)(p[0]) << 24 | (unsigned int)(p[1]) << 16 | (unsigned int)(p[2]) << 8 | p[3];
}

std::string XByteArray::toStdString() const
{
    const char* p = constData();
    const void* zero = std::memchr(p, 0, size_t(size()));
    const size_t n = zero ? size_t(static_cast<const char*>(zero) - p) : size_t(size());
    return std::string(p, n);
}

// Decodes as Latin-1, so each byte before the first zero byte becomes one character.
QString XByteArray::toQString() const
{
    const std::string s = toStdString();
    return QString::fromLatin1(s.data(), int(s.size()));
}

// A negative count means up to the end. A pos beyond the text before the first zero byte makes
// std::string throw std::out_of_range, and so does a negative pos, which turns into a huge size_t.
std::string XByteArray::substr(int pos, int count) const
{
    return toStdString().substr(size_t(pos), count < 0 ? std::string::npos : size_t(count));
}

quint64 XByteArray::dadi(const QString& needle) const
{
    const size_t r = toStdString().find(needle.toUtf8().toStdString());
    return r == std::string::npos ? NO_POS : quint64(r);
}

quint64 XByteArray::rfind(const QString& needle) const
{
    const size_t r = toStdString().rfind(needle.toUtf8().toStdString());
    return r == std::string::npos ? NO_POS : quint64(r);
}

quint64 XByteArray::dadi_first_not_of(const QString& set) const
{
    const size_t r = toStdString().find_first_not_of(set.toUtf8().toStdString());
    return r == std::string::npos ? NO_POS : quint64(r);
}

std::vector<XByteArray> XByteArray::splitX(const QString& delimiters) const
{
    Tokenizer tokenizer(toQString(), delimiters, false);
    std::vector<XByteArray> result;
    for (unsigned int i = 0; i < tokenizer.size(); ++i)
        result.emplace_back(tokenizer.tokenAt(i).toUtf8());
    return result;
}

QString XByteArray::md5String() const
{
    return QString::fromLatin1(MD5::md5FromQByteArray(*this));
}

void XByteArray::setMemory(const void* data, quint64 size)
{
    if (!data)
        ORV_FATAL_NULL("pMem == NULL");
    QByteArray::operator=(QByteArray(static_cast<const char*>(data), int(size)));
}

// Does not copy: the result refers to the caller's bytes, so they must stay alive and unchanged
// while it is used. setMemory() is the call that takes its own copy.
XByteArray XByteArray::fromMem(const char* data, quint64 size)
{
    return XByteArray(QByteArray::fromRawData(data, int(size)));
}

XByteArray XByteArray::fromStringLines(const std::vector<QString>& lines, bool crlf)
{
    XByteArray result;
    for (const QString& line : lines) {
        result.append(line.toUtf8());
        if (crlf)
            result.append('\r');
        result.append('\n');
    }
    return result;
}

XByteArray XByteArray::from_QString_UTF8(const QString& text)
{
    return XByteArray(text.toUtf8());
}

XByteArray XByteArray::load(const QString& path)
{
    XByteArray result;
    result.loadFromFile(path, 0);
    return result;
}

// The result is 16 bytes of MD5 followed by the qCompress() output, which itself starts with the
// uncompressed length as 4 bytes, high byte first. The checksum covers the compressed bytes, not
// the source.
XByteArray XByteArray::compress(const XByteArray& src)
{
    const QByteArray body = qCompress(reinterpret_cast<const uchar*>(src.constData()), src.size(), -1);
    XByteArray result(MD5::md5_16(body));
    result.append(body);
    return result;
}

// Expects the layout made by compress(). The checksum is compared before anything is unpacked, and
// failures give an empty array.
XByteArray XByteArray::unCompress(const XByteArray& src)
{
    if (src.size() < 16) {
        logError("XByteArray::unCompress, CHECKSUM-ERROR, return empty array!");
        return XByteArray();
    }
    // Both views point into src without copying, which works because src outlives them.
    const QByteArray stored = QByteArray::fromRawData(src.constData(), 16);
    const QByteArray body = QByteArray::fromRawData(src.constData() + 16, src.size() - 16);
    if (MD5::md5_16(body) != stored) {
        logError("XByteArray::unCompress, CHECKSUM-ERROR, return empty array!");
        return XByteArray();
    }
    // qUncompress() allocates by this length, so it is checked against the limit beforehand. A
    // body shorter than 4 bytes reads as 0 and ends in the empty result below, as does a
    // compressed empty array.
    const quint32 declared = XByteArray(body.left(4)).readUInt32();
    if (declared > MAX_UNCOMPRESSED) {
        logError("XByteArray::unCompress, declared size too large, $ bytes", quint64(declared));
        return XByteArray();
    }
    if (declared == 0)
        return XByteArray();
    return XByteArray(qUncompress(reinterpret_cast<const uchar*>(body.constData()), body.size()));
}

// A maxBytes of 0 loads the whole file; any other value is the exact number of bytes wanted, not
// just an upper limit. For a file of 100 bytes, 0 loads 100, 40 loads the first 40, and 200 fails
// with ORV_ERROR_NUMBER_TOO_BIG.
bool XByteArray::loadFromFile(const QString& path, quint64 maxBytes)
{
    // A leading colon marks a Qt resource, which is built into the program and can be opened by
    // QFile but not by plain file calls.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            logError("XMem::loadFromFile, INTERNAL, cannot open file '$' for reading", path);
            setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
            return false;
        }
        const quint64 fileSize = quint64(file.size());
        if (maxBytes > fileSize) {
            setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
            return false;
        }
        const quint64 count = maxBytes == 0 ? fileSize : maxBytes;
        resize(int(count));
        const qint64 got = count ? file.read(data(), qint64(count)) : 0;
        return got > 0;
    }
    // A missing file gives false without setting an error on the object, unlike a file that exists
    // but cannot be opened.
    if (!fileExists(path)) {
        logDebug("XMem::loadFromFile, file '$' does not exist", path);
        return false;
    }
    FileReader reader;
    const qint64 fileLength = openFileForLoad(reader, path, *this);
    if (fileLength < 0)
        return false;
    if (maxBytes > quint64(fileLength)) {
        setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    const quint64 count = maxBytes == 0 ? quint64(fileLength) : maxBytes;
    // resize() takes an int, so a larger count must be stopped before the cast.
    if (count > quint64(std::numeric_limits<int>::max())) {
        setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    try {
        resize(int(count));
    } catch (const std::bad_alloc&) {
        logError("XMem::loadFromFile, $ bytes of '$' do not fit into memory", count, path);
        setErrno(ENOMEM);
        return false;
    }
    const quint64 got = reader.readBytes(data(), count);
    // The file can get shorter between asking for its length and reading it. The bytes that did
    // arrive are kept, and the object is marked as truncated.
    if (got != count) {
        resize(int(got));
        setOrvTruncate();
        return false;
    }
    return true;
}

// A count of 0 saves everything, otherwise the first count bytes. Asking for more than the array
// holds fails before the file is opened, so an existing file is not touched.
bool XByteArray::saveToFile(const QString& path, quint64 count)
{
    logDebug("XByteArray::saveToFile,  '$'  - bytes:$", path, format1000(size()));
    const quint64 toWrite = count == 0 ? quint64(size()) : count;
    if (toWrite > quint64(size())) {
        logError("XByteArray::saveToFile, problems saving '$', ret:$, szToWrite:$", path, 0, toWrite);
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    FileWriter writer;
    if (!writer.open(path)) {
        logError("XMem::saveToFile, cannot open file '$' for writing", path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    if (toWrite)
        writer.write(constData(), toWrite);
    // Success is decided here, not by write(); an empty array is also opened and committed.
    if (!writer.commit()) {
        logError("XByteArray::saveToFile, problems saving '$', szToWrite:$", path, toWrite);
        return false;
    }
    return true;
}

} // namespace orv
