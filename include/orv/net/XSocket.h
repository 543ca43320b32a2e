#ifndef ORV_NET_XSOCKET_H
#define ORV_NET_XSOCKET_H

#include <orv/base_export.h>
#include <orv/net/BasicSocket.h>

#include <QSslSocket>
#include <QTcpSocket>

namespace orv {

// A plain TCP socket with the blocking client API.
class ORV_BASE_EXPORT XSocket : public QTcpSocket, public BasicSocket
{
public:
    XSocket();
    ~XSocket() override;
    bool isSSL() const override { return false; }
};

// A TLS socket (TLS 1.2 or later) with the blocking client API.
class ORV_BASE_EXPORT XSocketSSL : public QSslSocket, public BasicSocket
{
public:
    XSocketSSL();
    ~XSocketSSL() override;
    bool isSSL() const override { return true; }
    void connectToHostEncrypted(const QString& host, quint16 port) override;
};

} // namespace orv

#endif
