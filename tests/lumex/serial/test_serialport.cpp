/*
 * Checks how XSerialPort opens, sends and reads over a linked pair of pseudo-terminals. The
 * fixture opens the port on one end and a plain QSerialPort on the other, so bytes written on one
 * side can be compared on the other. Failures and interruptions are checked through the log, open
 * errors also through the error listener.
 */
#include "SerialTestSupport.h"

#include <orv/LogLevel.h>
#include <orv/lumex/XSerialPort.h>

#include <gtest/gtest.h>

using orv::XSerialPort;

namespace {

class SerialPortPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.started) << "socat could not make the pseudo-terminals";
        ASSERT_TRUE(port.openSerial(pty.endA, 19200));
        ASSERT_TRUE(openPeer(peer, pty.endB));
    }

    // Members are destroyed in reverse order, so both serial ports go before the pseudo-terminals
    // they are open on.
    PtyPair pty;
    XSerialPort port;
    QSerialPort peer;
};

TEST_F(SerialPortPeer, OpensEightNOne)
{
    EXPECT_EQ(port.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port.flowControl(), QSerialPort::NoFlowControl);
    EXPECT_EQ(port.baudRate(), 19200);
}

TEST(SerialPort, OpenFailureIsLogged)
{
    LogWaiter log;
    QTemporaryDir dir;
    XSerialPort port;
    int errors = 0;
    port.listenerError += [&](QSerialPort::SerialPortError e) { errors += e != QSerialPort::NoError ? 1 : 0; };
    const QString name = dir.filePath(QStringLiteral("none"));
    EXPECT_FALSE(port.openSerial(name, 38400));
    EXPECT_GE(errors, 1);
    EXPECT_EQ(log.waitFor(QStringLiteral("XSerialPort::openSerial, cannot open ser port, params ") + name
                          + QStringLiteral(",38400 8N1")),
              orv::LOG_ERROR);
}

TEST_F(SerialPortPeer, SendsTextAsLatin1)
{
    // U+00E4 exists in Latin-1 and is sent as the single byte E4; U+20AC does not and arrives as a
    // question mark, which makes four bytes.
    EXPECT_TRUE(port.sendStringAsAscii(QStringLiteral("p\u00e4\u20acq"), true));
    EXPECT_EQ(readExactly(peer, 4), QByteArray("p\xe4?q"));

    // The length is given because the first byte is zero and would end a C string.
    EXPECT_TRUE(port.sendQByteArray(QByteArray("\x00\x01\x02", 3), true));
    EXPECT_EQ(readExactly(peer, 3), QByteArray("\x00\x01\x02", 3));
}

TEST_F(SerialPortPeer, ReadsUntilTheLineIsSilent)
{
    int readyReads = 0;
    port.listenerReadyRead += [&] { ++readyReads; };
    const QByteArray text("hello serial");
    ASSERT_TRUE(writeAll(peer, text));
    int calls = 0;
    const QByteArray got = port.readAllTheBytes(5000, 300, [&](orv::XAtomic<bool>&) { ++calls; });
    EXPECT_EQ(got, text);
    // The callback runs once for each byte, here 12 times.
    EXPECT_EQ(calls, text.size());
    EXPECT_GE(readyReads, 1);
}

TEST_F(SerialPortPeer, SilentLineGivesNothing)
{
    EXPECT_TRUE(port.readAllTheBytes(200, 50, nullptr).isEmpty());
}

TEST_F(SerialPortPeer, CallbackStopsTheRead)
{
    LogWaiter log;
    ASSERT_TRUE(writeAll(peer, "0123456789"));
    int calls = 0;
    const QByteArray got = port.readAllTheBytes(1000, 50, [&](orv::XAtomic<bool>& stop) {
        // The byte whose callback sets stop is still kept: stopping at the third call gives three
        // bytes.
        if (++calls == 3)
            stop = true;
    });
    EXPECT_EQ(got, QByteArray("012"));
    EXPECT_EQ(log.waitFor(QStringLiteral("XSerialPort::readAllTheBytes, interrupted")), orv::LOG_WARN);
}

} // namespace
