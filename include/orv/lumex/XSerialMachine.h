#ifndef ORV_LUMEX_XSERIALMACHINE_H
#define ORV_LUMEX_XSERIALMACHINE_H

#include <orv/XAtomic.h>
#include <orv/lumex/XSerialPort.h>
#include <orv/lumex/XStateMachine.h>
#include <orv/lumex/lumex_export.h>

#include <QByteArray>
#include <QRecursiveMutex>
#include <QSerialPortInfo>
#include <QString>

namespace orv {

class XThreadWorker;

struct XSerialMachineState
{
    // Bits of the machine's state word; several are set at once.
    enum SER_STATE : unsigned int {
        SER_0 = 0,
        SER_WANT_0 = 0x2,
        SER_WANT_OPEN = 0x4,
        SER_OPEN = 0x8,
        SER_WANT_CLOSE = 0x10,
        SER_CLOSED = 0x20,
        SER_WANT_SEND = 0x40,
        SER_SEND = 0x80,
        SER_WANT_READ = 0x100,
        SER_READ = 0x200,
        SER_TALK = 0x400,
        SER_INI_TALK = 0x800,
        SER_ERROR = 0x40000000
    };
};

using SER_STATE = XSerialMachineState::SER_STATE;

// The state machine over one serial port. A worker thread calls work() again and
// again; other threads only set request bits and exchange byte blocks.
//
// Received bytes are appended to the receive block, so a reader slower than the machine's
// steps loses nothing. A reader takes them either with takeReceived(), or by reading
// arReceive() while SER_READ is set and then clearing SER_READ: the bytes it was given leave
// the block, and bytes that came meanwhile raise SER_READ again. The block holds at most
// receiveLimit() bytes; while it is full the machine leaves the port unread, so the bytes
// wait in the port and the line instead of being dropped.
class ORV_LUMEX_EXPORT XSerialMachine : public XStateMachine<SER_STATE>, public XSerialMachineState
{
public:
    XSerialMachine();
    ~XSerialMachine() override;

    XSerialMachine(const XSerialMachine&) = delete;
    XSerialMachine& operator=(const XSerialMachine&) = delete;

    int work() override;
    QString realTypeAsString() override { return QStringLiteral("XSerialMachine"); }

    QSerialPortInfo portInfo();
    // Also sets the port name to the info's system location.
    void setPortInfo(const QSerialPortInfo& info);
    // The device to open, such as "/dev/ttyUSB0" or a pseudo-terminal that no port list shows.
    QString portName() const;
    void setPortName(const QString& name);

    unsigned int baud() const;
    void setBaud(unsigned int baud);

    QByteArray arraySend() const;
    void setArraySend(const QByteArray& bytes);
    void clearBytesToSend();
    bool hasBytesToSend() const;

    // The unread bytes; they leave the block once the reader clears SER_READ.
    QByteArray arReceive();
    void setArReceive(QByteArray& bytes);
    // Clears SER_READ, then hands out every byte received so far and empties the block.
    QByteArray takeReceived();
    // Bytes the receive block holds now.
    qint64 receivedSize() const;
    // The most bytes the receive block and the port's read buffer hold (1 MiB at start); the
    // port's buffer takes it at the next open.
    qint64 receiveLimit() const;
    void setReceiveLimit(qint64 bytes);

    // The port must live in the thread that calls work().
    void moveToThread(XThreadWorker& worker);

    static QString stateToString(unsigned int bits);

    // When on, a received block whose first byte is not 0 is refused.
    XAtomic<bool> atomicFlagLeadingZero{false};

protected:
    bool _openConnection(AtomicBits& state);
    bool _closeConnection(AtomicBits& state);
    bool _readMessage();
    bool _sendMessage();

private:
    // Under the lock: drops the bytes the reader was given once it has cleared SER_READ; with
    // reflag, bytes left unread raise SER_READ again.
    void settleReceived(bool reflag);

    // recursive: the state word's callbacks run under it when a read raises SER_READ
    mutable QRecursiveMutex mutex;
    XSerialPort port;
    QSerialPortInfo info;
    QString name;
    unsigned int baudRate = 19200;
    QByteArray bytesSend;
    QByteArray bytesReceive;
    // the front bytes of bytesReceive that arReceive handed out
    qint64 receiveGiven = 0;
    qint64 receiveMax = qint64(1) << 20;
    bool receiveFull = false;
};

// Logs "(old) => (new)" at STATE level when the two words differ.
ORV_LUMEX_EXPORT void showPingPongStateInfo(unsigned int first, unsigned int second);

} // namespace orv

#endif
