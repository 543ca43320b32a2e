#ifndef ORV_NET_SOCKET_H
#define ORV_NET_SOCKET_H

#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/base_export.h>
#include <orv/net/AbstractReceiver.h>
#include <orv/net/SockString.h>

#include <QString>
#include <QUrl>

namespace orv {

class ServerSocket;

// Base of the blocking sockets: line, header and byte reads built on receive() and send().
// receive() gives the bytes received, or -1 on failure (a time-out or a closed peer included).
class ORV_BASE_EXPORT Socket : public AbstractReceiver
{
public:
    // How a header read ended.
    enum class HeaderRead { OK, FAILED, TIMEOUT, LINE_TOO_LONG, TOO_MANY_LINES, TOO_BIG };

    Socket();
    Socket(const Socket& other) = default;
    Socket& operator=(const Socket& other) = default;

    int receive(void* buffer, int length, int flags) override;
    int closeReceiver() override;
    virtual ~Socket();
    virtual bool receiveMemBlock(XMem& block, int timeoutMs) = 0;
    virtual bool sendMemBlock(XMem& block, int timeoutMs) = 0;
    virtual int receiveString(QString& text, bool& failed, quint64 unused1, bool unused2);
    virtual QString readHttpHeader();
    virtual SockString readSockString();
    virtual SockString readSockHttpHeader();
    virtual XByteArray read(unsigned int count, int timeoutMs) = 0;
    virtual XByteArray readAll(int timeoutMs) = 0;
    virtual bool writeAll(const XByteArray& data, int timeoutMs) = 0;
    virtual int send(const void* data, int length, int flags);
    virtual bool sendByte(unsigned int value);
    virtual int readByte(int timeoutMs);
    virtual void setTimeoutOption(unsigned int seconds, unsigned int milliseconds, bool forReceive);
    virtual bool isValid() const;
    virtual int close() = 0;
    virtual void setNonblocking();
    virtual QString toString() const;

    // Header lines up to the empty line into out (each with CR LF, then one more CR LF),
    // against one deadline and a byte cap; a line longer than lineCap bytes fails the header.
    HeaderRead readHeaderLines(QByteArray& out, int maxLines, int lineCap, int deadlineMs, int byteCap);

    QString getIP() const { return m_ip; }
    void setIP(const char* ip);
    int getPort() const { return m_port; }
    void setPort(int port) { m_port = port; }
    int sendString(const QString& text, int unused = 0);
    void setTimeoutMilliSeconds(unsigned int ms, bool forReceive);

    // A connected TCP socket within 2 s, or null. "https" is refused: there is no TLS at this
    // level (use BasicSocket::connectToHost).
    static Socket* createSocket(const QUrl& url);
    static Socket* createSocket(const QString& host, int port);
    // A listening socket, not yet bound; accept time-out 1000 ms.
    static ServerSocket* createServerSocket();

protected:
    // One byte (0..255) through receive(), or -1; a byte given back is taken first.
    int receiveOne();
    void giveBack(int byte) { m_pending = byte; }

private:
    enum class LineRead { LINE, FAILED, TIMEOUT, TOO_LONG, BAD_BYTE };
    LineRead readLineBytes(QByteArray& line, int lineCap, long long deadline);
    // The line that starts with the byte first, without CR and LF; after cap bytes
    // the next byte is given back and TOO_LONG returned (logged with shownLimit).
    LineRead collectLine(int first, QByteArray& line, int cap, int shownLimit);

    QString m_ip;
    int m_port = 0;
    int m_pending = -1;
};

// The abstract listening socket.
class ORV_BASE_EXPORT ServerSocket : public Socket
{
public:
    ServerSocket() = default;
    bool receiveMemBlock(XMem& block, int timeoutMs) override;
    bool sendMemBlock(XMem& block, int timeoutMs) override;
    XByteArray read(unsigned int count, int timeoutMs) override;
    XByteArray readAll(int timeoutMs) override;
    bool writeAll(const XByteArray& data, int timeoutMs) override;

    // One connection, or null; timedOut (when given) tells a time-out.
    virtual Socket* accept(bool* timedOut) = 0;
    // Binds the given host (empty: 127.0.0.1) and port (0: an ephemeral port, then stored as the port).
    virtual bool bind(quint16 port, const QString& host) = 0;
    virtual void listen(int connections) = 0;
};

} // namespace orv

#endif
