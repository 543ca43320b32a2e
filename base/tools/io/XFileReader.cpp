/*
 * Reads regular files through a C stream, as binary values, zero-terminated strings, text lines or
 * whole files. Binary reads go through readBytes, which takes the lock and loops over readBlock. A
 * block read that gets nothing closes the stream, so later value reads return zeros and a new open
 * is needed. Line reading keeps its own end mark in m_isEOF and leaves the stream open.
 */
#include <orv/XFileReader.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XByteArray.h>

#include <QFile>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {
qint64 lengthOf(const QByteArray& encodedPath)
{
    return getFileLength(QFile::decodeName(encodedPath));
}
} // namespace

FileReader::FileReader(const QString& path)
{
    if (!path.isEmpty())
        open(path);
}

FileReader::FileReader(const char* path)
{
    if (path)
        open(path);
}

FileReader::~FileReader()
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
}

bool FileReader::open(const char* path)
{
    m_isEOF = false;
    if (!path)
        ORV_FATAL_NULL("pFileName == NULL");
    {
        QMutexLocker lock(&m_mutex);
        // The old stream goes first, so a failed open leaves the reader closed, not on the
        // previous file.
        closeLocked();
    }
    m_name = QString::fromUtf8(path);
    // Measured once here; readLastLONG relies on it and does not notice a file that grows later.
    m_fileLength = lengthOf(QByteArray(path));
    // only a regular file: opening a FIFO in its place would wait for a writer
    const int fd = openRegularFd(m_name, O_RDONLY);
    FILE* fp = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!fp && fd >= 0) {
        // fdopen takes over the descriptor only on success, so it is closed by hand here. errno is
        // kept across close() so that the cause of the failure survives.
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    if (!fp) {
        // Logging may change errno, which the caller can inspect after a false return.
        const int e = errno;
        logDebug("FileReader::open, file problems with '$'", m_name);
        errno = e;
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_fp = fp;
    return true;
}

bool FileReader::open(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    return open(encoded.constData());
}

QString FileReader::toString() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_fp)
        return m_name + QStringLiteral(", not open reading");
    return m_name + QStringLiteral(", open, readPos:") + QString::number(qint64(ftello(m_fp)));
}

qint64 FileReader::getReadPos() const
{
    QMutexLocker lock(&m_mutex);
    return m_fp ? qint64(ftello(m_fp)) : -1;
}

// Works on m_fp without locking, so the caller must hold m_mutex, as readBytes does.
quint64 FileReader::readBlock(char* buffer, quint64 count)
{
    if (!m_fp) {
        logDebug("::readTheArray, fp == NULL");
        return 0;
    }
    if (!buffer)
        ORV_FATAL_NULL("values == NULL");
    if (count == 0) {
        logDebug("::readTheArray, within file '$', try to read 0 bytes", m_name);
        return 0;
    }
    errno = 0;
    const size_t got = std::fread(buffer, 1, size_t(count), m_fp);
    // A short read is returned with the stream still open; the end is dealt with on the next call,
    // which gets nothing.
    if (got > 0)
        return got;
    const int e = errno;
    if (e == 0)
        logDebug("::readTheArray, posMemory:$", qint64(ftello(m_fp)));
    if (std::feof(m_fp))
        logDebug("::readTheArray, within file '$' EOF, close file now!", m_name);
    else
        logDebug("::readTheArray, r:$, within file '$', errno:$, try to close file", quint64(got), m_name, e);
    closeLocked();
    return got;
}

// Returns the bytes delivered, which may be fewer than count. Asking for 16 from a 10-byte file
// takes 10, then a read of 0 that closes the stream, and returns 10.
quint64 FileReader::readBytes(char* buffer, quint64 count)
{
    QMutexLocker lock(&m_mutex);
    if (!buffer)
        ORV_FATAL_NULL("values == NULL");
    if (count == 0)
        return readBlock(buffer, 0);
    quint64 total = 0;
    // fread may deliver less than asked before the end; keep going until the count or the end
    while (total < count && m_fp) {
        const quint64 got = readBlock(buffer + total, count - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

// Copies raw bytes in the host's byte order, so T must be a plain type. If too few bytes are left,
// they are used up and the result is zero, which looks the same as a stored zero.
template <typename T>
T FileReader::readValue()
{
    T value{};
    if (readBytes(reinterpret_cast<char*>(&value), sizeof(T)) != sizeof(T))
        return T{};
    return value;
}

bool FileReader::seek(qint64 position)
{
    // A reader that closed itself at the end of the file also arrives here with a null stream;
    // reopen it before seeking.
    if (!m_fp)
        ORV_FATAL_NULL("fp == NULL");
    const bool ok = fseeko(m_fp, off_t(position), SEEK_SET) == 0;
    if (!ok)
        logDebug("FileBin::seek, problems at posMemory %$, errno:$", position, errno);
    logDebug("FileReader::seek, posMemory:$", position);
    return ok;
}

qint64 FileReader::readLONG()
{
    return readValue<qint64>();
}
unsigned int FileReader::readUINT()
{
    return readValue<quint32>();
}
bool FileReader::readBool()
{
    // Only the byte 1 counts as true; other values, and the end of the file, give false.
    return readValue<unsigned char>() == 1;
}
char FileReader::readChar()
{
    return readValue<char>();
}
unsigned char FileReader::readUChar()
{
    return readValue<unsigned char>();
}
short FileReader::readShort()
{
    return readValue<short>();
}
unsigned short FileReader::readUShort()
{
    return readValue<unsigned short>();
}
int FileReader::readInt()
{
    return readValue<int>();
}
unsigned int FileReader::readUInt()
{
    return readValue<unsigned int>();
}
quint64 FileReader::readULONG()
{
    return readValue<quint64>();
}
float FileReader::readFloat()
{
    return readValue<float>();
}
double FileReader::readDouble()
{
    return readValue<double>();
}

// Stops at a zero byte, which is consumed but not returned, or at the end of the file. Each byte
// becomes one character, so the text is taken as Latin-1 and not as UTF-8.
QString FileReader::readString()
{
    QString text;
    char c = 0;
    while (readBytes(&c, 1) == 1 && c != 0)
        text += QChar(uchar(c));
    return text;
}

// Reads the final 8 bytes of the file as measured by open: at 100 bytes it seeks to 92. The error
// value -1 can also be a stored number.
qint64 FileReader::readLastLONG()
{
    if (m_fileLength < 8) {
        logDebug("FileReader::readLastLONG, len < 8");
        return -1;
    }
    // isOpen has to be asked first, because seek treats a closed stream as fatal.
    if (!isOpen() || !seek(m_fileLength - 8))
        return -1;
    return readLONG();
}

// Returns one line without its ending. A longer line comes in pieces: with maxLen 10 fgets
// delivers at most 7 characters, so 20 characters arrive as 7, 7 and 6.
QString FileReader::readAsciiLine(unsigned int maxLen)
{
    if (!isOpen()) {
        logError("FileReader::readAsciiLine - file not open");
        m_isEOF = true;
        return QString();
    }
    if (m_isEOF)
        return QString();
    if (maxLen < 3)
        maxLen = 3;
    std::vector<char> buffer(maxLen, 0);
    // The end is marked only when nothing was read, so a last line without a line break is still
    // returned.
    if (!std::fgets(buffer.data(), int(maxLen - 2), m_fp)) {
        m_isEOF = true;
        return QString();
    }
    size_t n = std::strlen(buffer.data());
    if (n > 0 && buffer[n - 1] == '\n') {
        --n;
        // A carriage return is removed only in front of a line feed; one elsewhere stays in the
        // text.
        if (n > 0 && buffer[n - 1] == '\r')
            --n;
    }
    return QString::fromUtf8(buffer.data(), int(n));
}

// Appends to lines without clearing it and returns how many were added.
int FileReader::readAllAsciiLines(std::vector<QString>& lines, unsigned int maxLen, int flags)
{
    if (m_isEOF)
        return 0;
    int count = 0;
    for (;;) {
        QString line = readAsciiLine(maxLen);
        // The empty string that comes with the end mark is not a line and must not be stored.
        if (m_isEOF)
            break;
        // Trimming precedes both filters: a "#" after leading blanks is skipped as a comment, and
        // a line of blanks as empty, only if TRIM is set.
        if (flags & TRIM)
            line = line.trimmed();
        if ((flags & SKIP_EMPTY) && line.isEmpty())
            continue;
        if ((flags & SKIP_COMMENT) && line.startsWith(QLatin1Char('#')))
            continue;
        lines.push_back(line);
        ++count;
    }
    return count;
}

// The caller owns the returned array and frees it with delete[]. On failure the result is null and
// length 0; an empty file gives a non-null buffer with length 0.
char* FileReader::readBufferFromFile(const QString& path, qint64& length, qint64 maxLen)
{
    length = 0;
    if (!fileExists(path)) {
        logDebug("FileReader::readBufferFromFile, '$' does not exist", path);
        return nullptr;
    }
    const qint64 real = getFileLength(path);
    if (real > maxLen || real < 0) {
        logDebug("FileReader::readBufferFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", path, real, maxLen);
        return nullptr;
    }
    FileReader reader(path);
    // The extra byte is not set to zero, so the buffer must be read by length and not as a C
    // string.
    char* buffer = new (std::nothrow) char[size_t(real) + 1];
    if (!buffer) {
        logError("FileReader::readBufferFromFile, '$' of $ bytes does not fit into memory", path, real);
        return nullptr;
    }
    // A file that shrank since it was measured gives too few bytes and counts as a failure.
    if (reader.readBytes(buffer, quint64(real)) != quint64(real)) {
        delete[] buffer;
        return nullptr;
    }
    length = real;
    return buffer;
}

// An empty array stands for a failure as well as for an empty file, so callers cannot tell them
// apart by the result.
XByteArray FileReader::readXByteArrayFromFile(const QString& path, qint64 maxLen)
{
    if (!fileExists(path)) {
        logDebug("FileReader::readXByteArrayFromFile, '$' does not exist", path);
        return XByteArray();
    }
    const qint64 real = getFileLength(path);
    // The array is built with an int size, so longer files are refused here whatever maxLen
    // allows.
    if (real > maxLen || real < 0 || real > qint64(std::numeric_limits<int>::max())) {
        logDebug("FileReader::readXByteArrayFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", path, real, maxLen);
        return XByteArray();
    }
    FileReader reader(path);
    XByteArray result;
    try {
        result = XByteArray(int(real), '\0');
    } catch (const std::bad_alloc&) {
        logError("FileReader::readXByteArrayFromFile, '$' of $ bytes does not fit into memory", path, real);
        return XByteArray();
    }
    if (reader.readBytes(result.data(), quint64(real)) != quint64(real))
        return XByteArray();
    return result;
}

} // namespace orv
