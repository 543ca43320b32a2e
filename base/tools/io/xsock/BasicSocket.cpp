/*
 * Wraps a QTcpSocket in blocking calls for connecting, reading lines and sending text. The static
 * connectToHost() resolves the host, creates a plain or a TLS socket object and waits for the
 * connection. The send methods meet in writeBytes(), which hands the bytes to Qt and, if
 * atomicFlagFlush is set, waits in flushWrite() until they are out. Plain sockets are flushed by
 * writeBuffered(), TLS ones by Qt's own wait. Copies of a BasicSocket share one QTcpSocket, so
 * closing it through one closes it for the others.
 */
#include <orv/net/BasicSocket.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/net/HttpHeader.h>
#include <orv/net/XSocket.h>

#include <QDeadlineTimer>
#include <QHostInfo>
#include <QTcpSocket>
#include <QThread>

#include <cerrno>
#include <climits>

#include <poll.h>

// The do-while form makes the macro a single statement, so it can stand before a semicolon
// anywhere, even in an if without braces.
#define ORV_CHECK_SOCK()                                                                                               \
    do {                                                                                                               \
        if (m_socket == nullptr)                                                                                       \
            ORV_FATAL_NULL(QStringLiteral("sock == NULL"));                                                            \
    } while (0)

namespace orv {

namespace {

// Writes what the socket still buffers, waiting only for room to write. Qt's own wait reads as
// well, and a peer that has ended its sending side (a half-closed request) makes that read end
// the whole connection with the answer unsent.
bool writeBuffered(QTcpSocket* sock, int ms)
{
    // A negative ms becomes -1, which QDeadlineTimer takes as no limit.
    const QDeadlineTimer deadline(ms < 0 ? -1 : ms);
    while (sock->bytesToWrite() > 0) {
        if (sock->state() != QAbstractSocket::ConnectedState)
            return false;
        // True means that some bytes went out. The loop then looks again at what is left before it
        // waits.
        if (sock->flush())
            continue;
        if (sock->bytesToWrite() == 0)
            break;
        // flush() can itself find the connection broken. The descriptor is then -1 and must not
        // reach poll().
        if (sock->state() != QAbstractSocket::ConnectedState || sock->socketDescriptor() < 0)
            return false;
        const qint64 left = deadline.remainingTime();
        // Tested after flush(), so even ms = 0 gets one attempt to write.
        if (left == 0)
            return false;
        pollfd p{static_cast<int>(sock->socketDescriptor()), POLLOUT, 0};
        const int r = ::poll(&p, 1, left < 0 ? -1 : static_cast<int>(left > INT_MAX ? INT_MAX : left));
        // A signal broke the wait. Going round again is fine for the time limit, since the
        // deadline runs on.
        if (r < 0 && errno == EINTR)
            continue;
        // Zero is a timeout. An event without POLLOUT, such as an error or hang-up alone, means
        // there is no room to wait for.
        if (r <= 0 || (p.revents & POLLOUT) == 0)
            return false;
    }
    return true;
}

} // namespace

XAtomic<bool> BasicSocket::atomicFlagDebug{false};

BasicSocket::BasicSocket(QTcpSocket* socket) : m_socket(socket)
{
    ORV_CHECK_SOCK();
    logDebug("BasicSocket::BasicSocket");
}

// Copies the pointer, not the connection: both objects then work on the same QTcpSocket.
BasicSocket::BasicSocket(const BasicSocket& other) : atomicFlagFlush(other.atomicFlagFlush), m_socket(other.m_socket) {}

BasicSocket& BasicSocket::operator=(const BasicSocket& other)
{
    m_socket = other.m_socket;
    // An atomic cannot be assigned from another atomic, so its value is loaded first. The pointer
    // and the flag are copied in two steps, not as one.
    atomicFlagFlush = other.atomicFlagFlush.load();
    return *this;
}

BasicSocket::~BasicSocket()
{
    logDebug("BasicSocket::~BasicSocket");
}

// The base class starts no encrypted connection: it only logs a warning. connectToHost() calls
// this method on an XSocketSSL.
void BasicSocket::connectToHostEncrypted(const QString&, quint16)
{
    logWarning("BasicSocket::connectToHostEncrypted - forbidden call !");
}

// Blocks until the connection stands or fails. The caller owns the returned object and must delete
// it; null means failure, with the reason in the log.
BasicSocket* BasicSocket::connectToHost(const QString& host, quint16 port, bool ssl, quint64 timeoutMs)
{
    if (atomicFlagDebug)
        logDebug("BasicSocket::connectToHost, try to connect $:$, ssl:$, timeout:$", host, port, ssl ? "true" : "false",
                 format1000(static_cast<long long>(timeoutMs)));
    // This lookup blocks too, and timeoutMs does not limit it.
    const QHostInfo info = QHostInfo::fromName(host);
    const QHostAddress target = info.addresses().isEmpty() ? QHostAddress() : info.addresses().first();
    if (target.isNull()) {
        logError("BasicSocket::connectToHost, cannot resolve '$'", host);
        return nullptr;
    }
    BasicSocket* s = nullptr;
    if (ssl) {
        auto* tls = new XSocketSSL();
        s = tls;
        // The TLS branch passes the host name, not the resolved address, because a certificate is
        // normally checked against the name. The plain branch uses the first address found.
        tls->connectToHostEncrypted(host, port);
    } else {
        auto* plain = new XSocket();
        s = plain;
        logTest("normal sock, host '$'", target.toString());
        s->connectToTheHost(target, port);
    }
    // Qt takes an int. Without the limit a timeout of 4294967296 ms would be cut to 0 and fail at
    // once; now it becomes 2147483647.
    const int wait = timeoutMs > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(timeoutMs);
    bool ok = s->waitForConnected(wait);
    // The handshake gets the full wait again, so a TLS connect with 5000 ms can take up to about
    // 10 seconds after the lookup.
    if (ok && ssl)
        ok = static_cast<XSocketSSL*>(s)->waitForEncrypted(wait);
    if (!ok) {
        // Read before the delete below, which ends the object that holds the error.
        const QAbstractSocket::SocketError err = s->m_socket->error();
        if (err == QAbstractSocket::ConnectionRefusedError)
            logError("BasicSocket::connectToHost, CONNECTION REFUSED");
        else
            logError("BasicSocket::connectToHost, socket $:$ not open - timout: $ ms reached, err:$, '$'", host, port,
                     format1000(static_cast<long long>(timeoutMs)), static_cast<int>(err), s->errorString());
        delete s;
        return nullptr;
    }
    if (s->isOpen())
        logInfo("BasicSocket::connectToHost, socket $:$ open", host, port);
    else
        logError("BasicSocket::connectToHost, socket $:$ not open", host, port);
    return s;
}

BasicSocket* BasicSocket::connectToHost(const QUrl& url, quint64 timeoutMs)
{
    if (!url.isValid()) {
        logWarning("BasicSocket::connectToHost, url is not valid !");
        return nullptr;
    }
    int port = url.port(-1);
    if (port == -1) {
        if (url.scheme() == QLatin1String("http")) {
            port = 80;
        } else if (url.scheme() == QLatin1String("https")) {
            port = 443;
        } else {
            logWarning("BasicSocket::connectToHost, port '$'", port);
            return nullptr;
        }
    }
    return connectToHost(url.host(QUrl::FullyDecoded), static_cast<quint16>(port),
                         url.scheme() == QLatin1String("https"), timeoutMs);
}

void BasicSocket::connectToTheHost(const QHostAddress& address, quint16 port)
{
    ORV_CHECK_SOCK();
    m_socket->connectToHost(address, port, QIODevice::ReadWrite);
}

bool BasicSocket::waitForConnected(int ms)
{
    ORV_CHECK_SOCK();
    return m_socket->waitForConnected(ms);
}

// Waits for new data to arrive. Bytes that are already buffered do not count.
bool BasicSocket::canRead(int ms)
{
    ORV_CHECK_SOCK();
    return m_socket->waitForReadyRead(ms);
}

bool BasicSocket::flushRead(int ms)
{
    ORV_CHECK_SOCK();
    return m_socket->waitForReadyRead(ms);
}

// True when pending bytes were written within ms. With nothing pending Qt's wait returns false,
// where flushWrite() returns true.
bool BasicSocket::canWrite(int ms)
{
    ORV_CHECK_SOCK();
    return m_socket->waitForBytesWritten(ms);
}

bool BasicSocket::flushWrite(int ms)
{
    ORV_CHECK_SOCK();
    if (!m_socket->isOpen())
        return false;
    // nothing pending counts as written
    if (m_socket->bytesToWrite() == 0)
        return true;
    // TLS reads while it writes (handshake, renegotiation): Qt's wait does both
    if (isSSL())
        return m_socket->waitForBytesWritten(ms);
    return writeBuffered(m_socket, ms);
}

// With ms below 1 it closes without waiting for pending bytes. Otherwise it waits up to ms and
// logs how many are still unsent.
void BasicSocket::close(int ms)
{
    ORV_CHECK_SOCK();
    if (!m_socket->isOpen())
        return;
    if (ms >= 1 && m_socket->bytesToWrite() > 0) {
        if (isSSL())
            m_socket->waitForBytesWritten(ms);
        else
            writeBuffered(m_socket, ms);
        if (m_socket->bytesToWrite() > 0)
            logWarning("BasicSocket::close, $ bytes not sent", m_socket->bytesToWrite());
    }
    m_socket->close();
}

bool BasicSocket::isOpen() const
{
    if (m_socket == nullptr) {
        logError("BasicSocket::isOpen, sock == nullptr");
        return false;
    }
    return m_socket->isOpen();
}

// Takes a null pointer as well, so the result of connectToHost() can be tested directly.
bool BasicSocket::valid(BasicSocket* s)
{
    return s != nullptr && s->m_socket != nullptr && s->m_socket->isOpen();
}

QAbstractSocket::SocketState BasicSocket::state()
{
    ORV_CHECK_SOCK();
    return m_socket->state();
}

QString BasicSocket::errorString()
{
    ORV_CHECK_SOCK();
    return m_socket->errorString();
}

QHostAddress BasicSocket::localAddress()
{
    ORV_CHECK_SOCK();
    return m_socket->localAddress();
}

QHostAddress BasicSocket::peerAddress()
{
    ORV_CHECK_SOCK();
    return m_socket->peerAddress();
}

QString BasicSocket::ipLocal()
{
    ORV_CHECK_SOCK();
    return getIPFromHost(m_socket->localAddress());
}

QString BasicSocket::ipPeer()
{
    ORV_CHECK_SOCK();
    return getIPFromHost(m_socket->peerAddress());
}

void BasicSocket::takeIntoCurrentThread()
{
    ORV_CHECK_SOCK();
    // Qt lets a thread pull in an object only if that object belongs to no thread. The former
    // owner must therefore have released it with moveToThread(nullptr); a socket that still has a
    // thread stays there.
    if (m_socket->thread() == nullptr)
        m_socket->moveToThread(QThread::currentThread());
}

// Does not wait: it returns what is buffered, up to maxLength bytes, even if the line has not
// ended yet. An empty result can be a blank line or no data at all.
QString BasicSocket::receiveString(int maxLength)
{
    ORV_CHECK_SOCK();
    QByteArray line = m_socket->readLine(maxLength);
    // The cut comes before the line end is removed: a, NUL, b, CR, LF gives a.
    const int nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    if (line.endsWith("\r\n"))
        line.chop(2);
    else if (line.endsWith('\n'))
        line.chop(1);
    return QString::fromLatin1(line);
}

// Without atomicFlagFlush, true only means that Qt has taken the bytes into its buffer. With it,
// false after a failed flush can still mean that part of them was sent.
bool BasicSocket::writeBytes(const QByteArray& bytes, const char* failText)
{
    ORV_CHECK_SOCK();
    if (m_socket->write(bytes) == -1) {
        logError(failText);
        return false;
    }
    if (atomicFlagFlush && !flushWrite(30000)) {
        logWarning("BasicSocket::sendString, flushWrite timeout or socket closed !");
        return false;
    }
    return true;
}

bool BasicSocket::sendString(const QString& text)
{
    return writeBytes(text.toLatin1(), "BasicSocket::sendString, sock->write failed !");
}

bool BasicSocket::sendStringCRLF(const QString& text)
{
    return writeBytes(text.toLatin1() + "\r\n", "BasicSocket::sendStringCRLF, sock->write failed !");
}

bool BasicSocket::sendHttpHeader(const HttpHeader* header)
{
    if (header == nullptr) {
        logError("BasicSocket::sendHttpHeader, httpHeader == nullptr");
        return false;
    }
    const QString text = header->toStringCRLF();
    // toStringCRLF() returns an empty text when it refuses an unsafe header, and then nothing is
    // sent. Even a header without first line and fields gives CR LF, so empty is a clear sign.
    if (text.isEmpty())
        return false;
    return sendString(text);
}

QString getIPFromHost(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    // Turns an IPv4 address carried in IPv6 form back into its short form: ::ffff:a.b.c.d becomes
    // a.b.c.d. Dual-stack sockets report IPv4 peers that way, and without this one peer could
    // appear under two texts.
    if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4).toString();
    return address.toString();
}

} // namespace orv
