/*
 * Makes blocking TCP connections with time limits on top of POSIX descriptors. Outgoing sockets
 * are connected in non-blocking mode, so that poll can bound the wait, and are switched back to
 * blocking before a WinSocket takes them over. On the listening side the order is bind, listen,
 * accept; accept waits with poll and hands out a WinSocket for the new connection. Both classes
 * own one descriptor in m_fd, where -1 means closed, and their destructors release it. The block
 * transfers report failure inside the XMem itself, besides returning false.
 */
#include "PosixSocket_p.h"

#include <orv/Log.h>
#include <orv/SystemTools.h>
#include <orv/TimeTools.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

// Shared by the addresses a host resolves to, not granted to each: if the first takes 1500 ms to
// fail, the next has about 500 ms left.
constexpr int kConnectWaitMs = 2000;

// Changes just the O_NONBLOCK bit; the other status flags are read first and written back, since
// F_SETFL replaces the whole set.
bool setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int want = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, want) == 0;
}

long long nowMs()
{
    return static_cast<long long>(getMillisecondsSteady());
}

// poll() on one descriptor until an event or the deadline; >0 ready, 0 time-out, -1 error.
int pollUntil(int fd, short events, long long deadline)
{
    for (;;) {
        // Worked out anew on each turn, so a signal that interrupts poll does not lengthen the
        // wait. A deadline already past gives a wait of 0: poll then checks once and returns, and
        // does not get a negative value, which would mean waiting without end.
        const long long left = deadline - nowMs();
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

QString addressText(const sockaddr* sa)
{
    // Large enough for the text of either family. It starts zeroed, so an address of another
    // family gives an empty string.
    char text[INET6_ADDRSTRLEN] = {0};
    if (sa->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof(text));
    else if (sa->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof(text));
    return QString::fromLatin1(text);
}

// Connects one resolved address within the deadline; the descriptor, or -1.
int connectOne(const addrinfo* ai, long long deadline, const QString& host, int port)
{
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
        logError("Socket::createSocket, cannot create a socket, $", getLastErrorMessage());
        return -1;
    }
    if (!setBlocking(fd, false))
        logError("ioctlsocket failed with error: $", errno);
    // On a non-blocking socket EINPROGRESS is the normal answer: the handshake goes on and poll
    // reports its end. A connect that succeeds at once takes the same path, as its socket is
    // already writable.
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0 && errno != EINPROGRESS) {
        logError("Socket::createSocket, $:$, connect problem, $", host, port, getLastErrorMessage());
        ::close(fd);
        return -1;
    }
    // a refused connect also shows as writable: SO_ERROR decides
    int soError = 0;
    socklen_t len = sizeof(soError);
    if (pollUntil(fd, POLLOUT, deadline) <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0
        || soError != 0) {
        logError("Socket::createSocket, $:$ FD_ISSET failed", host, port);
        ::close(fd);
        return -1;
    }
    // WinSocket counts on a blocking descriptor: its receive and send time-outs are socket
    // options, which have no effect while O_NONBLOCK is set.
    if (!setBlocking(fd, true))
        logError("Socket::createSocket, $:$ ioctlsocket failed with error: $", host, port, errno);
    return fd;
}

} // namespace

// Resolves the host and tries its addresses in order until one connects. Returns nullptr on any
// failure, otherwise a new WinSocket that nothing here keeps, so the caller must delete it.
Socket* Socket::createSocket(const QString& host, int port)
{
    if (port < 1 || port > 65535) {
        logError("Socket::createSocket, $:$, port not in 1..65535", host, port);
        return nullptr;
    }
    addrinfo hints{};
    // Accepts IPv4 and IPv6 results alike; connectOne takes the family from each entry.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int gai = ::getaddrinfo(host.toLatin1().constData(), service.constData(), &hints, &list);
    if (gai != 0 || list == nullptr) {
        logError("Socket::createSocket, host_info == NULL, $", QString::fromLocal8Bit(::gai_strerror(gai)));
        logError("Socket::createSocket, $:$", host, port);
        return nullptr;
    }
    // The clock starts after name resolution, so the time getaddrinfo takes is not counted.
    const long long deadline = nowMs() + kConnectWaitMs;
    int fd = -1;
    QString peer;
    for (const addrinfo* ai = list; ai != nullptr && fd < 0 && nowMs() < deadline; ai = ai->ai_next) {
        fd = connectOne(ai, deadline, host, port);
        // The text must be taken inside the loop, because ai points into the list that is freed
        // right after it.
        if (fd >= 0)
            peer = addressText(ai->ai_addr);
    }
    ::freeaddrinfo(list);
    if (fd < 0)
        return nullptr;
    auto* s = new WinSocket(fd);
    s->setIP(peer.toLatin1().constData());
    s->setPort(port);
    return s;
}

ServerSocket* Socket::createServerSocket()
{
    return new WinServerSocket();
}

WinSocket::WinSocket(int fd) : m_fd(fd) {}

WinSocket::~WinSocket()
{
    if (m_fd >= 0)
        close();
}

int WinSocket::close()
{
    if (m_fd < 0)
        return -1;
    const int r = ::close(m_fd);
    // Cleared even when close failed: Linux has released the number by then, and a second close
    // could hit a descriptor opened meanwhile by another thread.
    m_fd = -1;
    if (r != 0)
        logError("WinSocket::close, problem, err:$", errno);
    return r;
}

// Returns after the first bytes that arrive, so the count may be below length. The peer's orderly
// end, a time-out and an error all come back as -1; callers do not see 0. A time-out is not
// logged.
int WinSocket::receive(void* buffer, int length, int flags)
{
    if (m_fd < 0 || length <= 0)
        return -1;
    for (;;) {
        const ssize_t r = ::recv(m_fd, buffer, static_cast<size_t>(length), flags);
        if (r > 0)
            return static_cast<int>(r);
        if (r == 0) {
            logError("WinSocket::receive, result == 0, problem,WSAGetLastError, err:$", errno);
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            logError("WinSocket::receive, NOT TIMEOUT, result == -1, problem,WSAGetLastError, err:$", errno);
        return -1;
    }
}

int WinSocket::send(const void* data, int length, int flags)
{
    if (m_fd < 0 || length < 0)
        return -1;
    const char* p = static_cast<const char*>(data);
    int sent = 0;
    // One send may take only part of the data, so the loop goes on from the first unsent byte. If
    // 600 of 1000 bytes went out before an error, the result is 600: a count below length means
    // that the sending stopped early.
    while (sent < length) {
        const ssize_t r = ::send(m_fd, p + sent, static_cast<size_t>(length - sent), flags | MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return sent > 0 ? sent : -1;
        }
        sent += static_cast<int>(r);
    }
    return sent;
}

void WinSocket::setTimeoutOption(unsigned int seconds, unsigned int milliseconds, bool forReceive)
{
    if (m_fd < 0)
        return;
    // The sum is made in 64 bits and split again because tv_usec must stay below 1000000: 1 s and
    // 2500 ms make 3500 ms, stored as 3 s and 500000 us. A total of 0 means no time-out to the
    // kernel.
    const unsigned long long ms = seconds * 1000ull + milliseconds;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    if (::setsockopt(m_fd, SOL_SOCKET, forReceive ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof(tv)) != 0)
        logError("WinSocket::setTimeoutOption, sec:$, ms:$ result == -1, problem,WSAGetLastError, err:$", seconds,
                 milliseconds, errno);
}

void WinSocket::setNonblocking()
{
    // as named of old: puts the socket into blocking mode
    if (m_fd < 0)
        return;
    // A failure here ends the whole process, not just this connection.
    if (!setBlocking(m_fd, true)) {
        logError("WinSocket::setNonblocking - problems");
        std::exit(1);
    }
    logDebug("WinSocket::setNonblocking - OK");
}

// Fills the block to its full size and returns true only then; an empty block succeeds without a
// read. On failure the block keeps the bytes that came and carries the error.
bool WinSocket::receiveMemBlock(XMem& block, int timeoutMs)
{
    if (block.isError()) {
        logError("WinSocket::receiveMemBlock, mem:$", block.toString(5, 5, false, true, false));
        return false;
    }
    if (m_fd < 0) {
        block.setOrvError(ORV_ERROR_NOT_INITIALIZED);
        logError("WinSocket::receiveMemBlock, sock == 0!!!");
        return false;
    }
    // the whole block within one deadline (0: no time-out); a short read shrinks the block to what came
    const quint64 want = block.size();
    const long long deadline = timeoutMs > 0 ? nowMs() + timeoutMs : 0;
    quint64 got = 0;
    while (got < want) {
        unsigned int left = 0;
        if (deadline != 0) {
            const long long l = deadline - nowMs();
            if (l <= 0) {
                // Set by hand so that running out of time here ends in the same branch below as a
                // time-out reported by recv.
                errno = EAGAIN;
                break;
            }
            // At least 1 here. That matters because 0 is the value for no time-out.
            left = static_cast<unsigned int>(l);
        }
        // Set before each recv with what is left of the deadline; a fixed value would let a peer
        // that sends a few bytes at a time stretch the wait without end.
        setTimeoutMilliSeconds(left, true);
        // At most 1 GiB is asked for per call: a block of 2.5 GiB needs at least three rounds, of
        // 1, 1 and 0.5 GiB.
        const quint64 chunk = want - got > 0x40000000ull ? 0x40000000ull : want - got;
        const ssize_t r = ::recv(m_fd, block.mem() + got, static_cast<size_t>(chunk), 0);
        if (r > 0) {
            got += static_cast<quint64>(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // recv leaves errno alone when the peer has closed, so 0 marks that case for the branches
        // after the loop.
        if (r == 0)
            errno = 0;
        break;
    }
    if (got == want)
        return true;
    // Kept before reAlloc and the logging, which may overwrite errno.
    const int e = errno;
    block.reAlloc(got, -1);
    if (e == 0) {
        logWarning("WinSocket::receiveMemBlock, result == 0");
        block.setOrvError(ORV_ERROR_BUFFER_EMPTY);
    } else if (e == EAGAIN || e == EWOULDBLOCK) {
        logWarning("WinSocket::receiveMemBlock, timeout after $ of $ bytes", got, want);
        block.setOrvErrorTimeout();
    } else {
        logWarning("WinSocket::receiveMemBlock, result == -1");
        block.setErrno(e);
    }
    return false;
}

// Sends the whole block or returns false with the error set in it. How much went out before a
// failure is not reported, so the peer may already hold the first part of the block.
bool WinSocket::sendMemBlock(XMem& block, int timeoutMs)
{
    if (block.isError()) {
        logError("WinSocket::sendMemBlock, mem:$", block.toString(5, 5, false, true, false));
        return false;
    }
    if (m_fd < 0) {
        block.setOrvError(ORV_ERROR_NOT_INITIALIZED);
        logError("WinSocket::sendMemBlock, sock == 0!!!");
        return false;
    }
    // With 0 the time-out set earlier on the socket stays in force. The limit applies to each send
    // call, unlike the single deadline of receiveMemBlock.
    if (timeoutMs != 0)
        setTimeoutMilliSeconds(static_cast<unsigned int>(timeoutMs), false);
    quint64 sent = 0;
    const quint64 total = block.size();
    while (sent < total) {
        const quint64 chunk = total - sent > 0x40000000ull ? 0x40000000ull : total - sent;
        const ssize_t r = ::send(m_fd, block.mem() + sent, static_cast<size_t>(chunk), MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                block.setOrvErrorTimeout();
            else
                block.setErrno(errno);
            return false;
        }
        sent += static_cast<quint64>(r);
    }
    return true;
}

XByteArray WinSocket::read(unsigned int, int)
{
    return XByteArray();
}

XByteArray WinSocket::readAll(int)
{
    return XByteArray();
}

bool WinSocket::writeAll(const XByteArray&, int)
{
    return false;
}

WinServerSocket::WinServerSocket() = default;

WinServerSocket::~WinServerSocket()
{
    close();
}

// Only stores the limit for accept and touches no descriptor, so it may be called before bind.
// Here 0 means that accept checks once without waiting, not that it waits for ever.
void WinServerSocket::setTimeoutOption(unsigned int seconds, unsigned int milliseconds, bool)
{
    logDebug("WinServerSocket::setTimeoutOption, sec:$", seconds);
    m_acceptTimeoutMs = seconds * 1000ull + milliseconds;
}

int WinServerSocket::close()
{
    if (m_fd < 0)
        return -1;
    const int r = ::close(m_fd);
    m_fd = -1;
    return r;
}

void WinServerSocket::setNonblocking()
{
    logDebug("WinServerSocket::setNonblocking");
    if (m_fd < 0)
        return;
    if (!setBlocking(m_fd, true)) {
        logError("WinServerSocket::setNonblocking - problems");
        std::exit(1);
    }
    logDebug("WinServerSocket::~setNonblocking - OK");
}

// Drops any earlier listener first, so after a failed bind the object is closed. Without a host it
// listens on loopback only. Just the first resolved address is used.
bool WinServerSocket::bind(quint16 port, const QString& host)
{
    close();
    const QByteArray name = host.isEmpty() ? QByteArray("127.0.0.1") : host.toLatin1();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int gai = ::getaddrinfo(name.constData(), service.constData(), &hints, &list);
    if (gai != 0 || list == nullptr) {
        logError("WinServerSocket::bind, host '$' not resolved: $", host, QString::fromLocal8Bit(::gai_strerror(gai)));
        return false;
    }
    const int fd = ::socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC, list->ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(list);
        std::printf("Bind failed with error code : %d\n", errno);
        return false;
    }
    // Lets a restarted server take its port again while old connections on it are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const int r = ::bind(fd, list->ai_addr, list->ai_addrlen);
    ::freeaddrinfo(list);
    if (r != 0) {
        std::printf("Bind failed with error code : %d\n", errno);
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof(bound);
    // Asks the kernel for the real port: with port 0 it picks a free one, which getPort can then
    // tell.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) == 0) {
        const sockaddr* sa = reinterpret_cast<const sockaddr*>(&bound);
        setPort(sa->sa_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_port)
                                          : ntohs(reinterpret_cast<const sockaddr_in*>(sa)->sin_port));
    }
    // Stored last, so the failure paths above close the local descriptor and leave m_fd at -1.
    m_fd = fd;
    return true;
}

void WinServerSocket::listen(int connections)
{
    if (m_fd < 0 || ::listen(m_fd, connections) != 0) {
        logError("WinServerSocket::listen == -1, connections:$", connections);
        return;
    }
    logTest("WinServerSocket::listen, OK");
}

// Waits for one client up to the stored limit. nullptr means a time-out or a failure, and
// timedOut, when given, tells them apart. The caller owns the returned socket.
Socket* WinServerSocket::accept(bool* timedOut)
{
    logDebug("WinServerSocket::accept");
    if (timedOut)
        *timedOut = false;
    if (m_fd < 0) {
        logError("WinServerSocket::accept, not bound");
        return nullptr;
    }
    const long long deadline = nowMs() + static_cast<long long>(m_acceptTimeoutMs);
    const int r = pollUntil(m_fd, POLLIN, deadline);
    if (r < 0) {
        logError("WinServerSocket::accept,A,  select function returned with error $", errno);
        return nullptr;
    }
    if (r == 0) {
        logError("WinServerSocket::accept, timeout $ ms reached", m_acceptTimeoutMs);
        if (timedOut)
            *timedOut = true;
        return nullptr;
    }
    sockaddr_storage peer{};
    socklen_t len = sizeof(peer);
    // non-blocking: a client gone between poll and accept must not hang the call
    const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        logDebug("WinServerSocket::accept - invalid");
        return nullptr;
    }
    // accept4 made the new descriptor non-blocking; without this step receive would return -1
    // whenever no data was waiting.
    setBlocking(fd, true);
    auto* s = new WinSocket(fd);
    s->setIP(addressText(reinterpret_cast<const sockaddr*>(&peer)).toLatin1().constData());
    // This is the port the server listens on, not the client's own.
    s->setPort(getPort());
    logDebug("WinServerSocket::~accept");
    return s;
}

} // namespace orv
