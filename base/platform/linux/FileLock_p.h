#ifndef ORV_FILELOCK_P_H
#define ORV_FILELOCK_P_H

#include <QString>

namespace orv {

// An exclusive lock on a file (flock). The system drops it when the holder closes the file or
// ends, also by a crash; the file itself stays, so every locker always meets the same file.
class FileLock
{
public:
    explicit FileLock(const QString& path);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // false at once when another holder has it (error() is EWOULDBLOCK) or the file cannot be opened
    bool tryLock();
    // waits for the lock; false when the file cannot be opened
    bool lock();
    void unlock();

    bool isLocked() const { return m_locked; }
    // errno of the last failure, 0 after a success
    int error() const { return m_error; }
    // what stood in the way of opening the file, when that failed
    const QString& why() const { return m_why; }
    const QString& path() const { return m_path; }

private:
    bool open();
    bool take(int operation);

    QString m_path;
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
    QString m_why;
};

} // namespace orv

#endif
