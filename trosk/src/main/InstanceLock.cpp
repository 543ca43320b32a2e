#include "InstanceLock.h"

#include <orv/Log.h>

#include <QDir>
#include <QStandardPaths>

namespace troskar {

QString InstanceLock::lockPath(const QString& key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("troskar-%1.lock").arg(key));
}

InstanceLock::InstanceLock(const QString& key) : m_path(lockPath(key)), m_lock(m_path)
{
    // stale only when the owner is gone, never by age: a long run keeps its lock
    m_lock.setStaleLockTime(0);
}

bool InstanceLock::tryLock()
{
    if (m_lock.isLocked())
        return true;
    if (m_lock.tryLock(0))
        return true;
    if (m_lock.error() == QLockFile::LockFailedError)
        return false; // a live process holds it
    // no lock can be made here: run unguarded rather than refuse every start
    orv::logWarning("InstanceLock, cannot create '$' (error $), running without the single-instance guard", m_path,
                    static_cast<int>(m_lock.error()));
    return true;
}

} // namespace troskar
