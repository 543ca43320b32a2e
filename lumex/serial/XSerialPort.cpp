/*
 * A serial port with fixed 8N1 settings, listeners fed from Qt's signals, and blocking helpers.
 * openSerial must succeed before anything is read or written. readAllTheBytes collects bytes until
 * the line falls silent, and both send methods go through writeBytes, which can wait until the
 * output buffer is empty.
 */
#include <orv/lumex/XSerialPort.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>

namespace orv {

namespace {
constexpr int SEND_WAIT_MS = 30000;
}

// Shared by all ports of the process.
XAtomic<bool> XSerialPort::atomicFlagDebug{false};

XSerialPort::XSerialPort(QObject* parent) : QSerialPort(parent)
{
    listenerReadyRead.enable(true);
    listenerError.enable(true);
    QObject::connect(this, &QSerialPort::readyRead, this, [this]() { listenerReadyRead.fire(); });
    QObject::connect(this, &QSerialPort::errorOccurred, this,
                     [this](QSerialPort::SerialPortError error) { listenerError.fire(error); });
}

XSerialPort::~XSerialPort() = default;

bool XSerialPort::openSerial(const QString& portName, unsigned int baud)
{
    setPortName(portName);
    setBaudRate(static_cast<qint32>(baud), QSerialPort::AllDirections);
    setDataBits(QSerialPort::Data8);
    setParity(QSerialPort::NoParity);
    setStopBits(QSerialPort::OneStop);
    setFlowControl(QSerialPort::NoFlowControl);
    // The parameters are set first, because open applies them to the device.
    if (!open(QIODevice::ReadWrite)) {
        logError("XSerialPort::openSerial, cannot open ser port, params $,$ 8N1", portName, baud);
        return false;
    }
    if (atomicFlagDebug)
        logDebug("XSerialPort::openSerial, $,$ 8N1 OK", portName, baudRate());
    return true;
}

// firstWaitMs bounds the wait for the first byte, nextWaitMs the silence after which the answer
// counts as complete. With 1000 and 50, a mute device costs about 1000 ms and gives an empty
// result, while a talking one ends about 50 ms after its last byte.
QByteArray XSerialPort::readAllTheBytes(unsigned int firstWaitMs, unsigned int nextWaitMs,
                                        std::function<void(XAtomic<bool>&)> onByte)
{
    const unsigned long long start = getMilliseconds();
    XAtomic<bool> interrupted{false};
    QByteArray result;
    unsigned int waitMs = firstWaitMs;
    if (bytesAvailable() > 0 || waitForReadyRead(static_cast<int>(firstWaitMs))) {
        while (!interrupted) {
            if (waitMs == firstWaitMs) {
                waitMs = nextWaitMs;
                if (atomicFlagDebug)
                    logDebug("XSerialPort::readAllTheBytes, byte reading now ...");
            }
            while (bytesAvailable() > 0 && !interrupted) {
                // Reading one byte at a time lets onByte stop after any of them; the bytes read
                // until then are still returned.
                const QByteArray data = read(1);
                if (!data.isEmpty())
                    result.append(data);
                else if (atomicFlagDebug)
                    logDebug(4u, "XSerialPort::readAllTheBytes, data.size() == 0");
                if (onByte)
                    onByte(interrupted);
            }
            if (interrupted || !waitForReadyRead(static_cast<int>(waitMs)))
                break;
        }
    }
    if (interrupted)
        logWarning("XSerialPort::readAllTheBytes, interrupted");
    if (atomicFlagDebug && !result.isEmpty())
        logDebug("XSerialPort::readAllTheBytes, $ within $ ms", result.size(),
                 format1000(static_cast<long long>(getMilliseconds() - start)));
    return result;
}

bool XSerialPort::writeBytes(const char* caller, const QByteArray& bytes, bool wait)
{
    const qint64 written = write(bytes);
    if (written < 0) {
        logError(QStringLiteral("%1, cannot write %2 bytes").arg(QLatin1String(caller)).arg(bytes.size()));
        return false;
    }
    // Without waiting, true means only that the port took all bytes into its buffer, not that they
    // were sent.
    if (!wait)
        return written == bytes.size();
    // the wait returns after each chunk; go on until the buffer is empty or time is up
    const unsigned long long deadline = getMillisecondsSteady() + SEND_WAIT_MS;
    // One limit holds for all chunks: after 10000 ms the next wait gets at most 20000.
    while (bytesToWrite() > 0) {
        const unsigned long long now = getMillisecondsSteady();
        if (now >= deadline || !waitForBytesWritten(static_cast<int>(deadline - now)))
            break;
    }
    if (atomicFlagDebug)
        logDebug(QStringLiteral("%1, %2 bytes written").arg(QLatin1String(caller)).arg(written));
    return written == bytes.size() && bytesToWrite() == 0;
}

bool XSerialPort::sendQByteArray(const QByteArray& bytes, bool wait)
{
    return writeBytes("XSerialPort::sendQByteArray", bytes, wait);
}

bool XSerialPort::sendStringAsAscii(const QString& text, bool wait)
{
    // toLatin1 gives one byte per character, so characters up to 255 pass and not just ASCII.
    return writeBytes("XSerialPort::sendStringAsAscii", text.toLatin1(), wait);
}

} // namespace orv
