#ifndef ORV_LUMEX_XSERIALPORT_H
#define ORV_LUMEX_XSERIALPORT_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <functional>

namespace orv {

// A serial port with listener lists and blocking open, read and write calls.
// Without an event loop in its thread the port moves data only inside the waits.
class ORV_LUMEX_EXPORT XSerialPort : public QSerialPort
{
public:
    explicit XSerialPort(QObject* parent = nullptr);
    ~XSerialPort() override;

    // 8 data bits, no parity, one stop bit, no flow control, read and write.
    bool openSerial(const QString& portName, unsigned int baud);

    // Reads until the line stays silent for nextWaitMs (the first byte may take firstWaitMs).
    // The callback runs after every byte and may set the flag to stop the read.
    QByteArray readAllTheBytes(unsigned int firstWaitMs, unsigned int nextWaitMs,
                               std::function<void(XAtomic<bool>&)> onByte);

    // Writes the bytes; with wait, blocks until they are written (30 s at most).
    // False when the port refused the bytes or, with wait, not all of them went out.
    bool sendQByteArray(const QByteArray& bytes, bool wait);
    // The text as Latin-1 bytes (a character outside Latin-1 becomes '?').
    bool sendStringAsAscii(const QString& text, bool wait);

    XEventListener<std::function<void()>> listenerReadyRead;
    XEventListener<std::function<void(QSerialPort::SerialPortError)>> listenerError;

    static XAtomic<bool> atomicFlagDebug;

private:
    bool writeBytes(const char* caller, const QByteArray& bytes, bool wait);
};

} // namespace orv

#endif
