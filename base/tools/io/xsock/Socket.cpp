/*
 * Builds byte, line and header reading on the virtual receive() and send(), whose versions here
 * only log and return 0. Each byte comes through receiveOne, which first hands out a byte kept
 * from an earlier read. collectLine serves the two plain string readers and splits overlong lines,
 * while readLineBytes serves the header readers, is strict about control bytes and works against a
 * deadline. readHeaderLines joins the lines, and its two callers turn the outcome into an empty
 * string or a SockString state.
 */
#include <orv/net/Socket.h>

#include <orv/Log.h>
#include <orv/TimeTools.h>

namespace orv {

namespace {

constexpr int kLineBuffer = 4096;

} // namespace

Socket::Socket()
{
    logDebug("Socket::Socket");
}

Socket::~Socket()
{
    logDebug("Socket::~Socket");
}

int Socket::receive(void*, int, int)
{
    logDebug("Socket::receive, overwrite me");
    return 0;
}

int Socket::closeReceiver()
{
    return close();
}

int Socket::send(const void*, int, int)
{
    logDebug("Socket::send, overwrite me");
    return 0;
}

void Socket::setTimeoutOption(unsigned int, unsigned int, bool) {}

bool Socket::isValid() const
{
    return false;
}

void Socket::setNonblocking() {}

QString Socket::toString() const
{
    return QStringLiteral("Socket");
}

void Socket::setIP(const char* ip)
{
    m_ip = QString::fromUtf8(ip);
}

int Socket::sendString(const QString& text, int)
{
    const QByteArray bytes = text.toLatin1();
    return send(bytes.constData(), bytes.size(), 0);
}

void Socket::setTimeoutMilliSeconds(unsigned int ms, bool forReceive)
{
    // 1500 ms is passed on as 1 second and 500 ms.
    setTimeoutOption(ms / 1000, ms % 1000, forReceive);
}

// Returns 0 to 255, or -1 on failure. A receive() result of 0 comes back as byte value 0, which
// readLineBytes rejects and the string readers cut the text at.
int Socket::receiveOne()
{
    if (m_pending >= 0) {
        const int b = m_pending;
        m_pending = -1;
        return b;
    }
    unsigned char b = 0;
    const int r = receive(&b, 1, 0);
    if (r < 0)
        return -1;
    return r == 0 ? 0 : b;
}

int Socket::receiveString(QString& text, bool& failed, quint64, bool)
{
    failed = false;
    int c = receiveOne();
    if (c < 0) {
        failed = true;
        return c;
    }
    QByteArray line;
    // Only FAILED is singled out: an overlong line still yields its first part, and the rest comes
    // with the next call.
    if (collectLine(c, line, 4000, 4000) == LineRead::FAILED)
        return -1;
    const int nul = line.indexOf('\0');
    text = QString::fromUtf8(nul >= 0 ? line.left(nul) : line);
    // Counts the characters of the decoded QString, not the bytes received; an empty line gives 0.
    return text.length();
}

// No first byte counts as a timeout, a loss in mid-line as EOF with the partial line dropped. An
// overlong line keeps its text and is marked truncated.
SockString Socket::readSockString()
{
    SockString result;
    int c = receiveOne();
    if (c < 0) {
        result.setOrvErrorTimeout();
        return result;
    }
    QByteArray line;
    switch (collectLine(c, line, kLineBuffer - 1, kLineBuffer)) {
    case LineRead::FAILED:
        result.setOrvEOF();
        return result;
    case LineRead::TOO_LONG:
        result.setOrvTruncate();
        break;
    default:
        break;
    }
    const int nul = line.indexOf('\0');
    result.text = QString::fromUtf8(nul >= 0 ? line.left(nul) : line);
    return result;
}

// The cap counts bytes taken from the socket, CRs included, not the length of line. With cap 4,
// "abcdef" gives "abcd" and TOO_LONG, and the e is given back.
Socket::LineRead Socket::collectLine(int first, QByteArray& line, int cap, int shownLimit)
{
    int c = first;
    int count = 0;
    for (;;) {
        if (c == '\n')
            return LineRead::LINE;
        if (c != '\r')
            line.append(static_cast<char>(c));
        c = receiveOne();
        if (c < 0) {
            logError("Socket::receiveString, r == -1");
            return LineRead::FAILED;
        }
        if (++count >= cap) {
            logError("Socket::receiveString, should not be here, len >= $", shownLimit);
            giveBack(c); // the byte starts the next read
            return LineRead::TOO_LONG;
        }
    }
}

// The deadline is a point on the steady clock. Each receive gets only the time left, so a sender
// that trickles single bytes cannot stretch the total wait.
Socket::LineRead Socket::readLineBytes(QByteArray& line, int lineCap, long long deadline)
{
    line.clear();
    for (;;) {
        const long long left = deadline - static_cast<long long>(getMillisecondsSteady());
        if (left <= 0)
            return LineRead::TIMEOUT;
        // A pending byte needs no wait on the socket, so the timeout is left alone.
        if (m_pending < 0)
            setTimeoutMilliSeconds(static_cast<unsigned int>(left), true);
        int c = receiveOne();
        // receiveOne reports timeout and error alike as -1; the clock tells them apart.
        if (c < 0)
            return deadline <= static_cast<long long>(getMillisecondsSteady()) ? LineRead::TIMEOUT : LineRead::FAILED;
        if (c == '\n')
            return LineRead::LINE;
        if (c == '\0')
            return LineRead::BAD_BYTE;
        if (c == '\r') {
            // a CR only right before the LF
            c = receiveOne();
            if (c == '\n')
                return LineRead::LINE;
            return c < 0 ? LineRead::FAILED : LineRead::BAD_BYTE;
        }
        // Checked after the line ends, so a line of exactly lineCap bytes still passes; only one
        // more byte makes it too long.
        if (line.size() >= lineCap)
            return LineRead::TOO_LONG;
        line.append(static_cast<char>(c));
    }
}

// Reads up to the blank line under one deadline for the whole block. Lines are stored with CRLF
// even if they arrived with a bare LF, and on failure out keeps the lines accepted so far.
Socket::HeaderRead Socket::readHeaderLines(QByteArray& out, int maxLines, int lineCap, int deadlineMs, int byteCap)
{
    out.clear();
    const long long deadline = static_cast<long long>(getMillisecondsSteady()) + deadlineMs;
    int lines = 0;
    QByteArray line;
    for (;;) {
        switch (readLineBytes(line, lineCap, deadline)) {
        case LineRead::LINE:
            break;
        case LineRead::TIMEOUT:
            return HeaderRead::TIMEOUT;
        case LineRead::TOO_LONG:
            return HeaderRead::LINE_TOO_LONG;
        case LineRead::FAILED:
        case LineRead::BAD_BYTE:
            return HeaderRead::FAILED;
        }
        if (line.isEmpty()) {
            out += "\r\n";
            return HeaderRead::OK;
        }
        // A maxLines of 0 means no limit; with 49, the 50th non-empty line is refused.
        if (maxLines > 0 && lines >= maxLines)
            return HeaderRead::TOO_MANY_LINES;
        // The 4 covers the CRLF of this line and that of the closing blank line, so out cannot
        // exceed byteCap. With 16000 bytes stored and a cap of 16384, a line of 380 bytes still
        // fits.
        if (out.size() + line.size() + 4 > byteCap)
            return HeaderRead::TOO_BIG;
        out += line;
        out += "\r\n";
        ++lines;
    }
}

// Gives an empty string for any failure, dropping the partial header; a successful header holds at
// least the closing CRLF.
QString Socket::readHttpHeader()
{
    QByteArray text;
    switch (readHeaderLines(text, 49, 4000, 10000, 16 * 1024)) {
    case HeaderRead::OK:
        return QString::fromUtf8(text);
    case HeaderRead::TIMEOUT:
        logWarning("Socket::readHttpHeader, timeout");
        break;
    case HeaderRead::TOO_MANY_LINES:
        logWarning("Socket::readHttpHeader, read 3.... ?");
        break;
    case HeaderRead::LINE_TOO_LONG:
    case HeaderRead::TOO_BIG:
        logWarning("Socket::readHttpHeader, line or header too long");
        break;
    case HeaderRead::FAILED:
        logWarning("Socket::readHttpHeader , failed");
        break;
    }
    return QString();
}

SockString Socket::readSockHttpHeader()
{
    SockString result;
    QByteArray text;
    switch (readHeaderLines(text, 0, kLineBuffer - 1, 10000, 16 * 1024)) {
    case HeaderRead::OK:
        break;
    case HeaderRead::TIMEOUT:
        result.setOrvErrorTimeout();
        break;
    case HeaderRead::LINE_TOO_LONG:
    case HeaderRead::TOO_BIG:
    case HeaderRead::TOO_MANY_LINES:
        result.setOrvTruncate();
        break;
    case HeaderRead::FAILED:
        result.setOrvEOF();
        break;
    }
    // Set on failure too, so the caller finds the lines read so far beside the error state.
    result.text = QString::fromUtf8(text);
    return result;
}

int Socket::readByte(int timeoutMs)
{
    // -1 is passed on as a timeout of 0 seconds and 0 ms.
    const unsigned int t = timeoutMs == -1 ? 0u : static_cast<unsigned int>(timeoutMs);
    setTimeoutOption(t / 1000, t % 1000, true);
    return receiveOne();
}

bool Socket::sendByte(unsigned int value)
{
    // Only the low eight bits are sent: 0x141 goes out as 0x41.
    const unsigned char b = static_cast<unsigned char>(value & 0xFF);
    return send(&b, 1, 0) == 1;
}

bool ServerSocket::receiveMemBlock(XMem&, int)
{
    return false;
}

bool ServerSocket::sendMemBlock(XMem&, int)
{
    return false;
}

XByteArray ServerSocket::read(unsigned int, int)
{
    return XByteArray();
}

XByteArray ServerSocket::readAll(int)
{
    return XByteArray();
}

bool ServerSocket::writeAll(const XByteArray&, int)
{
    return false;
}

// Returns nullptr for an invalid or https URL, and for a URL without a port unless the scheme is
// http, so callers must check the result. With an explicit port, other schemes pass.
Socket* Socket::createSocket(const QUrl& url)
{
    if (!url.isValid()) {
        logWarning("Socket::createSocket, url is not valid !");
        return nullptr;
    }
    if (url.scheme() == QLatin1String("https")) {
        logWarning("Socket::createSocket, https refused: no TLS here, use BasicSocket::connectToHost");
        return nullptr;
    }
    int port = url.port(-1);
    if (port == -1) {
        if (url.scheme() == QLatin1String("http")) {
            port = 80;
        } else {
            logWarning("BasicSocket::connectToHost, port '$'", -1);
            return nullptr;
        }
    }
    return createSocket(url.host(QUrl::FullyDecoded), port);
}

} // namespace orv
