/*
 * Accepts TCP connections as plain or TLS sockets, depending on whether sslConfig is set, and
 * hands them out one by one. Qt calls incomingConnection for each new descriptor; it prepares the
 * socket, detaches it from the server's thread and queues it. pollForNextSocket takes it from that
 * queue as a BasicSocket. setupSSLConfig fills a configuration from PEM files.
 */
#include <orv/net/XServer.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/net/XSocket.h>

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>

namespace orv {

XServer::XServer() : QTcpServer(nullptr)
{
    logDebug("XServer::XServer");
}

XServer::~XServer()
{
    logDebug("XServer::~XServer");
}

void XServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket* sock = nullptr;
    XSocketSSL* tls = nullptr;
    if (sslConfig) {
        tls = new XSocketSSL();
        tls->setSslConfiguration(*sslConfig);
        sock = tls;
    } else {
        sock = new XSocket();
    }
    if (!sock->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        logError("XServer::incomingConnection, setSocketDescriptor failed: $", sock->errorString());
        delete sock;
        return;
    }
    auto* basSock = dynamic_cast<BasicSocket*>(sock);
    if (basSock == nullptr)
        ORV_FATAL_NULL(QStringLiteral("basSock == NULL"));
    // Both addresses are fetched while the socket still belongs to this thread; the log line after
    // the move uses the copies.
    const QString local = basSock->ipLocal();
    const QString peer = basSock->ipPeer();
    // the handshake starts in this thread; only then the socket is let go of it
    if (tls)
        tls->startServerEncryption();
    // Works only because the socket has no parent. Without a thread it gets no Qt events until the
    // thread that will use it adopts it with moveToThread.
    sock->moveToThread(nullptr);
    logDebug("XServer::incomingConnection, local '$', peer '$', ssl:$", local, peer, sslConfig ? "true" : "false");
    addPendingConnection(sock);
}

// Waits up to ms, without limit for -1, and needs no running event loop. The socket has no parent,
// so the caller must delete it.
BasicSocket* XServer::pollForNextSocket(int ms)
{
    if (!hasPendingConnections() && !waitForNewConnection(ms))
        return nullptr;
    QTcpSocket* sock = nextPendingConnection();
    // The queue can still be empty after a successful wait, when incomingConnection dropped the
    // connection.
    return sock ? dynamic_cast<BasicSocket*>(sock) : nullptr;
}

bool XServer::setupSSLConfig(QSslConfiguration& config, const QString& certificateFile, const QString& keyFile)
{
    QFile certFile(certificateFile);
    if (!certFile.open(QIODevice::ReadOnly)) {
        logError("XServer::setupSSLConfig cannot open sslCertFile $", certificateFile);
        return false;
    }
    const QSslCertificate cert(&certFile, QSsl::Pem);
    certFile.close();

    QFile keyFileHandle(keyFile);
    if (!keyFileHandle.open(QIODevice::ReadOnly)) {
        logError("XServer::setupSSLConfig cannot open sslKeyFile $", keyFile);
        return false;
    }
    const QByteArray keyPem = keyFileHandle.readAll();
    keyFileHandle.close();
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    // QSslKey must be told the algorithm, so the same PEM bytes are tried as RSA first and then as
    // EC. No passphrase is given, so an encrypted key ends up null.
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);

    if (cert.isNull()) {
        logError("XServer::setupSSLConfig, no valid certificate in $", certificateFile);
        return false;
    }
    if (key.isNull()) {
        logError("XServer::setupSSLConfig, no valid unencrypted private key in $", keyFile);
        return false;
    }
    const QFileDevice::Permissions perms = QFileInfo(keyFile).permissions();
    if (perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        logWarning("XServer::setupSSLConfig, key file $ is readable by group or others", keyFile);

    // config is touched only after all checks passed, so a false return leaves it unchanged.
    config.setLocalCertificate(cert);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return true;
}

} // namespace orv
