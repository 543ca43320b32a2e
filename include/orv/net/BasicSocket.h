#ifndef ORV_NET_BASICSOCKET_H
#define ORV_NET_BASICSOCKET_H

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>
#include <QUrl>

class QTcpSocket;

namespace orv {

struct HttpHeader;

// Blocking client API over a Qt TCP or TLS socket. Every call blocks the calling thread;
// the socket is used from the thread it belongs to.
class ORV_BASE_EXPORT BasicSocket
{
public:
    explicit BasicSocket(QTcpSocket* socket);
    BasicSocket(const BasicSocket& other);
    BasicSocket& operator=(const BasicSocket& other);
    virtual ~BasicSocket();

    virtual bool isSSL() const = 0;
    virtual void connectToHostEncrypted(const QString& host, quint16 port);

    // TLS connections verify the server's certificate against the host name.
    static BasicSocket* connectToHost(const QString& host, quint16 port, bool ssl, quint64 timeoutMs);
    // "http" (80) or "https" (443, TLS) or an explicit port.
    static BasicSocket* connectToHost(const QUrl& url, quint64 timeoutMs);

    void connectToTheHost(const QHostAddress& address, quint16 port);
    bool waitForConnected(int ms);
    bool canRead(int ms);
    bool flushRead(int ms);
    bool canWrite(int ms);
    bool flushWrite(int ms);
    void close(int ms);
    bool isOpen() const;
    static bool valid(BasicSocket* s);
    QAbstractSocket::SocketState state();
    QString errorString();
    QHostAddress localAddress();
    QHostAddress peerAddress();
    QString ipLocal();
    QString ipPeer();
    QTcpSocket* getSocket() { return m_socket; }
    // Pulls a socket without thread affinity (as the server hands them out) into the calling thread.
    void takeIntoCurrentThread();

    // One buffered line (does not wait; call canRead first), line end removed, up to a NUL.
    QString receiveString(int maxLength);
    bool sendString(const QString& text);
    bool sendStringCRLF(const QString& text);
    bool sendHttpHeader(const HttpHeader* header);

    XAtomic<bool> atomicFlagFlush{false};
    static XAtomic<bool> atomicFlagDebug;

private:
    bool writeBytes(const QByteArray& bytes, const char* failText);
    QTcpSocket* m_socket;
};

// The address as text: an IPv4-mapped IPv6 address gives its IPv4 part, any other stays whole.
ORV_BASE_EXPORT QString getIPFromHost(const QHostAddress& address);

} // namespace orv

#endif
