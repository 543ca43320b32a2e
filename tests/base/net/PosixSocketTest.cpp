/*
 * Checks blocking TCP sockets, the HTTP header read on top of them and the list of local adapter
 * addresses, using real connections on loopback. Most socket tests take a server from
 * listenLocal(), connect a client to its kernel-chosen port and accept the other end in the same
 * thread, so no fixed port is needed. Elapsed times come from a steady clock and are held against
 * the timeouts. The ScopedLog at the top of each test also gives the log lines that one test
 * searches.
 */
#include "ScopedLog.h"

#include <orv/TimeTools.h>
#include <orv/net/AdapterInfos.h>
#include <orv/net/HttpHeader.h>
#include <orv/net/Socket.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <csignal>
#include <memory>
#include <thread>

using orv::ServerSocket;
using orv::Socket;

namespace {

// A listening socket on 127.0.0.1 and an ephemeral port.
std::unique_ptr<ServerSocket> listenLocal()
{
    std::unique_ptr<ServerSocket> server(Socket::createServerSocket());
    // EXPECT_ and not ASSERT_, because a fatal assertion returns without a value and cannot stand
    // in a function that returns a pointer.
    EXPECT_TRUE(server->bind(0, QStringLiteral("127.0.0.1")));
    EXPECT_GT(server->getPort(), 0);
    server->listen(4);
    return server;
}

// The local addresses listening on the TCP port, from /proc/net/tcp and tcp6 (hex as the kernel writes them).
QStringList listeningAddresses(int port)
{
    QStringList out;
    // The kernel writes ports as four upper-case hex digits, so 80 becomes ":0050" and 8080
    // becomes ":1F90". The colon and the padding keep a port from matching the tail of another
    // number.
    const QString portHex = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            // Column 1 is the local address with its port, column 3 the state, where 0A means
            // listening. Connections already accepted on the same port have another state and are
            // left out, as is the table's heading line.
            if (cols.size() > 3 && cols[3] == "0A" && QString::fromLatin1(cols[1]).endsWith(portHex))
                out << QString::fromLatin1(cols[1]).section(QLatin1Char(':'), 0, 0);
        }
    }
    return out;
}

long long steadyMs()
{
    return static_cast<long long>(orv::getMillisecondsSteady());
}

} // namespace

TEST(PosixSocket, ClosedPortFailsWithinTwoSeconds)
{
    ScopedLog log;
    int port = 0;
    {
        // A port that was free a moment ago and has no listener once this block ends, so the
        // connect below meets a refusal.
        auto server = listenLocal();
        port = server->getPort();
    } // closed by its destructor
    const long long t0 = steadyMs();
    std::unique_ptr<Socket> s(Socket::createSocket(QStringLiteral("127.0.0.1"), port));
    EXPECT_EQ(s, nullptr);
    // Taken before the other attempts, so the bound covers the refused connect alone and not the
    // name lookup further down.
    EXPECT_LT(steadyMs() - t0, 2000);
    // Ports 0 and 70000 lie outside 1 to 65535, and names under .invalid are reserved never to
    // resolve. Each of them has to end in null as well.
    EXPECT_EQ(Socket::createSocket(QStringLiteral("127.0.0.1"), 0), nullptr);
    EXPECT_EQ(Socket::createSocket(QStringLiteral("127.0.0.1"), 70000), nullptr);
    EXPECT_EQ(Socket::createSocket(QStringLiteral("no-such-host.invalid"), 80), nullptr);
}

TEST(PosixSocket, HttpsUrlIsRefused)
{
    ScopedLog log;
    // The port has a live listener, so a null socket cannot come from a refused connection; the
    // log line ties it to the scheme.
    auto server = listenLocal();
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/").arg(server->getPort()));
    EXPECT_EQ(Socket::createSocket(url), nullptr);
    EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("https refused")));
}

TEST(PosixSocket, AcceptTimesOutAfterOneSecond)
{
    ScopedLog log;
    auto server = listenLocal();
    bool timedOut = false;
    const long long t0 = steadyMs();
    std::unique_ptr<Socket> s(server->accept(&timedOut));
    const long long took = steadyMs() - t0;
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(timedOut);
    EXPECT_GE(took, 1000);
    // an upper bound only against a wait far past the timeout: a busy machine wakes the thread late
    EXPECT_LT(took, 1000 + 5000);
}

TEST(PosixSocket, BindsOnlyTheGivenHost)
{
    ScopedLog log;
    std::unique_ptr<ServerSocket> server(Socket::createServerSocket());
    // The failed bind must leave the object usable, as the next line binds the same server again.
    EXPECT_FALSE(server->bind(0, QStringLiteral("not an address")));
    ASSERT_TRUE(server->bind(0, QString())); // empty: loopback
    server->listen(1);
    EXPECT_EQ(listeningAddresses(server->getPort()), QStringList{QStringLiteral("0100007F")});
    std::unique_ptr<Socket> viaV6(Socket::createSocket(QStringLiteral("::1"), server->getPort()));
    EXPECT_EQ(viaV6, nullptr); // bound to 127.0.0.1 alone
    // The kernel completes the connection from the listen queue, so connecting before accept() in
    // one thread does not block.
    std::unique_ptr<Socket> client(
        Socket::createSocket(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server->getPort()))));
    ASSERT_NE(client, nullptr);
    std::unique_ptr<Socket> peer(server->accept(nullptr));
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->getIP(), QStringLiteral("127.0.0.1"));
    // The accepted socket reports the port it was reached on, not the client's ephemeral one.
    EXPECT_EQ(peer->getPort(), server->getPort());
}

TEST(PosixSocket, BlockEcho)
{
    ScopedLog log;
    auto server = listenLocal();
    const int port = server->getPort();
    orv::XMem sent(200000, -1);
    // Since 7 is odd, the bytes run through all 256 values before they repeat (3, 10, 17 and so
    // on), so most lost or shifted pieces show up in the comparison.
    for (quint64 i = 0; i < sent.size(); ++i)
        sent.mem()[i] = static_cast<char>(i * 7 + 3);

    // The echo side takes in the whole block before it sends, and the client sends everything
    // before it reads, so the two directions never wait on each other. A failed ASSERT_ in here
    // leaves only the lambda.
    std::thread echo([&server] {
        std::unique_ptr<Socket> peer(server->accept(nullptr));
        ASSERT_NE(peer, nullptr);
        orv::XMem block(200000, 0);
        ASSERT_TRUE(peer->receiveMemBlock(block, 5000));
        ASSERT_TRUE(peer->sendMemBlock(block, 5000));
    });
    std::unique_ptr<Socket> client(Socket::createSocket(QStringLiteral("127.0.0.1"), port));
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->sendMemBlock(sent, 5000));
    orv::XMem back(200000, 0);
    ASSERT_TRUE(client->receiveMemBlock(back, 5000));
    echo.join();
    EXPECT_EQ(QByteArray(back.mem(), 200000), QByteArray(sent.mem(), 200000));
}

TEST(PosixSocket, ShortReadsAndTimeoutsAreReportedAsSuch)
{
    ScopedLog log;
    auto server = listenLocal();
    std::unique_ptr<Socket> client(Socket::createSocket(QStringLiteral("127.0.0.1"), server->getPort()));
    ASSERT_NE(client, nullptr);
    std::unique_ptr<Socket> peer(server->accept(nullptr));
    ASSERT_NE(peer, nullptr);

    ASSERT_EQ(client->sendString(QStringLiteral("abc")), 3);
    // Ten bytes are asked for and three arrive while the client stays open, so the read runs into
    // its 300 ms. The block then shrinks to the three bytes received and is marked as timed out.
    orv::XMem block(10, 'z');
    EXPECT_FALSE(peer->receiveMemBlock(block, 300));
    EXPECT_TRUE(block.isOrvTimeout());
    EXPECT_EQ(block.size(), 3u);
    EXPECT_EQ(QByteArray(block.mem(), 3), QByteArray("abc"));

    client->close();
    orv::XMem rest(4, 0);
    // After the close there is nothing left to read, so the block ends up empty and not OK.
    EXPECT_FALSE(peer->receiveMemBlock(rest, 1000));
    EXPECT_EQ(rest.size(), 0u);
    EXPECT_FALSE(rest.isOK());
}

TEST(PosixSocket, PeerCloseGivesMinusOneWithoutSigpipe)
{
    ScopedLog log;
    auto server = listenLocal();
    std::unique_ptr<Socket> client(Socket::createSocket(QStringLiteral("127.0.0.1"), server->getPort()));
    ASSERT_NE(client, nullptr);
    std::unique_ptr<Socket> peer(server->accept(nullptr));
    ASSERT_NE(peer, nullptr);
    peer.reset();

    // the default SIGPIPE action would end the process here
    std::signal(SIGPIPE, SIG_DFL);
    EXPECT_EQ(client->readByte(2000), -1);
    // The first send after the peer's close can still succeed, because the kernel accepts the
    // bytes before the reset comes back. The loop therefore repeats until a send gives -1, at most
    // 50 times.
    int last = 0;
    for (int i = 0; i < 50 && last >= 0; ++i)
        last = client->sendString(QString(1000, QLatin1Char('x')));
    EXPECT_EQ(last, -1);
    QString text;
    bool failed = false;
    EXPECT_EQ(client->receiveString(text, failed, 0, false), -1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(client->readHttpHeader(), QString());
    EXPECT_EQ(client->close(), 0);
    // The first close reports 0; a repeated one reports -1 and must do no more than that.
    EXPECT_EQ(client->close(), -1);
}

TEST(PosixSocket, HeaderInOneSegment)
{
    ScopedLog log;
    auto server = listenLocal();
    std::unique_ptr<Socket> client(Socket::createSocket(QStringLiteral("127.0.0.1"), server->getPort()));
    ASSERT_NE(client, nullptr);
    std::unique_ptr<Socket> peer(server->accept(nullptr));
    ASSERT_NE(peer, nullptr);
    client->sendString(QStringLiteral("GET /a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    orv::HttpHeader h;
    const long long t0 = steadyMs();
    ASSERT_TRUE(h.fromSocketClassic(peer.get()));
    // read at once, not at the deadline; a busy machine may still take a while
    EXPECT_LT(steadyMs() - t0, orv::HttpHeader::READ_DEADLINE_MS / 2);
    EXPECT_EQ(h.getResource(), QStringLiteral("/a"));

    // a silent peer: the header deadline ends the read
    client->sendString(QStringLiteral("GET /b HTTP/1.1\r\n"));
    orv::HttpHeader slow;
    const long long t1 = steadyMs();
    EXPECT_FALSE(slow.fromSocketClassic(peer.get()));
    const long long waited = steadyMs() - t1;
    EXPECT_GE(waited, orv::HttpHeader::READ_DEADLINE_MS - 50);
    // one deadline, not one per read or a second one; a process the machine held still for a while
    // during the wait has waited longer, but not that long
    EXPECT_LT(waited, 2 * orv::HttpHeader::READ_DEADLINE_MS);
}

TEST(AdapterInfos, HoldsLoopbackOnce)
{
    ScopedLog log;
    orv::AdapterInfos a;
    const int n = a.enumAdapters();
    ASSERT_GE(n, 1);
    EXPECT_EQ(a.adapters.count(QStringLiteral("127.0.0.1")), 1);
    EXPECT_FALSE(a.adapters.contains(QStringLiteral("0.0.0.0")));
    // A second call must rebuild the list and not add to it: loopback still counts once.
    const int again = a.enumAdapters();
    EXPECT_EQ(a.adapters.count(QStringLiteral("127.0.0.1")), 1);
    EXPECT_GE(again, n);
    orv::AdapterInfos moved(std::move(a));
    // Moving hands over the entries and leaves the source empty, which the class has to guarantee
    // for this check to hold.
    EXPECT_TRUE(a.adapters.isEmpty());
    EXPECT_EQ(moved.adapters.size(), again);
}
