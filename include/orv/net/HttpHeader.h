#ifndef ORV_NET_HTTPHEADER_H
#define ORV_NET_HTTPHEADER_H

#include <orv/XRecord.h>
#include <orv/base_export.h>
#include <orv/net/FirstLine.h>

#include <QString>

namespace orv {

class BasicSocket;
class Socket;

// The header of one HTTP/1.x request or response: its first line and its fields.
// Keys are exact, case-sensitive texts; fields are written in ascending key order.
// Neither the first line nor any key or value may carry CR, LF or NUL: such fields are refused,
// and a header holding one is not written (toStringCRLF gives an empty text).
struct ORV_BASE_EXPORT HttpHeader : public XRecord
{
    // One deadline and one byte cap for reading a header from a peer.
    static constexpr int READ_DEADLINE_MS = 10000;
    static constexpr int READ_BYTE_CAP = 16 * 1024;
    static constexpr int READ_LINE_CAP_QT = 1024;
    static constexpr int READ_MAX_LINES = 29;

    FirstLine firstLine;
    bool flagRequest = true;

    explicit HttpHeader(bool request = true);
    explicit HttpHeader(const QString& firstLineText);
    HttpHeader(int code, const QString& reason, int minorVersion);
    HttpHeader(const HttpHeader& other) = default;
    HttpHeader(HttpHeader&& other) = default;
    HttpHeader& operator=(const HttpHeader& other) = default;
    HttpHeader& operator=(HttpHeader&& other) = default;
    ~HttpHeader() override;

    void showContents(unsigned int space, unsigned int level, EntryFormatter formatter) const override;
    void showContentsOnly(unsigned int space, unsigned int level) const;

    // Refuses (WARN, nothing stored) keys with ':' and keys or values with CR, LF or NUL.
    void setString(const QString& key, const QString& value) override;
    using XRecord::getString;

    // One "key: value" line of wire text (one char per byte, the field UTF-8 encoded).
    // False when it repeats "Content-Length" with another value: the header is refused then.
    bool addKeyVal(const QString& line);
    using XRecord::fromString;
    bool fromString(const QString& text);
    bool fromStringWithoutFirstLine(const QString& text);
    // Reads a header from a Qt socket within READ_DEADLINE_MS and READ_BYTE_CAP;
    // an over-long line or more than READ_MAX_LINES lines fail it.
    bool fromSocket(BasicSocket* socket, bool readOneMoreLine);
    // The same over a blocking socket.
    bool fromSocketClassic(Socket* socket);

    // Host and port of the "Host" field ("server:8080", "[::1]:8080", "::1"); more than one colon
    // outside brackets is only taken as a bare IPv6 address.
    QString getHost();
    // 80 when the field has no port; 0 when the port is not a number in 1..65535.
    unsigned int getPort() const;
    QString getResource();
    unsigned int getCode() const;
    bool is404() const;
    bool isKeepAlive() const;
    bool isUpgradeInsecureRequest() const;
    bool isRequest() const { return flagRequest; }
    void setRequest(bool request) { flagRequest = request; }

    // A GET request for an http URL: path and query sent encoded ("/" when empty), "HOST" with the port.
    void setGetResource(const QString& url);
    // The wire text, one char per byte (sent as Latin-1): keys and values UTF-8 encoded, as they are read.
    QString toStringCRLF(unsigned int unused = 0) const;

    QString accept(const QString& def);
    void setAccept(const QString& v);
    QString acceptEncoding();
    void setAcceptEncoding(const QString& v);
    QString acceptLanguage(const QString& def);
    void setAcceptLanguage(const QString& v);
    QString cacheControl();
    void setCacheControl(const QString& v);
    QString connection();
    void setConnection(const QString& v);
    void setConnectionKeepAlive();
    QString contentType();
    // Also sets "X-Content-Type-Options: nosniff".
    void setContenType(const QString& v);
    void setMime(const QString& v) { setContenType(v); }
    QString copyright();
    void setCopyright(const QString& v);
    QString description();
    void setDecription(const QString& v);
    QString expires();
    void setExpires(const QString& v);
    QString getContenLanguage(const QString& def);
    void setContenLanguage(const QString& v);
    unsigned long long getContentLength() const;
    void setContenLen(long long v);
    QString host();
    void setHost(const QString& v);
    QString getUserAgent();
    QString userAgent() { return getUserAgent(); }
    void setUserAgent(const QString& v);
    QString lastModified();
    void setLastModified(const QString& v);
    int upgradeInsecureRequest() const;
    void setUpgradeInsecureRequest(int v);

    // Fields whose values never reach a log (Authorization, Cookie, ...); compared case-insensitively.
    static bool isSensitiveKey(const QString& key);
};

} // namespace orv

#endif
