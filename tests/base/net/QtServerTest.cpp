/*
 * Runs the Qt-based server and its sockets against real clients on loopback: curl, a raw POSIX
 * socket, a QTcpSocket and the library's own client, both plain and over TLS. The server side
 * follows one path: listen on port 0, poll for the next socket, take it into the thread that will
 * use it, then read, answer and close. Where both ends must act at once, the client is a separate
 * process or thread, and joining the thread comes before its results are read. TLS tests make a
 * throwaway certificate first and check its ok flag before using it.
 */
#include "ScopedLog.h"

#include <orv/TimeTools.h>
#include <orv/net/BasicSocket.h>
#include <orv/net/HttpHeader.h>
#include <orv/net/XServer.h>
#include <orv/net/XSocket.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using orv::BasicSocket;
using orv::HttpHeader;
using orv::XServer;

namespace {

long long steadyMs()
{
    return static_cast<long long>(orv::getMillisecondsSteady());
}

// A self-signed certificate for 127.0.0.1, made with openssl in a temporary folder.
struct TestCertificate
{
    QTemporaryDir dir;
    QString cert;
    QString key;
    bool ok = false;

    TestCertificate()
    {
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        QProcess p;
        // With -nodes the key is written without a passphrase, so it can be loaded unattended. The
        // subjectAltName entry is needed because clients check an IP address against it.
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                 QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Owner-only access keeps the key from raising the "readable by group" warning, which
        // TlsSetupRefusesBrokenFiles counts.
        ok = p.waitForFinished(60000) && p.exitCode() == 0
             && QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

// curl against 127.0.0.1, started with an argument list, no proxy.
std::unique_ptr<QProcess> startCurl(const QString& url, const QString& caFile = QString())
{
    auto p = std::make_unique<QProcess>();
    // With -f an HTTP error status gives a non-zero exit code. The body goes to standard output
    // and -w appends the status, so a good run prints "hello\n|200". The 20 seconds of -m end curl
    // before the 30 seconds the tests wait for it.
    QStringList args{QStringLiteral("-sf"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                     QStringLiteral("-m"),  QStringLiteral("20"),        QStringLiteral("-o"),
                     QStringLiteral("-"),   QStringLiteral("-w"),        QStringLiteral("|%{http_code}")};
    if (!caFile.isEmpty())
        args << QStringLiteral("--cacert") << caFile;
    args << url;
    p->start(QStringLiteral("curl"), args);
    return p;
}

// Takes one connection, reads its header and answers with 200 and a text (by default a short one).
bool serveOne(XServer& server, QString* resource = nullptr, const QByteArray& body = "hello\n")
{
    std::unique_ptr<BasicSocket> s(server.pollForNextSocket(15000));
    if (!s)
        return false;
    // Comes before the first read, as the socket has to belong to the thread that works with it.
    s->takeIntoCurrentThread();
    HttpHeader request;
    if (!request.fromSocket(s.get(), false))
        return false;
    if (resource)
        *resource = request.getResource();
    HttpHeader answer(200, QStringLiteral("OK"), 1);
    answer.setContenType(QStringLiteral("text/plain; charset=utf-8"));
    // Counted in bytes of the body, while the send below works on a QString. The bodies used here
    // are ASCII, so both lengths agree.
    answer.setContenLen(body.size());
    answer.setConnection(QStringLiteral("close"));
    s->atomicFlagFlush = true;
    // The result is kept before close(), so it tells about the sends and not about the closing.
    const bool sent = s->sendHttpHeader(&answer) && s->sendString(QString::fromLatin1(body));
    s->close(5000);
    return sent;
}

} // namespace

TEST(XServer, PlainServerAnswersCurl)
{
    ScopedLog log;
    XServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // curl runs as its own process, so it can connect and wait while this thread serves it.
    auto curl = startCurl(QStringLiteral("http://127.0.0.1:%1/x?y=1").arg(server.serverPort()));
    QString resource;
    EXPECT_TRUE(serveOne(server, &resource));
    EXPECT_EQ(resource, QStringLiteral("/x?y=1"));
    ASSERT_TRUE(curl->waitForFinished(30000));
    EXPECT_EQ(curl->exitCode(), 0);
    EXPECT_EQ(curl->readAllStandardOutput(), QByteArray("hello\n|200"));
}

namespace {

// A plain client that sends the whole request, ends its sending side (shutdown SHUT_WR) and reads
// the answer to the end.
QByteArray requestHalfClosed(quint16 port, const QByteArray& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return QByteArray();
    // Bounds each recv() to 20 seconds, so a server that never answers cannot hang the thread and
    // the join that waits for it.
    timeval tv{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    // Each step runs only if the one before succeeded, and a partial send counts as a failure; the
    // answer then stays empty. MSG_NOSIGNAL turns a broken connection into an error instead of a
    // signal.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0
        && ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) == request.size()
        && ::shutdown(fd, SHUT_WR) == 0) {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
            // Zero is the server's orderly end, a negative value an error or the timeout. Both
            // return what has arrived so far, so the caller has to check that the answer is
            // complete.
            if (n <= 0)
                break;
            answer.append(buf, static_cast<int>(n));
        }
    }
    ::close(fd);
    return answer;
}

} // namespace

TEST(XServer, HalfClosedRequestIsAnswered)
{
    // a short answer goes out at once; a long one fills the socket's buffers and waits for room
    const int sizes[] = {6, 4 * 1024 * 1024};
    for (const int size : sizes) {
        ScopedLog log;
        XServer server;
        ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        QByteArray answer;
        // The answer is written through a reference by this thread, so the test may look at it
        // only after the join. The port is copied.
        std::thread client([&answer, port = server.serverPort()]() {
            answer = requestHalfClosed(port, "GET /half HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        });
        QByteArray body(size, 'b');
        // For size 6 the body is "bbbbb\n". The differing last byte marks the end, so a cut answer
        // fails the endsWith check.
        body[size - 1] = '\n';
        QString resource;
        const bool served = serveOne(server, &resource, body);
        client.join();
        EXPECT_TRUE(served) << size;
        EXPECT_EQ(resource, QStringLiteral("/half"));
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << size << " bytes: " << answer.size();
        // The blank line directly before the body shows that nothing was lost or added between the
        // header and the last byte.
        EXPECT_TRUE(answer.endsWith("\r\n\r\n" + body)) << size << " bytes: " << answer.size();
    }
}

TEST(XServer, TlsServerAnswersCurl)
{
    TestCertificate cert;
    ASSERT_TRUE(cert.ok);
    ScopedLog log;
    QSslConfiguration config;
    ASSERT_TRUE(XServer::setupSSLConfig(config, cert.cert, cert.key));
    EXPECT_EQ(config.protocol(), QSsl::TlsV1_2OrLater);
    XServer server;
    // The server holds only a pointer. The configuration is declared before it and so is destroyed
    // after it.
    server.sslConfig = &config;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    auto curl = startCurl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort()), cert.cert);
    EXPECT_TRUE(serveOne(server));
    ASSERT_TRUE(curl->waitForFinished(30000));
    EXPECT_EQ(curl->exitCode(), 0) << curl->readAllStandardError().toStdString();
    EXPECT_EQ(curl->readAllStandardOutput(), QByteArray("hello\n|200"));
    EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("ssl:true")));
}

// The server thread hands the TLS socket to another thread, which pulls it in and serves it.
TEST(XServer, TlsSocketServedByAnotherThread)
{
    TestCertificate cert;
    ASSERT_TRUE(cert.ok);
    ScopedLog log;
    QSslConfiguration config;
    ASSERT_TRUE(XServer::setupSSLConfig(config, cert.cert, cert.key));
    XServer server;
    server.sslConfig = &config;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    auto curl = startCurl(QStringLiteral("https://127.0.0.1:%1/t").arg(server.serverPort()), cert.cert);
    // The poll runs in the thread that owns the server. From the start of the worker until the
    // join, only the worker touches the socket.
    std::unique_ptr<BasicSocket> s(server.pollForNextSocket(15000));
    ASSERT_NE(s, nullptr);
    // Stays false if the worker gives up early, and is read only after the join.
    bool served = false;
    std::thread worker([&s, &served] {
        s->takeIntoCurrentThread();
        HttpHeader request;
        if (!request.fromSocket(s.get(), false))
            return;
        HttpHeader answer(200, QStringLiteral("OK"), 1);
        // Must match the six bytes of "hello\n" sent below.
        answer.setContenLen(6);
        answer.setConnection(QStringLiteral("close"));
        s->atomicFlagFlush = true;
        served = s->sendHttpHeader(&answer) && s->sendString(QStringLiteral("hello\n"));
        s->close(5000);
        s.reset(); // deleted in the thread that owns it
    });
    worker.join();
    EXPECT_TRUE(served);
    ASSERT_TRUE(curl->waitForFinished(30000));
    EXPECT_EQ(curl->exitCode(), 0) << curl->readAllStandardError().toStdString();
    EXPECT_EQ(curl->readAllStandardOutput(), QByteArray("hello\n|200"));
}

TEST(XServer, TlsSetupRefusesBrokenFiles)
{
    TestCertificate cert;
    ASSERT_TRUE(cert.ok);
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.pem"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("not a pem file\n");
    g.close();
    const QString empty = dir.filePath(QStringLiteral("empty.pem"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();

    ScopedLog log;
    const QString missing = dir.filePath(QStringLiteral("none.pem"));
    // Each pair joins one unusable file with one good one, in both positions, so a refusal can be
    // traced to that file.
    const std::pair<QString, QString> bad[] = {
        {missing, cert.key},  {cert.cert, missing}, {garbage, cert.key},
        {cert.cert, garbage}, {empty, cert.key},    {cert.cert, empty},
    };
    for (const auto& files : bad) {
        QSslConfiguration config;
        EXPECT_FALSE(XServer::setupSSLConfig(config, files.first, files.second));
        // A refused setup must leave nothing behind. With a good certificate and a broken key, for
        // instance, the certificate must not stay in the configuration.
        EXPECT_TRUE(config.localCertificate().isNull());
        EXPECT_TRUE(config.privateKey().isNull());
    }
    QSslConfiguration ok;
    EXPECT_TRUE(XServer::setupSSLConfig(ok, cert.cert, cert.key));
    ASSERT_TRUE(QFile::setPermissions(cert.key, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // A key that others can read is accepted, with a warning as the only effect.
    EXPECT_TRUE(XServer::setupSSLConfig(ok, cert.cert, cert.key));
    const auto lines = log.lines();
    // Counts over the whole log of this test, so the successful setup before the permissions were
    // widened must not have warned.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogCapture::Line& l) {
                                return l.level == orv::LOG_WARN && l.text.contains(QLatin1String("readable by group"));
                            }),
              1);
}

TEST(XServer, TlsClientVerifiesAgainstTheServer)
{
    TestCertificate cert;
    ASSERT_TRUE(cert.ok);
    ScopedLog log;
    QSslConfiguration config;
    ASSERT_TRUE(XServer::setupSSLConfig(config, cert.cert, cert.key));
    XServer server;
    server.sslConfig = &config;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = server.serverPort();

    // an untrusted certificate ends the connection
    std::thread untrusted([port] {
        std::unique_ptr<BasicSocket> c(BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, true, 5000));
        EXPECT_EQ(c, nullptr);
    });
    // The poll hands out the socket although this client will reject the certificate, so a socket
    // from a TLS server is not yet proof of a finished handshake.
    std::unique_ptr<BasicSocket> refused(server.pollForNextSocket(10000));
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isSSL());
    refused->takeIntoCurrentThread();
    // Drives the server's half of the handshake. The result is ignored, as the client is expected
    // to break it off.
    static_cast<orv::XSocketSSL*>(refused->getSocket())->waitForEncrypted(5000);
    // The first client must be done before the default configuration changes, or it could find the
    // certificate trusted after all.
    untrusted.join();

    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(QSslCertificate::fromPath(cert.cert));
    // The default configuration applies to the whole process, so the client started next picks up
    // the added CA without being passed one.
    QSslConfiguration::setDefaultConfiguration(trusting);
    std::thread client([port] {
        std::unique_ptr<BasicSocket> c(BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, true, 5000));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isSSL());
        ASSERT_TRUE(c->sendStringCRLF(QStringLiteral("ping")));
        ASSERT_TRUE(c->canRead(5000));
        EXPECT_EQ(c->receiveString(100), QStringLiteral("pong"));
        c->close(1000);
    });
    std::unique_ptr<BasicSocket> s(server.pollForNextSocket(10000));
    ASSERT_NE(s, nullptr);
    s->takeIntoCurrentThread();
    EXPECT_EQ(s->ipPeer(), QStringLiteral("127.0.0.1"));
    // Waits until a whole line is buffered, as it may arrive in pieces. If nothing comes for five
    // seconds the loop ends and the next check fails.
    while (!s->getSocket()->canReadLine() && s->canRead(5000)) {}
    EXPECT_EQ(s->receiveString(100), QStringLiteral("ping"));
    s->atomicFlagFlush = true;
    EXPECT_TRUE(s->sendStringCRLF(QStringLiteral("pong")));
    // The socket and the server stay alive until the client has read its "pong".
    client.join();
}

TEST(XServer, PollWithoutClient)
{
    ScopedLog log;
    XServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const long long t0 = steadyMs();
    EXPECT_EQ(server.pollForNextSocket(100), nullptr);
    const long long took = steadyMs() - t0;
    // Ten milliseconds less than asked, to allow for timer rounding.
    EXPECT_GE(took, 90);
    // an upper bound only against a wait far past the timeout: a busy machine wakes the thread late
    EXPECT_LT(took, 100 + 5000);
}

namespace {

// A plain server and a raw Qt client socket connected to it.
struct QtPair
{
    XServer server;
    QTcpSocket client;
    std::unique_ptr<BasicSocket> peer;

    bool open()
    {
        if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
            return false;
        // The kernel accepts the connection into the listen queue, so this can finish before the
        // server is polled.
        client.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
        if (!client.waitForConnected(5000))
            return false;
        peer.reset(server.pollForNextSocket(5000));
        if (!peer)
            return false;
        peer->takeIntoCurrentThread();
        return true;
    }
    void send(const QByteArray& bytes)
    {
        client.write(bytes);
        // write() only fills Qt's own buffer and no event loop runs here, so the wait is what
        // pushes the bytes out.
        client.waitForBytesWritten(5000);
    }
};

} // namespace

TEST(QtHeaderReader, OneSegmentHeaderIsReadAtOnce)
{
    ScopedLog log;
    QtPair pair;
    ASSERT_TRUE(pair.open());
    pair.send("GET /one HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nAccept: */*\r\n\r\n");
    HttpHeader h;
    const long long t0 = steadyMs();
    ASSERT_TRUE(h.fromSocket(pair.peer.get(), false));
    // read at once, not at the deadline; a busy machine may still take a while
    EXPECT_LT(steadyMs() - t0, HttpHeader::READ_DEADLINE_MS / 2);
    EXPECT_EQ(h.getResource(), QStringLiteral("/one"));
    // Taken from the Host line, as the server itself listens on another port. The request line
    // does not count as an attribute, which leaves two.
    EXPECT_EQ(h.getPort(), 8080u);
    EXPECT_EQ(h.countAttributes(), 2u);
}

TEST(QtHeaderReader, RefusesLongLinesAndTooManyLines)
{
    struct Case
    {
        QByteArray text;
        bool ok;
    };
    // One request line and the 28 attributes K0 to K27 make 29 lines. That many must pass, and K99
    // as the 30th must be refused.
    QByteArray lines29 = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 28; ++i)
        lines29 += "K" + QByteArray::number(i) + ": v\r\n";
    // The first case checks that an overlong line fails the header and that the line after it does
    // not slip in as attribute B. The last one has a carriage return inside a line, which is
    // refused as well.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nA: " + QByteArray(1100, 'a') + "\r\nB: forged\r\n\r\n", false},
        {lines29 + "\r\n", true},
        {lines29 + "K99: v\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nA: 1\rX\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        ScopedLog log;
        QtPair pair;
        ASSERT_TRUE(pair.open());
        pair.send(c.text);
        HttpHeader h;
        EXPECT_EQ(h.fromSocket(pair.peer.get(), false), c.ok) << c.text.left(40).toStdString();
        EXPECT_FALSE(h.hasAttribute(QStringLiteral("B")));
    }
}

TEST(QtClient, ConnectFailuresGiveNull)
{
    ScopedLog log;
    quint16 port = 0;
    {
        XServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        // The server is gone after this block, so its port refuses the connect, which has to come
        // back before the 2000 ms timeout.
        port = gone.serverPort();
    }
    const long long t0 = steadyMs();
    EXPECT_EQ(BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, false, 2000), nullptr);
    EXPECT_LT(steadyMs() - t0, 2000);
    EXPECT_EQ(BasicSocket::connectToHost(QUrl(QStringLiteral("ftp://127.0.0.1/")), 1000), nullptr);
    EXPECT_EQ(BasicSocket::connectToHost(QUrl(QStringLiteral("http://[::1")), 1000), nullptr);
    EXPECT_FALSE(BasicSocket::valid(nullptr));
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("CONNECTION REFUSED")));
    // QUrl::port() gives -1 when a URL yields no port, as with both URLs above.
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("port '-1'")));
}

TEST(QtClient, PeerThatDoesNotReadTimesOutTheFlushAndCloseSaysWhatWasLost)
{
    ScopedLog log;
    QtPair pair;
    ASSERT_TRUE(pair.open());
    // far more than the socket buffers of both ends hold, and the client reads nothing
    const QByteArray block(32 * 1024 * 1024, 'x');
    // Qt takes the whole 32 MiB into its own buffer, so the write reports full success although
    // little of it can leave.
    ASSERT_EQ(pair.peer->getSocket()->write(block), block.size());
    const long long t0 = steadyMs();
    EXPECT_FALSE(pair.peer->flushWrite(300));
    const long long took = steadyMs() - t0;
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 5000);
    EXPECT_GT(pair.peer->getSocket()->bytesToWrite(), 0);
    // Closes after its 100 ms even with bytes still unsent, and must leave a line in the log about
    // it.
    pair.peer->close(100);
    EXPECT_FALSE(pair.peer->isOpen());
    EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("BasicSocket::close, ")));
}

TEST(QtClient, PlainRoundTripAndLineEnds)
{
    ScopedLog log;
    XServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    std::unique_ptr<BasicSocket> c(
        BasicSocket::connectToHost(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), 5000));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isSSL());
    std::unique_ptr<BasicSocket> s(server.pollForNextSocket(5000));
    ASSERT_NE(s, nullptr);
    s->takeIntoCurrentThread();
    c->atomicFlagFlush = true;
    // The length 15 includes the literal's closing NUL. Together with the CRLF sent next, that NUL
    // forms a fourth line.
    ASSERT_TRUE(c->sendString(QString::fromLatin1("abc\r\nabc\nab\0c\n", 15)));
    ASSERT_TRUE(c->sendStringCRLF(QString()));
    EXPECT_FALSE(c->sendHttpHeader(nullptr));
    while (s->getSocket()->bytesAvailable() < 16 && s->canRead(5000)) {}
    // CRLF and a lone LF both end a line and are not returned. The third line "ab\0c" is cut at
    // its NUL to "ab", and the fourth starts with one and so comes back empty.
    EXPECT_EQ(s->receiveString(100), QStringLiteral("abc"));
    EXPECT_EQ(s->receiveString(100), QStringLiteral("abc"));
    EXPECT_EQ(s->receiveString(100), QStringLiteral("ab"));
    EXPECT_EQ(s->receiveString(100), QString());
    c->close(0);
    EXPECT_FALSE(c->isOpen());
    // Once closed, a flush reports failure, and closing again must be harmless.
    EXPECT_FALSE(c->flushWrite(1000));
    c->close(0);
}

TEST(QtClient, AddressTexts)
{
    // An IPv4 address mapped into IPv6 comes back in its plain form, while real IPv6 addresses
    // keep all their groups, including a last one such as ":2" that could be taken for a port.
    EXPECT_EQ(orv::getIPFromHost(QHostAddress(QStringLiteral("::ffff:10.1.2.3"))), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(orv::getIPFromHost(QHostAddress(QStringLiteral("10.1.2.3"))), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(orv::getIPFromHost(QHostAddress(QStringLiteral("fe80::1:2"))), QStringLiteral("fe80::1:2"));
    EXPECT_EQ(orv::getIPFromHost(QHostAddress(QStringLiteral("::1"))), QStringLiteral("::1"));
}
