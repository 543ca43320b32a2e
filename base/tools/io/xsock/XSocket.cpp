/*
 * Joins a Qt socket with the BasicSocket interface, in a plain and a TLS variant, so XServer can
 * create either and treat both alike.
 */
#include <orv/net/XSocket.h>

#include <orv/Log.h>

namespace orv {

XSocket::XSocket() : QTcpSocket(nullptr), BasicSocket(this)
{
    logTest("XSocket::XSocket");
}

XSocket::~XSocket()
{
    logTest("XSocket::~XSocket");
}

XSocketSSL::XSocketSSL() : QSslSocket(nullptr), BasicSocket(this)
{
    logTest("XSocketSSL::XSocketSSL");
    // For server sockets the configuration set by XServer replaces this choice.
    setProtocol(QSsl::TlsV1_2OrLater);
}

XSocketSSL::~XSocketSSL()
{
    logTest("XSocketSSL::~XSocketSSL");
}

void XSocketSSL::connectToHostEncrypted(const QString& host, quint16 port)
{
    // Returns before the connection and handshake are complete.
    QSslSocket::connectToHostEncrypted(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

} // namespace orv
