#include <orv/XRunGuard.h>

#include <QCryptographicHash>
#include <QSharedMemory>
#include <QSystemSemaphore>

#include <unistd.h>

namespace orv {

class XRunGuardPrivate
{
public:
    explicit XRunGuardPrivate(const QString& k)
        : key(XRunGuard::userKey(k)),
          memLockKey(XRunGuard::hashedName(key, QStringLiteral("_memLockKey"))),
          sharedmemKey(XRunGuard::hashedName(key, QStringLiteral("_sharedmemKey"))),
          sharedMem(sharedmemKey),
          memLock(memLockKey, 1, QSystemSemaphore::Open)
    {}

    // Detaches this instance's segment; the system removes it with its last user.
    void release()
    {
        memLock.acquire();
        if (sharedMem.isAttached())
            sharedMem.detach();
        memLock.release();
    }

    const QString key;
    const QString memLockKey;
    const QString sharedmemKey;
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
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

XRunGuard::XRunGuard(const QString& key) : d(new XRunGuardPrivate(key))
{
    // Attaching and dropping a segment that an ended owner left behind removes it:
    // the last detach of a segment nobody uses deletes it.
    d->memLock.acquire();
    {
        QSharedMemory leftover(d->sharedmemKey);
        leftover.attach(QSharedMemory::ReadWrite);
    }
    d->memLock.release();
}

XRunGuard::~XRunGuard()
{
    d->release();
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
    if (d->sharedMem.isAttached())
        return false;
    d->memLock.acquire();
    const bool attached = d->sharedMem.attach(QSharedMemory::ReadWrite);
    if (attached)
        d->sharedMem.detach();
    d->memLock.release();
    return attached;
}

bool XRunGuard::run_instance_of_program()
{
    if (d->sharedMem.isAttached())
        return true; // already held: a second claim must not give it away
    if (is_another_instance_running())
        return false;
    d->memLock.acquire();
    const bool created = d->sharedMem.create(8, QSharedMemory::ReadWrite);
    d->memLock.release();
    if (!created) {
        d->release();
        return false;
    }
    return true;
}

} // namespace orv
