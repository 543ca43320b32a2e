#include <orv/XMem.h>

#include "QtSizeLimits_p.h"

#include "LoadFile_p.h"

#include <orv/ArrayTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/XByteArray.h>
#include <orv/XFileReader.h>
#include <orv/XFileWriter.h>
#include <orv/XMemDevice.h>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace orv {

namespace {
std::atomic<unsigned int> g_serialCounter{0};
const quint64 EIGHT_GB = 8ull * 1024ull * 1024ull * 1024ull;
} // namespace

unsigned int XMem::nextSerial()
{
    return g_serialCounter.fetch_add(1);
}

XMem::XMem() : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem");
}

XMem::XMem(quint64 size, int fill) : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( sz:$ )", size);
    if (size > 0) {
        resizeTo(size);
        std::memset(m_data, fill >= 0 ? (unsigned char)fill : 0, size);
    }
}

XMem::XMem(const char* text) : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( const char *pStr )");
    XMem::setString(text);
}

XMem::XMem(const QString& text) : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( QString )");
    XMem::setString(text.toUtf8().constData());
}

XMem::XMem(const QByteArray& array) : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( const QByteArray & ar )");
    if (!array.isEmpty())
        XMem::set_raw_data(array.constData(), quint64(array.size()));
}

XMem::XMem(const std::string& text) : m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( std::string )");
    XMem::setString(text.c_str());
}

XMem::XMem(const XMem& other) : AbstractMemory(), m_serial(nextSerial())
{
    if (isDebug())
        logDebug("XMem::XMem ( const XMem & mem )");
    if (other.m_size) {
        resizeTo(other.m_size);
        std::memcpy(m_data, other.m_data, other.m_size);
    }
}

XMem::XMem(XMem&& other) noexcept
    : AbstractMemory(other),
      m_data(other.m_data),
      m_size(other.m_size),
      m_capacity(other.m_capacity),
      m_serial(other.m_serial)
{
    if (isDebug())
        logDebug("XMem::XMem( MOVE )");
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
    other.clearError();
}

XMem::~XMem()
{
    releaseAll();
}

void XMem::releaseAll()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

XMem& XMem::operator=(const XMem& other)
{
    if (isDebug())
        logDebug("XMem::operator= ( const XMem & mem )");
    if (this != &other) {
        resizeTo(0);
        if (other.m_size) {
            resizeTo(other.m_size);
            std::memcpy(m_data, other.m_data, other.m_size);
        }
        m_serial = nextSerial();
    }
    return *this;
}

XMem& XMem::operator=(XMem&& other) noexcept
{
    if (isDebug())
        logDebug("XMem::opertor = ( MOVE )");
    if (this != &other) {
        releaseAll();
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_serial = other.m_serial;
        AbstractMemory::operator=(other);
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
        other.clearError();
    }
    return *this;
}

XMem& XMem::operator=(const std::string& text)
{
    setString(text.c_str());
    return *this;
}

XMem& XMem::operator=(const QString& text)
{
    setString(text.toUtf8().constData());
    return *this;
}

XMem& XMem::operator=(const char* text)
{
    setString(text);
    return *this;
}

XMem& XMem::operator=(const QByteArray& array)
{
    if (array.isEmpty())
        resizeTo(0);
    else
        set_raw_data(array.constData(), quint64(array.size()));
    return *this;
}

void XMem::_assign(const XMem& other)
{
    if (isDebug())
        logDebug(4, "XMem::_assign");
    if (this == &other)
        return;
    resizeTo(0);
    if (other.m_size) {
        resizeTo(other.m_size);
        std::memcpy(m_data, other.m_data, other.m_size);
    }
    m_serial = other.m_serial;
    AbstractMemory::operator=(other);
}

bool XMem::tryReserve(quint64 size)
{
    if (size <= m_capacity)
        return true;
    if (size > quint64(std::numeric_limits<size_t>::max()))
        return false;
    const quint64 grown = m_capacity + m_capacity / 2;
    quint64 capacity = grown > size ? grown : size;
    char* p = static_cast<char*>(std::realloc(m_data, size_t(capacity)));
    if (!p && capacity > size) {
        // the growth margin may be what does not fit
        capacity = size;
        p = static_cast<char*>(std::realloc(m_data, size_t(capacity)));
    }
    if (!p)
        return false;
    std::memset(p + m_capacity, 0, capacity - m_capacity);
    m_data = p;
    m_capacity = capacity;
    return true;
}

void XMem::reserveFor(quint64 size)
{
    if (!tryReserve(size))
        ORV_FATAL_NULL("realloc == NULL");
}

bool XMem::resizeForLoad(quint64 size, const QString& path)
{
    if (!tryReserve(size)) {
        logError("XMem::loadFromFile, $ bytes of '$' do not fit into memory", size, path);
        setErrno(ENOMEM);
        return false;
    }
    resizeTo(size);
    return true;
}

void XMem::resizeTo(quint64 size)
{
    reserveFor(size);
    if (size > m_size)
        std::memset(m_data + m_size, 0, size - m_size);
    m_size = size;
}

const char* XMem::mem() const
{
    return m_data;
}
char* XMem::mem()
{
    return m_data;
}
quint64 XMem::length() const
{
    return m_size;
}

XMem::operator bool() const
{
    return m_size != 0 && isOK();
}

XByteArray XMem::createByteArray() const
{
    if (!m_data) {
        logError("XMem::createByteArray, mem() == nullptr");
        return XByteArray();
    }
    if (m_size == 0) {
        logError("XMem::createByteArray, length() == 0");
        return XByteArray();
    }
    if (m_size > kMaxByteArrayBytes) {
        logError("XMem::createByteArray, $ bytes are too many for a byte array", m_size);
        return XByteArray();
    }
    try {
        return XByteArray(m_data, int(m_size));
    } catch (const std::bad_alloc&) {
        logError("XMem::createByteArray, $ bytes do not fit into memory", m_size);
        return XByteArray();
    }
}

bool XMem::setMem(const void* data, quint64 size)
{
    if (isDebug())
        logDebug("XMem::setMem, sz:$", size);
    if (!data) {
        logError("AbstractMemory::setMem, pMem == null");
        return false;
    }
    if (isDebug())
        logDebug("XMem::reAlloc, sz:$", size);
    set_raw_data(data, size);
    return true;
}

QString XMem::toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const
{
    if (!m_data)
        return QStringLiteral("mem() == nullptr");
    if (m_size == 0)
        return QStringLiteral("length() == 0");
    if (m_size > kMaxByteArrayBytes) {
        logError("XMem::toString, $ bytes are too many to show", m_size);
        return QString();
    }
    const QByteArray view = QByteArray::fromRawData(m_data, int(m_size));
    return ArrayTools::qByteArrayToString(view, head, tail, ascii, hex, md5, 0, 0, QStringLiteral(","));
}

void XMem::setString(const char* text)
{
    resizeTo(0);
    if (!text) {
        logTest("XMem::setString, pString == null");
        return;
    }
    const quint64 n = std::strlen(text);
    if (n > EIGHT_GB)
        Logger::printToCout(QString("XMem::setString, len > 8GB, len:") + format1000((long long)n));
    // text may point into this block: copy before growing moves it
    if (text >= m_data && text < m_data + m_capacity) {
        const std::string copy(text, n);
        resizeTo(n + 1);
        std::memcpy(m_data, copy.data(), n);
    } else {
        resizeTo(n + 1);
        std::memcpy(m_data, text, n);
    }
    m_data[n] = '\0';
}

void XMem::setString(const QString& text)
{
    setString(text.toUtf8().constData());
}

void XMem::setString(const std::string& text)
{
    setString(text.c_str());
}

void XMem::set_raw_data(const QByteArray& array)
{
    set_raw_data(array.constData(), quint64(array.size()));
}

void XMem::set_raw_data(const void* data, quint64 size)
{
    if (!data)
        ORV_FATAL_NULL("pMem == NULL");
    if (isDebug())
        logDebug("XMem::set_raw_data, sz:$", size);
    const char* src = static_cast<const char*>(data);
    if (size && src >= m_data && src < m_data + m_capacity) {
        std::memmove(m_data, src, size);
        resizeTo(size);
        return;
    }
    resizeTo(size);
    if (size)
        std::memcpy(m_data, data, size);
}

void XMem::append_raw_data(const QByteArray& array)
{
    append_raw_data(array.constData(), quint64(array.size()));
}

void XMem::append_raw_data(const void* data, quint64 size)
{
    if (!data)
        ORV_FATAL_NULL("ppMem == NULL");
    if (isDebug())
        logDebug("XMem::append_raw_data, sz:$", size);
    if (size == 0)
        return;
    const quint64 old = m_size;
    const char* src = static_cast<const char*>(data);
    if (src >= m_data && src < m_data + m_capacity) {
        const quint64 offset = quint64(src - m_data);
        resizeTo(old + size);
        std::memmove(m_data + old, m_data + offset, size);
        return;
    }
    resizeTo(old + size);
    std::memcpy(m_data + old, data, size);
}

void XMem::append_string(const QString& text)
{
    const QByteArray u = text.toUtf8();
    const qint64 n = u.size();
    append_raw_data(&n, sizeof(n));
    append_raw_data(u.constData(), quint64(u.size()));
}

void XMem::reAlloc(quint64 size, int fill)
{
    if (isDebug())
        logDebug("XMem::reAlloc, sz:$", size);
    resizeTo(size);
    if (fill != -1 && size != 0)
        std::memset(m_data, (unsigned char)fill, size);
}

void XMem::clear()
{
    clearError();
    m_size = 0;
}

bool XMem::setCharAtPos(char value, quint64 pos)
{
    if (!m_data) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (pos >= m_size) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    m_data[pos] = value;
    return true;
}

bool XMem::charAtPos(char& out, quint64 pos)
{
    if (!m_data || m_size == 0) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (pos >= m_size) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    out = m_data[pos];
    return true;
}

QString XMem::get_string() const
{
    if (m_size == 0)
        return QString();
    if (m_size - 1 > kMaxStringChars) {
        logError("XMem::get_string, $ bytes are too many for one string", m_size - 1);
        return QString();
    }
    return QString::fromUtf8(m_data, int(m_size - 1));
}

quint64 XMem::stringLen() const
{
    if (!m_data)
        return 0;
    const void* zero = std::memchr(m_data, 0, m_size);
    return zero ? quint64(static_cast<const char*>(zero) - m_data) : m_size;
}

XMem XMem::copy()
{
    XMem result;
    result._assign(*this);
    m_serial = nextSerial();
    return result;
}

XRamInfo XMem::createRamInfo() const
{
    XNullDevice device(true);
    if (m_size)
        device.write(m_data, qint64(m_size));
    device.finalizeWriting();
    return device.ramInfo();
}

void XMem::set_string_array(const std::vector<QString>& list)
{
    resizeTo(0);
    const qint64 count = qint64(list.size());
    append_raw_data(&count, sizeof(count));
    for (const QString& s : list) {
        const QByteArray u = s.toUtf8();
        const qint64 n = u.size();
        append_raw_data(&n, sizeof(n));
        if (n)
            append_raw_data(u.constData(), quint64(n));
    }
}

std::vector<QString> XMem::get_string_array() const
{
    std::vector<QString> result;
    if (m_size == 0)
        return result;
    if (m_size < sizeof(qint64)) {
        logError("XMem::get_string_array, byteArray.size() < sizeof (long long)");
        return result;
    }
    qint64 count = 0;
    std::memcpy(&count, m_data, sizeof(count));
    quint64 pos = sizeof(count);
    if (count <= 0) {
        if (count < 0 || pos != m_size)
            logError("XMem::get_string_array, count $ with $ bytes after it", count, m_size - pos);
        return result;
    }
    // every entry needs at least its 8-byte length
    if (quint64(count) > (m_size - pos) / sizeof(qint64)) {
        logError("XMem::get_string_array, count $ does not fit into $ bytes", count, m_size);
        return result;
    }
    result.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        qint64 n = 0;
        if (m_size - pos < sizeof(n)) {
            logError("XMem::get_string_array, entry $ runs past the end", i);
            return {};
        }
        std::memcpy(&n, m_data + pos, sizeof(n));
        pos += sizeof(n);
        if (n < 0 || quint64(n) > m_size - pos) {
            logError("XMem::get_string_array, length $ of entry $ runs past the end", n, i);
            return {};
        }
        result.push_back(QString::fromUtf8(m_data + pos, int(n)));
        pos += quint64(n);
    }
    // a list is the whole block: bytes left over mean it is not the list that was stored
    if (pos != m_size) {
        logError("XMem::get_string_array, $ bytes left over after $ entries", m_size - pos, count);
        return {};
    }
    return result;
}

bool XMem::loadFromFile(const QString& path, quint64 maxBytes)
{
    logInfo("XMem::loadFromFile, # s:'$', szPart:$", path, maxBytes);
    return readFile(path, maxBytes, "XMem::loadFromFile, cannot open file '$' for reading");
}

bool XMem::readFile(const QString& path, quint64 maxBytes, const char* openFailure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logError(openFailure, path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    const quint64 fileSize = quint64(file.size());
    const quint64 count = (maxBytes == 0 || maxBytes > fileSize) ? fileSize : maxBytes;
    if (!resizeForLoad(count, path))
        return false;
    const qint64 got = count ? file.read(m_data, qint64(count)) : 0;
    if (got >= 0 && quint64(got) < count)
        resizeTo(quint64(got));
    return got > 0;
}

bool XMem::loadFromFileAsString(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logError("XMem::loadFromFile, cannot open file '$' for reading", path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    const quint64 fileSize = quint64(file.size());
    if (!resizeForLoad(fileSize + 1, path))
        return false;
    const qint64 got = fileSize ? file.read(m_data, qint64(fileSize)) : 0;
    const quint64 kept = got > 0 ? quint64(got) : 0;
    resizeTo(kept + 1);
    m_data[kept] = '\0';
    return got > 0;
}

bool XMem::loadMem(const QString& path)
{
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            logError("XMem::loadFromFile, cannot open file '$' for reading", path);
            setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
            return false;
        }
        const QByteArray all = file.readAll();
        resizeTo(quint64(all.size()));
        if (!all.isEmpty())
            std::memcpy(m_data, all.constData(), size_t(all.size()));
        return all.size() > 0;
    }
    FileReader reader;
    const qint64 fileLength = openFileForLoad(reader, path, *this);
    if (fileLength < 0)
        return false;
    if (!resizeForLoad(quint64(fileLength), path))
        return false;
    const quint64 got = reader.readBytes(m_data, quint64(fileLength));
    if (got != quint64(fileLength)) {
        resizeTo(got);
        setOrvTruncate();
        return false;
    }
    return true;
}

bool XMem::saveMem(const QString& path)
{
    return saveToFile(path, 0);
}

bool XMem::saveToFile(const QString& path, quint64 count)
{
    if (!m_data || m_size == 0) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    const quint64 toWrite = count == 0 ? m_size : count;
    if (toWrite > m_size) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    FileWriter writer;
    if (!writer.open(path)) {
        const int e = errno;
        logError("XMem::saveToFile, cannot open file '$' for writing", path);
        setErrno(e ? e : EIO);
        return false;
    }
    writer.write(m_data, toWrite);
    if (!writer.commit()) {
        const int e = errno;
        logError("XMem::saveToFile, problems saving '$'", path);
        setErrno(e ? e : EIO);
        return false;
    }
    return true;
}

} // namespace orv
