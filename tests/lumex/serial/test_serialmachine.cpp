/*
 * Checks a serial state machine that takes its orders as bits and answers by changing them. The
 * machine has one end of a pseudo-terminal pair, and the test holds the other as peer. A test adds
 * a request such as SER_WANT_OPEN through bitsRef(), then looks at getBits(), the send and receive
 * blocks and the log. With SerialMachineSteps nothing moves until the test calls work(); with
 * SerialMachineThreaded a worker thread does that, so the test has to wait for bits or sizes.
 */
#include "SerialTestSupport.h"

#include <orv/LogLevel.h>
#include <orv/XThreadWorker.h>
#include <orv/lumex/XSerialMachine.h>
#include <orv/lumex/XSerialPort.h>

#include <gtest/gtest.h>

using orv::XSerialMachine;
using S = orv::XSerialMachineState;

namespace {

TEST(SerialMachineText, StateWordsAsText)
{
    struct Case
    {
        unsigned int bits;
        const char* text;
    };
    // The words follow a fixed order, not the order in the expression: SER_CLOSED is named first
    // in the sixth case and printed last. A value with bit 0 set gives "SER_?:" and the number as
    // unsigned, so 0x80000001 reads 2147483649. The last case sets bits 1 to 11 and bit 30, which
    // makes twelve words.
    const Case cases[] = {
        {0, "SER_0"},
        {0x108, "SER_OPEN |SER_WANT_READ"},
        {S::SER_ERROR | S::SER_WANT_OPEN, "SER_ERROR |SER_WANT_OPEN"},
        {1, "SER_?:1"},
        {0x80000001u, "SER_?:2147483649"},
        {S::SER_CLOSED | S::SER_WANT_READ | S::SER_READ, "SER_WANT_READ |SER_READ |SER_CLOSED"},
        {0x40000FFEu, "SER_WANT_0 |SER_ERROR |SER_WANT_OPEN |SER_OPEN |SER_WANT_CLOSE |SER_WANT_READ |SER_READ |"
                      "SER_WANT_SEND |SER_SEND |SER_CLOSED |SER_TALK |SER_INI_TALK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XSerialMachine::stateToString(c.bits), QString::fromLatin1(c.text)) << c.bits;

    XSerialMachine fresh;
    EXPECT_EQ(XSerialMachine::stateToString(fresh.getBits()), QStringLiteral("SER_0"));
    EXPECT_EQ(fresh.baud(), 19200u);
    EXPECT_EQ(fresh.realTypeAsString(), QStringLiteral("XSerialMachine"));
}

TEST(SerialMachineText, PingPongInfoLogsOnlyChanges)
{
    LogWaiter log;
    orv::showPingPongStateInfo(8, 8);
    orv::showPingPongStateInfo(0, 4);
    EXPECT_EQ(log.waitFor(QStringLiteral("(SER_0) => (SER_WANT_OPEN)")), orv::LOG_STATE);
    // Counted after the second call's message has arrived; the first call, with equal states, must
    // have added none.
    EXPECT_EQ(log.count(QStringLiteral("=>")), 1);
}

TEST(SerialMachineBlocks, SendBlockAccessors)
{
    XSerialMachine m;
    EXPECT_FALSE(m.hasBytesToSend());
    m.setArraySend("abc");
    EXPECT_TRUE(m.hasBytesToSend());
    EXPECT_EQ(m.arraySend(), QByteArray("abc"));
    // The send block stays until it is cleared or replaced; setting it does not request a send,
    // which needs SER_WANT_SEND.
    m.clearBytesToSend();
    EXPECT_FALSE(m.hasBytesToSend());

    QByteArray in("xyz");
    m.setArReceive(in);
    m.bitsRef() += S::SER_READ;
    // Taking the block does three things at once: it returns the bytes, clears SER_READ and leaves
    // the block empty.
    EXPECT_EQ(m.takeReceived(), QByteArray("xyz"));
    EXPECT_EQ(m.getBits() & S::SER_READ, 0u);
    EXPECT_TRUE(m.arReceive().isEmpty());
}

// Steps of a machine driven directly from the test thread.
class SerialMachineSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.started) << "socat could not make the pseudo-terminals";
        machine.setPortName(pty.endA);
        ASSERT_TRUE(openPeer(peer, pty.endB));
    }

    // Declared first and so destroyed last: machine and peer are gone before socat is stopped.
    PtyPair pty;
    XSerialMachine machine;
    QSerialPort peer;
};

TEST_F(SerialMachineSteps, CloseComesBeforeOpenAndOpenBeforeReset)
{
    // Both requests are pending at once. The first work() only closes and leaves SER_WANT_OPEN for
    // the second, which opens and replaces SER_CLOSED.
    machine.bitsRef() += S::SER_WANT_CLOSE | S::SER_WANT_OPEN;
    machine.work();
    EXPECT_EQ(machine.getBits(), S::SER_CLOSED | S::SER_WANT_OPEN);

    machine.work();
    EXPECT_EQ(machine.getBits(), S::SER_OPEN | S::SER_WANT_READ);

    machine.bitsRef() += S::SER_WANT_0;
    machine.work();
    // The reset clears all bits, SER_WANT_READ included.
    EXPECT_EQ(machine.getBits(), 0u);
}

TEST_F(SerialMachineSteps, ErrorFreezesTheMachineEvenAgainstReset)
{
    machine.bitsRef() += S::SER_ERROR | S::SER_WANT_0 | S::SER_WANT_OPEN;
    // Several calls, to show that the state is stable and not merely delayed by one step.
    for (int i = 0; i < 3; ++i)
        machine.work();
    EXPECT_EQ(machine.getBits(), S::SER_ERROR | S::SER_WANT_0 | S::SER_WANT_OPEN);

    // once the error is taken away the open is tried again, then the reset runs
    machine.bitsRef() -= S::SER_ERROR;
    machine.work();
    EXPECT_EQ(machine.getBits(), 0u);
}

TEST_F(SerialMachineSteps, FailedOpenSetsErrorAndKeepsTheRequest)
{
    LogWaiter log;
    machine.setPortName(pty.endA + QStringLiteral("-missing"));
    machine.setBaud(4800);
    machine.bitsRef() += S::SER_WANT_OPEN;
    machine.work();
    // The request survives the failure, so taking SER_ERROR away is enough to have the open tried
    // again.
    EXPECT_EQ(machine.getBits(), S::SER_ERROR | S::SER_WANT_OPEN);
    EXPECT_EQ(log.waitFor(QStringLiteral("XSerialMachine::_openConnection, cannot open serial '") + pty.endA
                          + QStringLiteral("-missing' 4800/8/N/1")),
              orv::LOG_ERROR);
}

TEST_F(SerialMachineSteps, StoredBaudRateIsUsedByTheNextOpen)
{
    LogWaiter log;
    // The flag belongs to the class and not to this machine, so it is switched off again right
    // after the open; left on, it would affect the tests that follow.
    orv::XSerialPort::atomicFlagDebug = true;
    machine.setBaud(9600);
    EXPECT_EQ(machine.baud(), 9600u);
    machine.bitsRef() += S::SER_WANT_OPEN;
    machine.work();
    orv::XSerialPort::atomicFlagDebug = false;
    EXPECT_EQ(log.waitFor(QStringLiteral("XSerialPort::openSerial, ") + pty.endA + QStringLiteral(",9600 8N1 OK")),
              orv::LOG_DEBUG);
}

TEST_F(SerialMachineSteps, LeadingZeroSwitchRefusesBlocks)
{
    LogWaiter log;
    machine.atomicFlagLeadingZero = true;
    machine.bitsRef() += S::SER_WANT_OPEN;
    machine.work();
    ASSERT_EQ(machine.getBits(), S::SER_OPEN | S::SER_WANT_READ);

    struct Case
    {
        QByteArray bytes;
        const char* warning; // null: the block is kept
    };
    // The lengths are given because some blocks contain NUL bytes. The warning prints bytes as
    // signed numbers: 0xff appears as -1 and 0x7f as 127.
    const Case cases[] = {
        {QByteArray("\x01\x02", 2), "XSerialMachine::_readMessage,size:2, dataAll[0] = 1, last:2"},
        {QByteArray("\x00\x05\x00", 3), nullptr},
        {QByteArray("\xff\x01\x7f", 3), "XSerialMachine::_readMessage,size:3, dataAll[0] = -1, last:127"},
        {QByteArray("\x00\xff", 2), nullptr},
    };
    QByteArray kept;
    for (const Case& c : cases) {
        ASSERT_TRUE(writeAll(peer, c.bytes));
        // The condition itself drives the machine. A refused block shows only in the log, a kept
        // one in the size of the receive block, so the two kinds wait for different signs.
        ASSERT_TRUE(waitUntil([&] {
            machine.work();
            return c.warning ? log.count(QString::fromLatin1(c.warning)) == 1
                             : machine.arReceive().size() == kept.size() + c.bytes.size();
        })) << c.bytes.toHex().constData();
        if (!c.warning)
            kept += c.bytes;
        // After a refused block this also proves that the bytes kept earlier are untouched.
        EXPECT_EQ(machine.arReceive(), kept);
    }
    EXPECT_EQ(log.waitFor(QStringLiteral("dataAll[0] = 1")), orv::LOG_WARN);

    // switched off, a block with any first byte is kept
    machine.atomicFlagLeadingZero = false;
    ASSERT_TRUE(writeAll(peer, QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(waitUntil([&] {
        machine.work();
        return machine.arReceive().size() == kept.size() + 2;
    }));
    EXPECT_EQ(machine.takeReceived(), kept + QByteArray("\x01\x02", 2));
}

// The reader reads arReceive while SER_READ is set, then clears SER_READ.
TEST_F(SerialMachineSteps, ReaderClearingTheFlagIsGivenEachByteOnce)
{
    machine.bitsRef() += S::SER_WANT_OPEN;
    machine.work();
    ASSERT_EQ(machine.getBits(), S::SER_OPEN | S::SER_WANT_READ);

    ASSERT_TRUE(writeAll(peer, "abc"));
    ASSERT_TRUE(waitUntil([&] {
        machine.work();
        return (machine.getBits() & S::SER_READ) != 0;
    }));
    EXPECT_EQ(machine.arReceive(), QByteArray("abc"));

    // more bytes come before the reader clears the flag
    ASSERT_TRUE(writeAll(peer, "defg"));
    // Waits on the size, 3 + 4 = 7, without calling arReceive() again, so up to here the reader
    // has been given only "abc".
    ASSERT_TRUE(waitUntil([&] {
        machine.work();
        return machine.receivedSize() == 7;
    }));
    // Clearing the flag confirms only what was handed out. The next work() drops "abc", keeps
    // "defg" and sets SER_READ again for it.
    machine.bitsRef() -= S::SER_READ;
    machine.work();
    EXPECT_NE(machine.getBits() & S::SER_READ, 0u) << "unread bytes without SER_READ";
    EXPECT_EQ(machine.arReceive(), QByteArray("defg"));

    // Now "defg" has been read and nothing new came, so the block ends empty and the flag stays
    // clear.
    machine.bitsRef() -= S::SER_READ;
    machine.work();
    EXPECT_EQ(machine.getBits() & S::SER_READ, 0u);
    EXPECT_EQ(machine.receivedSize(), 0);
    EXPECT_TRUE(machine.arReceive().isEmpty());
}

TEST_F(SerialMachineSteps, FullBlockLeavesThePortUnreadAndLosesNothing)
{
    LogWaiter log;
    constexpr int limit = 1024;
    machine.setReceiveLimit(limit);
    machine.bitsRef() += S::SER_WANT_OPEN;
    machine.work();
    ASSERT_EQ(machine.getBits(), S::SER_OPEN | S::SER_WANT_READ);

    // Sixteen times the limit, so the block has to be filled and emptied many times.
    QByteArray big(16 * 1024, '\0');
    // The term i / 256 shifts the pattern by one for each 256 bytes; a lost or repeated stretch
    // would therefore not look like its neighbour.
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    ASSERT_EQ(peer.write(big), big.size());
    // the peer's bytes move on only while it waits for them to be written
    auto step = [&] {
        peer.waitForBytesWritten(5);
        machine.work();
    };

    // nobody reads: the block fills up to the limit and stays there
    ASSERT_TRUE(waitUntil([&] {
        step();
        return machine.receivedSize() >= limit;
    }));
    // Further steps while the block is full must neither grow it nor repeat the warning, which is
    // counted below.
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(machine.receivedSize(), limit);
    EXPECT_EQ(log.waitFor(QStringLiteral("XSerialMachine::_readMessage, receive block full, 1024 bytes unread")),
              orv::LOG_WARN);
    EXPECT_EQ(log.count(QStringLiteral("receive block full")), 1);

    // a reader now gets every byte once and in order, never more than the limit at a time
    QByteArray got;
    ASSERT_TRUE(waitUntil(
        [&] {
            step();
            if (machine.getBits() & S::SER_READ) {
                // Held in a local, so the bytes whose size is checked are the very ones appended.
                const QByteArray part = machine.arReceive();
                EXPECT_LE(part.size(), limit);
                got += part;
                // Cleared only after the bytes are copied, since the next work() drops what was
                // read and makes room for more.
                machine.bitsRef() -= S::SER_READ;
            }
            return got.size() >= big.size();
        },
        60000))
        << got.size() << " of " << big.size();
    // Compared as a bool, so a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(got == big);
}

// A machine on its own worker thread, driven only through its bits and blocks.
class SerialMachineThreaded : public SerialMachineSteps
{
protected:
    void SetUp() override
    {
        SerialMachineSteps::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so the failure has
        // to be asked for before the thread is started.
        if (HasFatalFailure())
            return;
        // Moved before the thread starts, while the machine still belongs to the test thread.
        machine.moveToThread(worker);
        worker.setWorker(&machine);
        worker.startThreadInitial();
    }
    // Runs before the members are destroyed, so the worker no longer touches the machine when the
    // machine goes away.
    void TearDown() override { worker.stopThread(10000); }

    bool waitBits(unsigned int set, unsigned int clear = 0)
    {
        return waitUntil([&] {
            // Reads the bits once per poll, so both masks are tested against the same state. With
            // set = 0 only the cleared bits count, as in waitBits(0, S::SER_SEND).
            const unsigned int b = machine.getBits();
            return (b & set) == set && (b & clear) == 0;
        });
    }

    orv::XThreadWorker worker;
};

TEST_F(SerialMachineThreaded, OpenPingReceiveClose)
{
    machine.bitsRef() += S::SER_WANT_OPEN;
    ASSERT_TRUE(waitBits(S::SER_OPEN | S::SER_WANT_READ, S::SER_WANT_OPEN)) << machine.getBits();

    machine.setArraySend("ping");
    machine.bitsRef() += S::SER_WANT_SEND;
    EXPECT_EQ(readExactly(peer, 4), QByteArray("ping"));
    EXPECT_TRUE(machine.hasBytesToSend()); // a send leaves the block in place

    ASSERT_TRUE(writeAll(peer, "pong"));
    ASSERT_TRUE(waitBits(S::SER_READ));
    // SER_READ may be set as soon as the first bytes are in, so the size is awaited too before the
    // block is taken.
    ASSERT_TRUE(waitUntil([&] { return machine.arReceive().size() >= 4; }));
    EXPECT_EQ(machine.takeReceived(), QByteArray("pong"));

    machine.bitsRef() += S::SER_WANT_CLOSE;
    // Waits for the cleared bits as well, because the texts below must not contain SER_OPEN any
    // more.
    ASSERT_TRUE(waitBits(S::SER_CLOSED, S::SER_OPEN | S::SER_WANT_CLOSE));
    EXPECT_TRUE(XSerialMachine::stateToString(machine.getBits()).contains(QStringLiteral("SER_CLOSED")));
    EXPECT_FALSE(XSerialMachine::stateToString(machine.getBits()).contains(QStringLiteral("SER_OPEN")));
}

TEST_F(SerialMachineThreaded, SlowConsumerLosesNoByte)
{
    machine.bitsRef() += S::SER_WANT_OPEN;
    ASSERT_TRUE(waitBits(S::SER_OPEN | S::SER_WANT_READ));

    // several separate arrivals the consumer does not take in between
    QByteArray sent;
    // Pieces of 100, 137, 174, 211 and 248 bytes, 870 in all, each of another letter. Looking at
    // arReceive() without clearing SER_READ consumes nothing, so the block must grow to the full
    // sum.
    for (int i = 0; i < 5; ++i) {
        const QByteArray piece(100 + 37 * i, static_cast<char>('a' + i));
        ASSERT_TRUE(writeAll(peer, piece));
        sent += piece;
        ASSERT_TRUE(waitUntil([&] { return machine.arReceive().size() == sent.size(); }))
            << "after piece " << i << ": " << machine.arReceive().size() << " of " << sent.size();
    }

    // a fast burst, larger than one read takes
    QByteArray burst(64 * 1024, '\0');
    for (int i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    ASSERT_TRUE(writeAll(peer, burst));
    sent += burst;
    ASSERT_TRUE(waitUntil([&] { return machine.arReceive().size() >= sent.size(); }));
    // 870 + 65536 bytes in one block; no receive limit has been set in this test.
    EXPECT_EQ(machine.takeReceived(), sent);
    EXPECT_TRUE(machine.arReceive().isEmpty());
}

TEST_F(SerialMachineThreaded, ReaderOfTheFlagGetsEveryByteOnce)
{
    machine.bitsRef() += S::SER_WANT_OPEN;
    ASSERT_TRUE(waitBits(S::SER_OPEN | S::SER_WANT_READ));

    QByteArray sent;
    QByteArray got;
    // read arReceive while SER_READ is set, then clear SER_READ
    auto readAsTold = [&] {
        if (machine.getBits() & S::SER_READ) {
            // Read first, clear second: bytes that arrive between the two lines were not handed
            // out, so they stay and are flagged anew.
            got += machine.arReceive();
            machine.bitsRef() -= S::SER_READ;
        }
        return got.size() >= sent.size();
    };
    for (int i = 0; i < 8; ++i) {
        const QByteArray piece(20 + 31 * i, static_cast<char>('a' + i));
        ASSERT_TRUE(writeAll(peer, piece));
        sent += piece;
        ASSERT_TRUE(waitUntil(readAsTold)) << "piece " << i;
        // The wait accepts more bytes than were sent, so this check is the one that finds bytes
        // delivered twice.
        EXPECT_EQ(got.size(), sent.size()) << "piece " << i;
    }
    // a burst read while it comes in
    QByteArray burst(64 * 1024, '\0');
    for (int i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<char>((i * 5 + i / 253) & 0xFF);
    ASSERT_TRUE(writeAll(peer, burst));
    sent += burst;
    ASSERT_TRUE(waitUntil(readAsTold));
    EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size();
}

TEST_F(SerialMachineThreaded, IncompleteSendIsNotDoneAndLosesNothing)
{
    LogWaiter log;
    machine.bitsRef() += S::SER_WANT_OPEN;
    ASSERT_TRUE(waitBits(S::SER_OPEN | S::SER_WANT_READ));

    // the peer does not read, so the lines fill and the send cannot finish in time
    QByteArray big(4 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i ^ (i >> 9)) & 0xFF);
    machine.setArraySend(big);
    // SER_SEND is set by the test itself, so that it can see which send clears it: the complete
    // one, not the one that runs out of time.
    machine.bitsRef() += S::SER_SEND | S::SER_WANT_SEND;
    // The request bit goes when the machine takes up the send, well before the outcome is known.
    ASSERT_TRUE(waitBits(0, S::SER_WANT_SEND));
    // the peer stays silent until the send's time is up
    ASSERT_EQ(log.waitFor(QStringLiteral("XSerialMachine::_sendMessage - not all byte were written"), 30000),
              orv::LOG_WARN);

    // Reading starts only after the warning. The bytes not written in time must still follow,
    // complete and in order.
    const QByteArray got = readExactly(peer, big.size(), 120000);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
    EXPECT_NE(machine.getBits() & S::SER_SEND, 0u) << "an incomplete send was counted as done";

    // a send that does finish clears the bit
    machine.setArraySend("ok");
    // The new block is sent after the old one has been drained, so the peer sees just these two
    // bytes.
    machine.bitsRef() += S::SER_WANT_SEND;
    EXPECT_EQ(readExactly(peer, 2), QByteArray("ok"));
    EXPECT_TRUE(waitBits(0, S::SER_SEND));
}

} // namespace
