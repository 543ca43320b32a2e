/*
 * Drives a serial port as a state machine made of flag bits. Callers raise wishes such as
 * SER_WANT_OPEN or SER_WANT_SEND and exchange settings and bytes under one mutex; each call of
 * work() does one step, fulfils wishes and sets the resulting states. Received bytes gather in one
 * block, and SER_READ tells the reader that something is there. The reader empties the block with
 * takeReceived, or gets a copy from arReceive and clears SER_READ, after which the bytes given out
 * are dropped.
 */
#include <orv/lumex/XSerialMachine.h>

#include <orv/Log.h>
#include <orv/LogLevel.h>
#include <orv/TimeTools.h>
#include <orv/XMutexLocker.h>
#include <orv/XThreadWorker.h>

#include <algorithm>
#include <limits>

namespace orv {

namespace {

constexpr int READ_WAIT_MS = 10;
constexpr int SEND_WAIT_MS = 500;

struct StateName
{
    unsigned int bit;
    const char* text;
};

// the order of the text form
constexpr StateName STATE_NAMES[] = {
    {XSerialMachineState::SER_WANT_0, "SER_WANT_0 |"},
    {XSerialMachineState::SER_ERROR, "SER_ERROR |"},
    {XSerialMachineState::SER_WANT_OPEN, "SER_WANT_OPEN |"},
    {XSerialMachineState::SER_OPEN, "SER_OPEN |"},
    {XSerialMachineState::SER_WANT_CLOSE, "SER_WANT_CLOSE |"},
    {XSerialMachineState::SER_WANT_READ, "SER_WANT_READ |"},
    {XSerialMachineState::SER_READ, "SER_READ |"},
    {XSerialMachineState::SER_WANT_SEND, "SER_WANT_SEND |"},
    {XSerialMachineState::SER_SEND, "SER_SEND |"},
    {XSerialMachineState::SER_CLOSED, "SER_CLOSED |"},
    {XSerialMachineState::SER_TALK, "SER_TALK |"},
    {XSerialMachineState::SER_INI_TALK, "SER_INI_TALK |"},
};

} // namespace

XSerialMachine::XSerialMachine() = default;

XSerialMachine::~XSerialMachine() = default;

QSerialPortInfo XSerialMachine::portInfo()
{
    XMutexLocker lock(&mutex);
    return info;
}

void XSerialMachine::setPortInfo(const QSerialPortInfo& portInfo)
{
    XMutexLocker lock(&mutex);
    info = portInfo;
    // The system location, such as /dev/ttyUSB0, goes before the short name ttyUSB0, which serves
    // only when no location is known.
    name = portInfo.systemLocation().isEmpty() ? portInfo.portName() : portInfo.systemLocation();
}

QString XSerialMachine::portName() const
{
    XMutexLocker lock(&mutex);
    return name;
}

void XSerialMachine::setPortName(const QString& portName)
{
    XMutexLocker lock(&mutex);
    name = portName;
    // The old description is dropped, as it could belong to another port than the new name.
    info = QSerialPortInfo();
}

unsigned int XSerialMachine::baud() const
{
    XMutexLocker lock(&mutex);
    return baudRate;
}

void XSerialMachine::setBaud(unsigned int value)
{
    XMutexLocker lock(&mutex);
    baudRate = value;
}

QByteArray XSerialMachine::arraySend() const
{
    XMutexLocker lock(&mutex);
    return bytesSend;
}

void XSerialMachine::setArraySend(const QByteArray& bytes)
{
    XMutexLocker lock(&mutex);
    bytesSend = bytes;
}

void XSerialMachine::clearBytesToSend()
{
    XMutexLocker lock(&mutex);
    bytesSend.clear();
}

bool XSerialMachine::hasBytesToSend() const
{
    XMutexLocker lock(&mutex);
    return !bytesSend.isEmpty();
}

// Expects the mutex to be held. While SER_READ is up the reader is not done, so nothing is
// removed. Example: 10 bytes were given out and 5 arrived since; once the flag is cleared the 10
// are removed, the 5 stay, and with reflag SER_READ announces them.
void XSerialMachine::settleReceived(bool reflag)
{
    if (bits == SER_READ)
        return;
    if (receiveGiven > 0) {
        bytesReceive.remove(0, static_cast<int>(receiveGiven));
        receiveGiven = 0;
    }
    if (reflag && !bytesReceive.isEmpty())
        bits += SER_READ;
}

QByteArray XSerialMachine::arReceive()
{
    XMutexLocker lock(&mutex);
    settleReceived(false);
    // The block is copied out but kept. Its size is noted, so that bytes appended later are not
    // taken for given ones.
    receiveGiven = bytesReceive.size();
    return bytesReceive;
}

void XSerialMachine::setArReceive(QByteArray& bytes)
{
    XMutexLocker lock(&mutex);
    bytesReceive = bytes;
    receiveGiven = 0;
}

QByteArray XSerialMachine::takeReceived()
{
    // a read appends and raises SER_READ under the lock: clearing under it loses no signal
    XMutexLocker lock(&mutex);
    bits -= SER_READ;
    QByteArray taken;
    taken.swap(bytesReceive);
    receiveGiven = 0;
    return taken;
}

qint64 XSerialMachine::receivedSize() const
{
    XMutexLocker lock(&mutex);
    return bytesReceive.size();
}

qint64 XSerialMachine::receiveLimit() const
{
    XMutexLocker lock(&mutex);
    return receiveMax;
}

void XSerialMachine::setReceiveLimit(qint64 bytes)
{
    XMutexLocker lock(&mutex);
    // The upper bound keeps sizes within the int that remove() gets in settleReceived; the lower
    // one leaves room for at least one byte, so 0 becomes 1.
    receiveMax = std::max<qint64>(1, std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

void XSerialMachine::moveToThread(XThreadWorker& worker)
{
    // Only the port moves, not this object. work() uses the port directly and so belongs on the
    // same thread.
    worker.moveQObject_to_this(&port);
}

QString XSerialMachine::stateToString(unsigned int value)
{
    if (value == 0)
        return QStringLiteral("SER_0");
    QString text;
    for (const StateName& entry : STATE_NAMES) {
        if (value & entry.bit)
            text += QLatin1String(entry.text);
    }
    // Reached when none of the set bits is in the table. Unknown bits beside known ones are left
    // out of the text.
    if (text.isEmpty())
        return QStringLiteral("SER_?:%1").arg(value);
    // SER_OPEN with SER_WANT_READ first gives "SER_OPEN |SER_WANT_READ |"; the last two characters
    // go.
    if (text.endsWith(QLatin1String(" |")))
        text.chop(2);
    return text;
}

int XSerialMachine::work()
{
    // These comparisons ask for a single flag, not for the whole value. An error goes before
    // everything: until SER_ERROR is cleared from outside, no wish is looked at, not even one to
    // close.
    if (bits == SER_ERROR) {
        xSleep(10);
        return 0;
    }
    if (bits == SER_WANT_CLOSE) {
        _closeConnection(bits);
        xSleep(500);
        return 0;
    }
    if (bits == SER_WANT_OPEN) {
        if (!_openConnection(bits))
            return 0;
        bits += SER_WANT_READ;
    }
    if (bits == SER_WANT_0) {
        _closeConnection(bits);
        bits.resetFlags();
        xSleep(10);
        return 0;
    }
    if (bits != SER_OPEN) {
        xSleep(10);
        return 0;
    }
    if (bits == SER_WANT_READ) {
        // a read raises SER_READ itself, together with its bytes
        if (!_readMessage())
            xSleep(10);
    }
    if (bits == SER_WANT_SEND) {
        // The wish is taken back before the attempt, so a failed send is not repeated by itself.
        // SER_SEND is lowered only after all bytes are out.
        bits -= SER_WANT_SEND;
        if (_sendMessage())
            bits -= SER_SEND;
        else
            xSleep(10);
    }
    xSleep(200);
    return 0;
}

bool XSerialMachine::_openConnection(AtomicBits& state)
{
    // One copy of the name serves the open and the messages, as another thread may change it
    // meanwhile.
    const QString portToOpen = portName();
    if (port.isOpen()) {
        logWarning("XSerialMachine::_openConnection, serial '$' already open", portToOpen);
        state -= SER_WANT_OPEN | SER_CLOSED;
        state += SER_OPEN;
        xSleep(10);
        return true;
    }
    // The port's own buffer gets a limit as well, so unread data cannot pile up there without
    // bound while the receive block is full.
    port.setReadBufferSize(receiveLimit());
    if (!port.openSerial(portToOpen, baud())) {
        state += SER_ERROR;
        logError("XSerialMachine::_openConnection, cannot open serial '$' $/8/N/1 ", portToOpen, baud());
        if (port.error() == QSerialPort::PermissionError) {
            logError("Serial: Permission error !");
            logWarning("user in 'dialout' group ?");
            logWarning("add the user to it: sudo usermod -a -G dialout $USER, then log in again");
        }
        return false;
    }
    if (atomicDebug)
        logTest("XSerialMachine::_openConnection, serial successfully opened, serial err:$",
                static_cast<int>(port.error()));
    {
        TransactionAtomicBits transaction(state);
        state -= SER_CLOSED | SER_WANT_OPEN;
        state += SER_OPEN;
    }
    if (!port.clear(QSerialPort::AllDirections)) {
        state += SER_ERROR;
        logError("XSerialMachine::_openConnection, serial clear problems");
        return false;
    }
    return true;
}

bool XSerialMachine::_closeConnection(AtomicBits& state)
{
    state -= SER_WANT_CLOSE;
    if (!port.isOpen()) {
        logWarning("XPingPong::_closeConnection, serial already closed");
    } else {
        port.close();
        if (atomicDebug)
            logTest("XSerialMachine::_closeConnection, serial successfully closed");
    }
    // The state ends as closed whether or not the port was open.
    state -= SER_OPEN;
    state += SER_CLOSED;
    xSleep(500);
    return true;
}

bool XSerialMachine::_readMessage()
{
    qint64 room = 0;
    qint64 held = 0;
    bool fullNow = false;
    {
        XMutexLocker lock(&mutex);
        settleReceived(true);
        held = bytesReceive.size();
        room = receiveMax - held;
        // The warning comes once per filling: while receiveFull is set it is not repeated. Logging
        // and waiting for data are done outside the lock, so readers are not held up.
        fullNow = room <= 0 && !receiveFull;
        receiveFull = room <= 0;
    }
    if (fullNow)
        logWarning("XSerialMachine::_readMessage, receive block full, $ bytes unread: the port waits for the reader",
                   held);
    // a full block leaves the bytes in the port; they are read once the reader took some
    if (room <= 0)
        return false;
    if (port.bytesAvailable() <= 0 && !port.waitForReadyRead(READ_WAIT_MS))
        return false;
    const QByteArray block = port.read(room);
    if (block.isEmpty())
        return false;
    // With this flag set, a block whose first byte is not 0 is dropped whole. It has already left
    // the port and is not read again.
    if (atomicFlagLeadingZero && block.at(0) != 0) {
        logWarning("XSerialMachine::_readMessage,size:$, dataAll[0] = $, last:$", block.size(),
                   static_cast<int>(static_cast<signed char>(block.at(0))),
                   static_cast<int>(static_cast<signed char>(block.at(block.size() - 1))));
        return false;
    }
    XMutexLocker lock(&mutex);
    // A raised SER_READ is the reader's to clear. Raised again here, it could land just after the
    // reader's clear and announce the bytes the reader was given already, which the next read then
    // gives twice; these bytes are announced once the reader clears it (settleReceived)
    if (bits == SER_READ) {
        bytesReceive.append(block);
        return true;
    }
    // SER_READ is down here, so bytes given out earlier can go before the new block joins. Bytes
    // not yet given stay in front of it, which keeps the order.
    settleReceived(false);
    bytesReceive.append(block);
    bits += SER_READ;
    return true;
}

bool XSerialMachine::_sendMessage()
{
    const QByteArray block = arraySend();
    if (block.isEmpty())
        return false;
    const qint64 written = port.write(block);
    if (written != block.size()) {
        logWarning("XSerialMachine::_sendMessage - cannot write $ bytes", block.size());
        return false;
    }
    // the wait returns after each chunk; what is left stays queued in the port
    const unsigned long long deadline = getMillisecondsSteady() + SEND_WAIT_MS;
    // The 500 ms hold for the whole block: when 120 are gone, the next wait gets at most 380.
    // Testing now against deadline first also keeps the unsigned difference from wrapping.
    while (port.bytesToWrite() > 0) {
        const unsigned long long now = getMillisecondsSteady();
        if (now >= deadline || !port.waitForBytesWritten(static_cast<int>(deadline - now)))
            break;
    }
    if (port.bytesToWrite() > 0) {
        logWarning("XSerialMachine::_sendMessage - not all byte were written");
        return false;
    }
    return true;
}

void showPingPongStateInfo(unsigned int first, unsigned int second)
{
    if (first == second)
        return;
    logAtLevel(LOG_STATE, 0, "($) => ($)", XSerialMachine::stateToString(first), XSerialMachine::stateToString(second));
}

} // namespace orv
