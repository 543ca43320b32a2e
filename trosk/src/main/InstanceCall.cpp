/*
 * Passes one request between two processes over a local socket. The listening side keeps a server
 * and runs its handler when a request arrives; the calling side connects, writes and leaves
 * without reading a reply. Both derive the socket path from the key, so they meet only when key
 * and folder agree.
 */
#include "InstanceCall.h"

#include <orv/Log.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace troskar {

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");

} // namespace

InstanceCall::InstanceCall(QObject* parent) : QObject(parent) {}

InstanceCall::~InstanceCall() = default;

QString InstanceCall::socketPath(const QString& key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("troskar-%1.call").arg(key));
}

bool InstanceCall::listen(const QString& key, std::function<void()> onCall)
{
    handler = std::move(onCall);
    // A repeated listen drops the earlier server first; on the first call the pointer is null and
    // this does nothing.
    delete server;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(key);
    // only the holder of the instance key listens: a socket found here is left by a dead instance
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        orv::logWarning("InstanceCall, cannot listen on '$': $", path, server->errorString());
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            // Frees each socket once its caller hangs up, rather than keeping it as long as the
            // server.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // only the one request is known; anything else is read and dropped
                if (socket->readAll().startsWith(kRaise.trimmed()) && handler) {
                    orv::logInfo("InstanceCall, called by a later start");
                    handler();
                }
            });
        }
    });
    return true;
}

bool InstanceCall::call(const QString& key, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(key));
    // Each wait gets the full timeoutMs: with the default 1000, a call can block for about 3
    // seconds.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

} // namespace troskar
