/*
 * Reads, checks and writes an HTTP header, made of a first line and the key and value fields kept
 * in the XRecord base. fromSocket() and fromSocketClassic() collect the lines from a connection
 * and pass them to fromString(), which hands each field to addKeyVal() and lets FirstLine scan the
 * first line. Fields are stored through setString(), which refuses text that would break a line.
 * toStringCRLF() makes the same checks again before it gives out the text to send. Log output
 * masks the values of sensitive fields.
 */
#include <orv/net/HttpHeader.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/net/BasicSocket.h>
#include <orv/net/Socket.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace orv {

namespace {

// The setters send the names in this spelling. HTTP compares field names without regard to case,
// so the upper-case ones mean the same to a peer.
const QString kAccept = QStringLiteral("Accept");
const QString kAcceptEncoding = QStringLiteral("Accept-Encoding");
const QString kAcceptLanguage = QStringLiteral("Accept-Language");
const QString kCacheControl = QStringLiteral("CACHE-CONTROL");
const QString kConnection = QStringLiteral("Connection");
const QString kContentType = QStringLiteral("Content-Type");
const QString kCopyright = QStringLiteral("Copyright");
const QString kDescription = QStringLiteral("Description");
const QString kExpires = QStringLiteral("EXPIRES");
const QString kContentLanguage = QStringLiteral("Content-Language");
const QString kContentLength = QStringLiteral("Content-Length");
const QString kHost = QStringLiteral("Host");
const QString kUserAgent = QStringLiteral("User-Agent");
const QString kLastModified = QStringLiteral("LAST-MODIFIED");
const QString kUpgradeInsecure = QStringLiteral("Upgrade-Insecure-Requests");

// A colon in the key would move the split when the line is read back: key a:b with value c would
// be read as key a.
bool keySafe(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char(':')) && isHttpLineSafe(key);
}

// Host and port text of an authority: "h", "h:p", "[v6]", "[v6]:p", or a bare IPv6 address.
struct Authority
{
    // Without the brackets of an IPv6 address.
    QString host;
    QString port; // empty when none given
    // False when the text has a form that cannot be split. The host and port are then not to be
    // used.
    bool ok = true;
};

// Only splits the text: whether the port is a number is left to portNumber(). For [::1]:8080 the
// closing bracket is at index 4, so the host is ::1 and the rest, :8080, gives port 8080.
Authority splitAuthority(const QString& value)
{
    Authority a;
    if (value.startsWith(QLatin1Char('['))) {
        const int close = value.indexOf(QLatin1Char(']'));
        if (close < 0) {
            a.ok = false;
            return a;
        }
        a.host = value.mid(1, close - 1);
        const QString rest = value.mid(close + 1);
        if (rest.isEmpty())
            return a;
        if (!rest.startsWith(QLatin1Char(':'))) {
            a.ok = false;
            return a;
        }
        a.port = rest.mid(1);
        // A colon promises a port, so [::1]: is refused and not read as having none.
        if (a.port.isEmpty())
            a.ok = false;
        return a;
    }
    const int first = value.indexOf(QLatin1Char(':'));
    if (first < 0) {
        a.host = value;
        return a;
    }
    // Two or more colons without brackets cannot be host and port, so the whole text has to be an
    // IPv6 address.
    if (value.indexOf(QLatin1Char(':'), first + 1) >= 0) {
        a.host = value; // a bare IPv6 address has no port; "a:80:90" is none
        a.ok = QHostAddress(value).protocol() == QAbstractSocket::IPv6Protocol;
        return a;
    }
    a.host = value.left(first);
    a.port = value.mid(first + 1);
    if (a.port.isEmpty())
        a.ok = false;
    return a;
}

// 1..65535, or 0 when the text is no such number.
unsigned int portNumber(const QString& text)
{
    // Five digits are enough for 65535, and the limit keeps v at 99999 or less, so it cannot
    // overflow.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    unsigned int v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        v = v * 10 + static_cast<unsigned int>(c.unicode() - '0');
    }
    // Refuses 0 and numbers such as 65536, which have five digits but are no port.
    return v >= 1 && v <= 65535 ? v : 0;
}

QString maskedValue(const QString& key, const QString& value)
{
    return HttpHeader::isSensitiveKey(key) ? QStringLiteral("***") : value;
}

// BARE_LF is a line without CR before its LF, BAD one with a stray CR or NUL inside. fromString()
// accepts neither.
enum class LineEnd { CRLF, BARE_LF, BAD };

// The line [start, lf) must end in CR with no other CR or NUL in it.
LineEnd checkLine(const QByteArray& bytes, int start, int lf)
{
    // The first test must come first: for an empty line at the start of the text, lf - 1 would be
    // -1.
    if (lf == start || bytes.at(lf - 1) != '\r')
        return LineEnd::BARE_LF;
    // Stops short of the last CR, which belongs to the line end.
    for (int i = start; i < lf - 1; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\0')
            return LineEnd::BAD;
    }
    return LineEnd::CRLF;
}

} // namespace

HttpHeader::HttpHeader(bool request) : flagRequest(request) {}

// Only stores the line and does not scan it, so no status code is taken from it here. A refused
// text leaves the first line empty.
HttpHeader::HttpHeader(const QString& firstLineText) : flagRequest(false)
{
    if (isHttpLineSafe(firstLineText))
        firstLine.strLine = firstLineText;
    else
        logWarning("HttpHeader::HttpHeader - CR, LF or NUL in the first line, refused");
}

// Builds the line and scans it at once, which fills answerCode: code 404, reason Not Found and
// minorVersion 1 give HTTP/1.1 404 Not Found.
HttpHeader::HttpHeader(int code, const QString& reason, int minorVersion) : flagRequest(false)
{
    QString why = reason;
    if (!isHttpLineSafe(why)) {
        logWarning("HttpHeader::HttpHeader - CR, LF or NUL in the reason, standard phrase used");
        why = httpReasonPhrase(static_cast<unsigned int>(code));
    }
    firstLine.strLine = xprintF("HTTP/1.$ $ $", minorVersion, code, why);
    firstLine.scanResponseLine();
}

HttpHeader::~HttpHeader() = default;

// Names the fields whose values the log must not show. Spaces around the key and its case make no
// difference, so Cookie and COOKIE both count. A new field that carries a secret has to be added
// to this list.
bool HttpHeader::isSensitiveKey(const QString& key)
{
    static const char* const names[] = {"authorization", "proxy-authorization", "cookie",       "set-cookie",
                                        "x-api-key",     "x-auth-token",        "x-csrf-token", "x-xsrf-token"};
    const QString k = key.trimmed().toLower();
    for (const char* n : names) {
        if (k == QLatin1String(n))
            return true;
    }
    return false;
}

// A refused field changes nothing in the record and is not reported to the caller. The log gets
// only the key's length.
void HttpHeader::setString(const QString& key, const QString& value)
{
    if (!keySafe(key) || !isHttpLineSafe(value)) {
        logWarning("HttpHeader::setString, field refused (empty key, ':' in the key, or CR, LF or NUL), key.length:$",
                   key.length());
        return;
    }
    XRecord::setString(key, value);
}

// False means that the whole header must be refused, which happens only for contradicting
// Content-Length fields. A line without a key or a colon is logged and skipped, and still gives
// true.
bool HttpHeader::addKeyVal(const QString& line)
{
    const QByteArray bytes = line.toLatin1();
    const int colon = bytes.indexOf(':');
    if (colon == 0 || bytes.isEmpty()) {
        logWarning("HttpHeader::addKeyVal, s.length:$, key.length == 0", line.length());
        return true;
    }
    if (colon < 0) {
        // the line itself may carry a secret: only its length is logged
        logWarning("HttpHeader::addKeyVal, *p == 0, keyVal length $", line.length());
        return true;
    }
    // The text holds one byte in each character, so turning those bytes into UTF-8 text here
    // restores letters outside ASCII. toStringCRLF() does the reverse.
    const QString key = QString::fromUtf8(bytes.constData(), colon);
    int start = colon + 1;
    // Drops one space after the colon, the one toStringCRLF() writes. Further spaces stay part of
    // the value.
    if (start < bytes.size() && bytes.at(start) == ' ')
        ++start;
    const QString value = QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
    if (key.compare(kContentLength, Qt::CaseInsensitive) == 0) {
        // two lengths that differ leave the body's end open to either reading
        for (const auto& kv : getAttributes()) {
            // The same length given twice is accepted, even with spaces around it. 5 followed by 6
            // is refused.
            if (kv.first.compare(kContentLength, Qt::CaseInsensitive) == 0 && kv.second.trimmed() != value.trimmed()) {
                logWarning("HttpHeader::addKeyVal, two different Content-Length fields, header refused");
                return false;
            }
        }
    }
    setString(key, value);
    return true;
}

// Expects the complete header, with CR LF after each line. Anything after the last LF is ignored.
// A false result can leave a first line and some fields already stored, so the object should not
// be used as a header then.
bool HttpHeader::fromString(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const int firstLf = bytes.indexOf('\n');
    if (firstLf >= 0) {
        if (checkLine(bytes, 0, firstLf) != LineEnd::CRLF) {
            logDebug("Header::from_String_old - strange1");
            return false;
        }
        // firstLf - 1 leaves out the CR, which checkLine() has just confirmed.
        firstLine.strLine = QString::fromLatin1(bytes.constData(), firstLf - 1);
        int start = firstLf + 1;
        for (;;) {
            const int lf = bytes.indexOf('\n', start);
            if (lf < 0)
                break;
            if (checkLine(bytes, start, lf) != LineEnd::CRLF) {
                logDebug("Header::from_String_old - strange2");
                logDebug("<<<$>>>", firstLine.toLogString());
                logDebug("");
                return false;
            }
            // A blank line has its CR at start, so lf - 1 equals start and no field is added. An
            // addKeyVal() refusal ends the parsing.
            if (lf - 1 > start && !addKeyVal(QString::fromLatin1(bytes.constData() + start, lf - 1 - start)))
                return false;
            start = lf + 1;
        }
    }

    // Taken as a request until a status line has been scanned. A line that starts with HTTP but
    // has no valid code is not tried as a request.
    flagRequest = true;
    const QString& fl = firstLine.strLine;
    if (fl.startsWith(QLatin1String("HTTP")) || fl.startsWith(QLatin1String("http"))
        || fl.startsWith(QLatin1String("Http"))) {
        if (firstLine.scanResponseLine()) {
            flagRequest = false;
            return true;
        }
    } else if (firstLine.scanRequestLine()) {
        return true;
    }
    logDebug("HttpHeader::from_String_old - first line is not HTTP");
    return false;
}

// Adds fields only and leaves the first line alone. It is more lenient than fromString() about
// line ends, but an empty text is an error. A last line without LF is not read.
bool HttpHeader::fromStringWithoutFirstLine(const QString& text)
{
    if (text.isEmpty()) {
        logError("HttpHeader::fromStringWithoutFirstLine, s == '' ");
        return false;
    }
    const QByteArray bytes = text.toLatin1();
    int start = 0;
    for (;;) {
        const int lf = bytes.indexOf('\n', start);
        if (lf < 0)
            break;
        // a bare LF is taken as a line end here; a CR is only allowed right before it
        int end = lf;
        if (end > start && bytes.at(end - 1) == '\r')
            --end;
        for (int i = start; i < end; ++i) {
            if (bytes.at(i) == '\r' || bytes.at(i) == '\0') {
                logWarning("HttpHeader::fromStringWithoutFirstLine, CR or NUL inside a line");
                return false;
            }
        }
        if (end > start && !addKeyVal(QString::fromLatin1(bytes.constData() + start, end - start)))
            return false;
        start = lf + 1;
    }
    return true;
}

// Blocks until the blank line that ends the header, a limit or the deadline. Body bytes that have
// already arrived stay in the socket's buffer for the caller.
bool HttpHeader::fromSocket(BasicSocket* socket, bool readOneMoreLine)
{
    if (socket == nullptr)
        ORV_FATAL_NULL(QStringLiteral("socket == NULL"));
    QTcpSocket* sock = socket->getSocket();
    if (sock == nullptr)
        ORV_FATAL_NULL(QStringLiteral("sock == NULL"));

    // One deadline for the whole header: a peer that sends a few bytes at a time does not gain new
    // time with each line.
    QDeadlineTimer deadline(READ_DEADLINE_MS);
    int total = 0;
    // one line with its end, waiting for it against the header's deadline
    auto nextLine = [&](QByteArray& line, const char* timeoutText) -> bool {
        while (!sock->canReadLine()) {
            // Tested before each wait, so a line that never ends is given up while it is still
            // small. The 2 leaves room for CR LF.
            if (sock->bytesAvailable() > READ_LINE_CAP_QT + 2 || total + sock->bytesAvailable() > READ_BYTE_CAP) {
                logWarning("HttpHeader::fromSocket, line or header too long");
                return false;
            }
            // Only the time still left is waited for, not the full limit again.
            const qint64 left = deadline.remainingTime();
            if (left == 0 || !sock->waitForReadyRead(static_cast<int>(left))) {
                logWarning(timeoutText);
                return false;
            }
        }
        // Asks for one byte more than is allowed, so that a longer line shows. With a cap of 10, a
        // line of 12 bytes with its CR LF passes and 13 bytes are refused below.
        line = sock->readLine(READ_LINE_CAP_QT + 3);
        total += line.size();
        if (!line.endsWith('\n') || line.size() > READ_LINE_CAP_QT + 2 || total > READ_BYTE_CAP) {
            logWarning("HttpHeader::fromSocket, line or header too long");
            return false;
        }
        // A bare LF is accepted from the socket as a line end too.
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        if (line.contains('\0') || line.contains('\r')) {
            logWarning("HttpHeader::fromSocket, CR or NUL inside a line");
            return false;
        }
        return true;
    };

    QByteArray collected;
    QByteArray line;
    if (!nextLine(line, "HttpHeader::fromSocket, read 1.... ?"))
        return false;
    int lines = 0;
    while (!line.isEmpty()) {
        // The first line counts as well. Exactly READ_MAX_LINES lines before the blank one still
        // pass.
        if (++lines > READ_MAX_LINES) {
            logWarning("HttpHeader::fromSocket, read 3.... ?");
            return false;
        }
        collected += line;
        // Each line gets a fresh CR LF, because fromString() refuses lines that end in LF alone.
        collected += "\r\n";
        if (!nextLine(line, "HttpHeader::fromSocket, read 2.... ?"))
            return false;
    }
    collected += "\r\n";
    // The extra line is taken off the socket and dropped. Only its absence or a bad form matters.
    if (readOneMoreLine && !nextLine(line, "HttpHeader::fromSocket, read 3.... ?"))
        return false;
    return fromString(QString::fromLatin1(collected));
}

// The same job for the other socket class, with the same limits on lines, bytes and time. The
// reading itself is done by readHeaderLines(), and the outcomes other than OK differ here only in
// the log text.
bool HttpHeader::fromSocketClassic(Socket* socket)
{
    if (socket == nullptr)
        ORV_FATAL_NULL(QStringLiteral("socket == NULL"));
    QByteArray text;
    switch (socket->readHeaderLines(text, READ_MAX_LINES, 4096, READ_DEADLINE_MS, READ_BYTE_CAP)) {
    case Socket::HeaderRead::OK:
        return fromString(QString::fromLatin1(text));
    case Socket::HeaderRead::TIMEOUT:
        logWarning("HttpHeader::fromSocketClassic , timeout");
        return false;
    case Socket::HeaderRead::TOO_MANY_LINES:
        logWarning("HttpHeader::fromSocketClassic, read 3.... ?");
        return false;
    default:
        logWarning("HttpHeader::fromSocketClassic, header refused (line too long, header too big or peer gone)");
        return false;
    }
}

// Gives the host without port or brackets: h:80 gives h, and [::1]:80 gives ::1. A missing or
// malformed field gives an empty string.
QString HttpHeader::getHost()
{
    const QString value = getString(kHost, QString());
    const Authority a = splitAuthority(value);
    if (value.isEmpty() || !a.ok) {
        logDebug("HttpHeader::getHost, what ????, s '$'", value);
        return QString();
    }
    return a.host;
}

// No Host field or no port in it means 80, the default for http. A port that is no number in
// 1..65535 gives 0, which callers must treat as an error: h:70000 gives 0, h:8080 gives 8080.
unsigned int HttpHeader::getPort() const
{
    const QString value = getString(kHost, QString());
    if (value.isEmpty()) {
        logDebug("HttpHeader::getPort, what ????, s '$'", value);
        return 80;
    }
    const Authority a = splitAuthority(value);
    // a.ok matters here: h: has an empty port too, but it is malformed and must not pass as the
    // default.
    if (a.ok && a.port.isEmpty()) {
        logDebug("HttpHeader::getPort, standard, return 80");
        return 80;
    }
    const unsigned int port = a.ok ? portNumber(a.port) : 0;
    if (port == 0)
        logWarning("HttpHeader::getPort, no port 1..65535 in '$'", value);
    return port;
}

QString HttpHeader::getResource()
{
    return firstLine.getResource();
}

unsigned int HttpHeader::getCode() const
{
    return firstLine.answerCode;
}

bool HttpHeader::is404() const
{
    return firstLine.answerCode == 404;
}

bool HttpHeader::isKeepAlive() const
{
    const QString v = getString(kConnection, QString());
    // Looks for the lower-case word anywhere in the value, so a list such as keep-alive, Upgrade
    // matches too.
    return !v.isEmpty() && v.contains(QLatin1String("keep-alive"));
}

bool HttpHeader::isUpgradeInsecureRequest() const
{
    return upgradeInsecureRequest() > 0;
}

void HttpHeader::setGetResource(const QString& urlText)
{
    QUrl url(urlText, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + urlText, QUrl::TolerantMode);
    const QString host = url.host(QUrl::FullyEncoded);
    const QString scheme = url.scheme();
    logTest("host: '$'", host);
    logTest("path: '$'", url.path(QUrl::FullyEncoded));
    logTest("scheme: '$'", scheme);
    if (scheme != QLatin1String("http")) {
        logWarning("HttpHeader::setGetResource - '$' not supported yet!", scheme);
        return;
    }
    if (!url.isValid() || host.isEmpty()) {
        logWarning("HttpHeader::setGetResource - no valid http URL");
        return;
    }
    QString resource = url.path(QUrl::FullyEncoded);
    if (resource.isEmpty())
        resource = QStringLiteral("/");
    if (url.hasQuery())
        resource += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    // QUrl returns an IPv6 host without brackets. They are put back, or its colons could not be
    // told from the one before the port.
    QString hostField = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    if (url.port() != -1)
        hostField += QLatin1Char(':') + QString::number(url.port());
    const QString line = QStringLiteral("GET ") + resource + QStringLiteral(" HTTP/1.1");
    if (!isHttpLineSafe(line) || resource.contains(QLatin1Char(' '))) {
        logWarning("HttpHeader::setGetResource - resource refused");
        return;
    }
    // Field and line are set only after the checks have passed, so they never come from two
    // different URLs.
    setString(QStringLiteral("HOST"), hostField);
    firstLine.strLine = line;
}

// Gives the whole header or nothing: one unsafe field makes the result empty, which
// sendHttpHeader() takes as a refusal.
QString HttpHeader::toStringCRLF(unsigned int) const
{
    if (!isHttpLineSafe(firstLine.strLine)) {
        logError("HttpHeader::toStringCRLF, CR, LF or NUL in the first line, not written");
        return QString();
    }
    QString out;
    if (!firstLine.strLine.isEmpty())
        out += firstLine.strLine + QStringLiteral("\r\n");
    for (const auto& kv : getAttributes()) {
        // Tested again at the point of writing, so the rule holds whichever way a field got into
        // the record.
        if (!keySafe(kv.first) || !isHttpLineSafe(kv.second)) {
            logError("HttpHeader::toStringCRLF, unsafe field, not written");
            return QString();
        }
        // Each UTF-8 byte becomes one character, so the toLatin1() in sendString() yields exactly
        // those bytes. The letter é becomes two characters here and two bytes on the wire.
        out += QString::fromLatin1(kv.first.toUtf8()) + QStringLiteral(": ") + QString::fromLatin1(kv.second.toUtf8())
               + QStringLiteral("\r\n");
    }
    // The blank line tells the peer that the header is complete.
    out += QStringLiteral("\r\n");
    return out;
}

// Meant for the log: the query in the first line and the values of sensitive fields appear as
// stars.
void HttpHeader::showContents(unsigned int space, unsigned int level, EntryFormatter) const
{
    logAtLevel(level, space, "HttpHeader");
    if (!firstLine.strLine.isEmpty())
        logAtLevel(level, space + 4, "<<<$>>>", firstLine.toLogString());
    for (const auto& kv : getAttributes())
        logAtLevel(level, space + 8, "$: '$'", kv.first, maskedValue(kv.first, kv.second));
    logAtLevel(level, space, "~Header");
}

void HttpHeader::showContentsOnly(unsigned int space, unsigned int level) const
{
    logAtLevel(level, space, "Header [$]", countAttributes());
    for (const auto& kv : getAttributes())
        logAtLevel(level, space + 4, "$: '$'", kv.first, maskedValue(kv.first, kv.second));
    logAtLevel(level, space, "~Header");
}

QString HttpHeader::accept(const QString& def)
{
    return getString(kAccept, def);
}
// Like the other setters, it goes through setString(): a value with CR, LF or NUL is dropped with
// a warning, and the field stays as it was.
void HttpHeader::setAccept(const QString& v)
{
    setString(kAccept, v);
}
QString HttpHeader::acceptEncoding()
{
    return getString(kAcceptEncoding, QString());
}
void HttpHeader::setAcceptEncoding(const QString& v)
{
    setString(kAcceptEncoding, v);
}
QString HttpHeader::acceptLanguage(const QString& def)
{
    return getString(kAcceptLanguage, def);
}
void HttpHeader::setAcceptLanguage(const QString& v)
{
    setString(kAcceptLanguage, v);
}
QString HttpHeader::cacheControl()
{
    return getString(kCacheControl, QString());
}
void HttpHeader::setCacheControl(const QString& v)
{
    setString(kCacheControl, v);
}
QString HttpHeader::connection()
{
    return getString(kConnection, QString());
}
void HttpHeader::setConnection(const QString& v)
{
    setString(kConnection, v);
}
void HttpHeader::setConnectionKeepAlive()
{
    // The lower-case spelling is the one isKeepAlive() looks for.
    setString(kConnection, QStringLiteral("keep-alive"));
}
QString HttpHeader::contentType()
{
    return getString(kContentType, QString());
}

void HttpHeader::setContenType(const QString& v)
{
    setString(kContentType, v);
    // Tells browsers to keep to the given type and not to guess another from the content.
    setString(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
}

QString HttpHeader::copyright()
{
    return getString(kCopyright, QString());
}
void HttpHeader::setCopyright(const QString& v)
{
    setString(kCopyright, v);
}
QString HttpHeader::description()
{
    return getString(kDescription, QString());
}
void HttpHeader::setDecription(const QString& v)
{
    setString(kDescription, v);
}
QString HttpHeader::expires()
{
    return getString(kExpires, QString());
}
void HttpHeader::setExpires(const QString& v)
{
    setString(kExpires, v);
}
QString HttpHeader::getContenLanguage(const QString& def)
{
    return getString(kContentLanguage, def);
}
void HttpHeader::setContenLanguage(const QString& v)
{
    setString(kContentLanguage, v);
}
unsigned long long HttpHeader::getContentLength() const
{
    // A missing field gives 0, so it cannot be told from a body that is declared empty.
    return getULong(kContentLength, 0);
}
void HttpHeader::setContenLen(long long v)
{
    setString(kContentLength, QString::number(v));
}
QString HttpHeader::host()
{
    return getString(kHost, QString());
}
void HttpHeader::setHost(const QString& v)
{
    setString(kHost, v);
}
QString HttpHeader::getUserAgent()
{
    return getString(kUserAgent, QString());
}
void HttpHeader::setUserAgent(const QString& v)
{
    setString(kUserAgent, v);
}
QString HttpHeader::lastModified()
{
    return getString(kLastModified, QString());
}
void HttpHeader::setLastModified(const QString& v)
{
    setString(kLastModified, v);
}
int HttpHeader::upgradeInsecureRequest() const
{
    // A missing field counts as 0, which isUpgradeInsecureRequest() reports as false.
    return getInt(kUpgradeInsecure, 0);
}
void HttpHeader::setUpgradeInsecureRequest(int v)
{
    setString(kUpgradeInsecure, QString::number(v));
}

} // namespace orv
