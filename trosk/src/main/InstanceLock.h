#ifndef TROSKAR_INSTANCELOCK_H
#define TROSKAR_INSTANCELOCK_H

#include <QLockFile>
#include <QString>

namespace troskar {

// One running instance per user and key: a lock file in the user's runtime folder. The lock of a
// process that died is taken over; the lock is released when the object goes.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& key);

    // "<runtime folder>/troskar-<key>.lock"
    static QString lockPath(const QString& key);

    // false when another live instance holds the lock; true when this one holds it now, or when no
    // lock file can be made at all (logged)
    bool tryLock();
    QString path() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace troskar

#endif
