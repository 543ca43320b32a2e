#include <orv/XMemDevice.h>

#include <orv/ArrayTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>

#include <cstring>

namespace orv {

namespace {
XAtomic<bool> g_wrapperDebug(false);
} // namespace

XMemoryWrapper::XMemoryWrapper() = default;

XMemoryWrapper::XMemoryWrapper(XByteArray& array, QIODevice::OpenMode mode)
    : m_start(array.data()), m_cursor(m_start), m_size(quint64(array.size()))
{
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(XMem& block, QIODevice::OpenMode mode)
{
    if (!block.mem()) {
        logWarning("XMemoryWrapper::XMemoryWrapper, pMem == nullptr");
        return;
    }
    m_start = m_cursor = block.mem();
    m_size = block.size();
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(void* data, quint64 size, QIODevice::OpenMode mode)
{
    if (!data)
        ORV_FATAL_NULL("mem == NULL");
    m_start = m_cursor = static_cast<char*>(data);
    m_size = size;
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(XMemoryWrapper&& other) : QIODevice(), AbstractMemory(other)
{
    if (!other.m_start)
        ORV_FATAL_NULL("pMem == NULL");
    m_start = other.m_start;
    m_cursor = other.m_cursor;
    m_size = other.m_size;
    other.m_start = other.m_cursor = nullptr;
    other.m_size = 0;
}

XMemoryWrapper& XMemoryWrapper::operator=(XMemoryWrapper&& other)
{
    if (!other.m_start)
        ORV_FATAL_NULL("pMem == NULL");
    if (this != &other) {
        m_start = other.m_start;
        m_cursor = other.m_cursor;
        m_size = other.m_size;
        other.m_start = other.m_cursor = nullptr;
        other.m_size = 0;
        if (isOpen())
            QIODevice::seek(0);
    }
    return *this;
}

XMemoryWrapper::~XMemoryWrapper()
{
    if (QIODevice::isOpen())
        QIODevice::close();
}

void XMemoryWrapper::openWith(QIODevice::OpenMode mode)
{
    if (mode == QIODevice::NotOpen)
        return;
    if (!open(mode))
        logError("XMemoryWrapper::XMemoryWrapper, cannot open device, err:$", errorString());
}

bool XMemoryWrapper::open(QIODevice::OpenMode mode)
{
    m_cursor = m_start;
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 XMemoryWrapper::pos() const
{
    return qint64(m_cursor - m_start);
}
qint64 XMemoryWrapper::size() const
{
    return qint64(m_size);
}
qint64 XMemoryWrapper::restSize() const
{
    return qint64(m_size) - pos();
}

bool XMemoryWrapper::seek(qint64 position)
{
    if (!isOpen()) {
        logError("XMemoryWrapper::seek, device not open");
        return false;
    }
    if (position < 0 || quint64(position) > m_size) {
        logError("XMemoryWrapper::seek, position $ outside 0-$", position, m_size);
        return false;
    }
    m_cursor = m_start + position;
    return QIODevice::seek(position);
}

bool XMemoryWrapper::reset()
{
    if (!isOpen()) {
        logError("XMemoryWrapper::reset, device not open");
        return false;
    }
    m_cursor = m_start;
    return QIODevice::reset();
}

bool XMemoryWrapper::atEnd() const
{
    if (restSize() > 0)
        return false;
    logDebug("XMemoryWrapper::atEnd");
    return true;
}

qint64 XMemoryWrapper::bytesAvailable() const
{
    logDebug("XMemoryWrapper::bytesAvailable");
    return restSize();
}

qint64 XMemoryWrapper::readData(char* data, qint64 maxSize)
{
    if (!data)
        ORV_FATAL_NULL("data == NULL");
    const qint64 rest = restSize();
    if (rest <= 0) {
        logWarning("XMemoryWrapper::readData, EOF");
        return -1;
    }
    const qint64 n = qMin(maxSize, rest);
    if (n > 0)
        std::memcpy(data, m_cursor, size_t(n));
    m_cursor += n;
    return n;
}

qint64 XMemoryWrapper::writeData(const char* data, qint64 maxSize)
{
    const qint64 rest = restSize();
    if (maxSize > rest) {
        logError("XMemoryWrapper::writeData, want to write:$ bytes but only:$ free bytes left", maxSize, rest);
        return -1;
    }
    if (maxSize > 0)
        std::memcpy(m_cursor, data, size_t(maxSize));
    m_cursor += maxSize;
    return maxSize;
}

QString XMemoryWrapper::readString()
{
    const QByteArray all = readAll();
    const int zero = all.indexOf('\0');
    return QString::fromUtf8(all.constData(), zero < 0 ? all.size() : zero);
}

void XMemoryWrapper::writeString(const QString& text)
{
    write(text.toUtf8());
}

const char* XMemoryWrapper::mem() const
{
    if (!m_start)
        ORV_FATAL_NULL("pMem == NULL");
    return m_start;
}

char* XMemoryWrapper::mem()
{
    if (!m_start)
        ORV_FATAL_NULL("pMem == NULL");
    return m_start;
}

quint64 XMemoryWrapper::length() const
{
    return m_size;
}

void XMemoryWrapper::fill(char value)
{
    if (m_start && m_size)
        std::memset(m_start, value, m_size);
}

void XMemoryWrapper::fillPattern(const QString& pattern)
{
    if (m_start)
        AbstractMemory::fillPattern(pattern);
}

MD5 XMemoryWrapper::createMD5() const
{
    if (m_size == 0) {
        logError("XMemoryWrapper::createMD5, length() == 0");
        return MD5();
    }
    MD5 md5;
    md5.update(m_start, unsigned(pos()));
    return md5.finalize();
}

XByteArray XMemoryWrapper::createByteArray() const
{
    if (!isOpen()) {
        logError("XMemoryWrapper::createByteArray, XMemoryWrapper is not open!");
        return XByteArray();
    }
    if (isError()) {
        logError("XMemoryWrapper::createByteArray, error: '$'", errorString());
        return XByteArray();
    }
    if (m_size == 0) {
        logError("XMemoryWrapper::createByteArray, length() == 0");
        return XByteArray();
    }
    if (pos() == 0) {
        logError("XMemoryWrapper::createByteArray, posMemory() == 0");
        return XByteArray();
    }
    return XByteArray(m_start, int(pos()));
}

QString XMemoryWrapper::toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const
{
    if (!isOpen())
        return QStringLiteral("XMemoryWrapper is not open!");
    if (isError())
        return QStringLiteral("XMemoryWrapper, error:") + errAsString();
    if (m_size == 0)
        return QStringLiteral("XMemoryWrapper, length() == 0");
    const QByteArray view = QByteArray::fromRawData(m_start, int(pos()));
    return ArrayTools::qByteArrayToString(view, head, tail, ascii, hex, md5, 0, 0, QStringLiteral(","));
}

bool XMemoryWrapper::isDebug()
{
    return g_wrapperDebug.load();
}
void XMemoryWrapper::setDebug(bool on)
{
    g_wrapperDebug.store(on);
}

} // namespace orv
