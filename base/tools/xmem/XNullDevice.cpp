/*
 * A QIODevice that keeps none of the bytes written to it and only counts them, with an optional
 * running MD5. Callers use QIODevice::write, which ends in writeData. finalizeWriting then closes
 * the digest and fixes the elapsed time, and ramInfo hands out the totals, so it belongs after
 * that call.
 */
#include <orv/XMemDevice.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>


namespace orv {

XNullDevice::XNullDevice(bool withMD5) : m_withMD5(withMD5)
{
    if (!QIODevice::open(QIODevice::ReadWrite))
        logError("XNullDevice::XNullDevice, cannot open, err:$", errorString());
    m_time = getMicroseconds();
}

XNullDevice::~XNullDevice()
{
    QIODevice::close();
}

qint64 XNullDevice::size() const
{
    logDebug("XNullDevice::size");
    return QIODevice::size();
}

qint64 XNullDevice::bytesAvailable() const
{
    logDebug("XNullDevice::bytesAvailable");
    return QIODevice::bytesAvailable();
}

qint64 XNullDevice::bytesToWrite() const
{
    logDebug("XNullDevice::bytesToWrite");
    return QIODevice::bytesToWrite();
}

qint64 XNullDevice::readData(char* data, qint64 maxSize)
{
    if (!data)
        ORV_FATAL_NULL("data == NULL");
    logError("XNullDevice::readData, useless !");
    return maxSize;
}

qint64 XNullDevice::writeData(const char* data, qint64 maxSize)
{
    if (m_withMD5 && maxSize > 0)
        m_md5.update(data, unsigned(maxSize));
    m_count += quint64(maxSize);
    return maxSize;
}

void XNullDevice::finalizeWriting()
{
    if (m_withMD5)
        m_md5.finalize();
    // m_time holds the constructor's timestamp until here and a duration afterwards, so this must
    // run exactly once per device.
    m_time = getMicroseconds() - m_time;
}

XRamInfo XNullDevice::ramInfo() const
{
    XRamInfo info;
    // Without hashing, info.md5 keeps its default-constructed state.
    if (m_withMD5)
        info.md5 = m_md5;
    info.bytes = m_count;
    info.microseconds = m_time;
    return info;
}

QString XNullDevice::toString() const
{
    return format1000((long long)m_count) + QStringLiteral(" => ") + formatBytes(double(m_count));
}

} // namespace orv
