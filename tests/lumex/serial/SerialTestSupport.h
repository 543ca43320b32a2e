/*
 * Gives the serial tests two linked pseudo-terminals and helpers that wait with a time limit.
 * PtyPair runs socat and names its ends only once both links exist; a test opens one end with
 * openPeer() and leaves the other to the machine. When time is up the helpers return what they
 * have, so callers must check the result.
 */
#ifndef ORV_TEST_SERIALTESTSUPPORT_H
#define ORV_TEST_SERIALTESTSUPPORT_H

#include "common/LogWaiter.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QTemporaryDir>
#include <QThread>


template <typename Pred>
bool waitUntil(Pred done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(2);
    // Asks once more, so success at the last moment counts. done() therefore runs again after it
    // was true and must bear that.
    return done();
}

// Two linked pseudo-terminals made by socat, "ttyA" and "ttyB" in a temporary folder.
class PtyPair
{
public:
    PtyPair()
    {
        const QString a = dir.filePath(QStringLiteral("ttyA"));
        const QString b = dir.filePath(QStringLiteral("ttyB"));
        socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
        started = socat.waitForStarted(10000)
                  && waitUntil([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 10000);
        // On failure the names stay empty, and users have to check started.
        if (started) {
            endA = a;
            endB = b;
        }
    }
    ~PtyPair()
    {
        socat.terminate();
        if (!socat.waitForFinished(5000)) {
            socat.kill();
            socat.waitForFinished(5000);
        }
    }

    bool started = false;
    QString endA;
    QString endB;

private:
    QTemporaryDir dir;
    QProcess socat;
};

// Reads from a peer port until it holds count bytes or time is up.
inline QByteArray readExactly(QSerialPort& port, int count, int timeoutMs = 20000)
{
    QByteArray got;
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        // Takes no more than is still missing; later bytes stay in the port.
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(50))
            got.append(port.read(count - got.size()));
    }
    return got;
}

inline bool openPeer(QSerialPort& port, const QString& name)
{
    port.setPortName(name);
    port.setBaudRate(19200);
    return port.open(QIODevice::ReadWrite);
}

inline bool writeAll(QSerialPort& port, const QByteArray& bytes, int timeoutMs = 20000)
{
    if (port.write(bytes) != bytes.size())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // No event loop runs here, so waiting is what moves the bytes on.
    while (port.bytesToWrite() > 0 && !deadline.hasExpired())
        port.waitForBytesWritten(50);
    return port.bytesToWrite() == 0;
}

#endif
