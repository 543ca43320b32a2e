#include <orv/XRunGuard.h>

#include "platform/linux/FileLock_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace orv {

namespace {

// Locks live in the user's own runtime folder, else in the temporary one. They are files, not
// System V objects: those get their keys from ftok(), which keeps only a few bits of the key
// file's inode, so unrelated names meet on one object there.
QString lockPath(const QString& name)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime.isEmpty() ? QDir::tempPath() : runtime).filePath(name);
}

} // namespace

class XRunGuardPrivate
{
public:
    explicit XRunGuardPrivate(const QString& k)
        : key(XRunGuard::userKey(k)),
          memLockKey(XRunGuard::hashedName(key, QStringLiteral("_memLockKey"))),
          sharedmemKey(XRunGuard::hashedName(key, QStringLiteral("_sharedmemKey"))),
          sharedMem(lockPath(sharedmemKey)),
          memLock(lockPath(memLockKey))
    {}

    const QString key;
    const QString memLockKey;
    const QString sharedmemKey;
    // held while this instance holds the key
    FileLock sharedMem;
    // serialises the checks and claims of all processes on the key
    FileLock memLock;
    // why the key could not be claimed although no other instance holds it
    QString unguarded;
};

QString XRunGuard::userKey(const QString& key)
{
    return key + QStringLiteral("@uid") + QString::number(static_cast<qulonglong>(::getuid()));
}

QString XRunGuard::hashedName(const QString& text, const QString& suffix)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(text.toUtf8());
    hash.addData(suffix.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// An owner that ended without releasing leaves nothing to clear: the system drops its lock.
XRunGuard::XRunGuard(const QString& key) : d(new XRunGuardPrivate(key)) {}

XRunGuard::~XRunGuard()
{
    const std::lock_guard<FileLock> serialised(d->memLock);
    d->sharedMem.unlock();
}

QString XRunGuard::memLockKey() const
{
    return d->memLockKey;
}

QString XRunGuard::sharedmemKey() const
{
    return d->sharedmemKey;
}

bool XRunGuard::is_another_instance_running()
{
    if (d->sharedMem.isLocked())
        return false;
    const std::lock_guard<FileLock> serialised(d->memLock);
    FileLock probe(d->sharedMem.path());
    return !probe.tryLock() && probe.error() == EWOULDBLOCK;
}

bool XRunGuard::run_instance_of_program()
{
    if (d->sharedMem.isLocked())
        return true; // already held: a second claim must not give it away
    const std::lock_guard<FileLock> serialised(d->memLock);
    d->unguarded.clear();
    if (d->sharedMem.tryLock())
        return true;
    if (d->sharedMem.error() == EWOULDBLOCK)
        return false;
    // only a running instance refuses: a claim file that cannot be opened or locked (a folder or
    // a FIFO in its place, a full or read-only runtime folder) lets this one run unguarded
    const QString why =
        d->sharedMem.why().isEmpty() ? QString::fromLocal8Bit(std::strerror(d->sharedMem.error())) : d->sharedMem.why();
    d->unguarded = QStringLiteral("'%1': %2").arg(d->sharedMem.path(), why);
    return true;
}

QString XRunGuard::unguardedReason() const
{
    return d->unguarded;
}

} // namespace orv
