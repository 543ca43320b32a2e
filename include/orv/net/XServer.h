#ifndef ORV_NET_XSERVER_H
#define ORV_NET_XSERVER_H

#include <orv/base_export.h>

#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

namespace orv {

class BasicSocket;

// TCP server whose connections are taken by polling. With sslConfig set, every connection is
// an XSocketSSL that has started its server handshake; otherwise an XSocket.
//
// Security: the server authenticates no peer. TLS here only encrypts and proves the server's
// identity; it never asks a client for a certificate. Every user must check its peers itself
// (a token, a password over TLS, an address rule) before trusting what they send.
class ORV_BASE_EXPORT XServer : public QTcpServer
{
public:
    XServer();
    ~XServer() override;

    // The next connection within ms, or null. The socket has no thread affinity: the taking
    // thread pulls it in (BasicSocket::takeIntoCurrentThread) and owns it.
    BasicSocket* pollForNextSocket(int ms);

    // Fills config from a PEM certificate and an unencrypted PEM private key (RSA or EC):
    // TLS 1.2 or later, no client certificates asked. False, config unchanged, when a file
    // cannot be read or holds no valid certificate or key; a key file readable by group or
    // others gives a warning.
    static bool setupSSLConfig(QSslConfiguration& config, const QString& certificateFile, const QString& keyFile);

    // Not owned; null for plain TCP. Must outlive the accepting.
    QSslConfiguration* sslConfig = nullptr;

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace orv

#endif
