#include "FileLock_p.h"

#include <orv/FileTools.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orv {

FileLock::FileLock(const QString& path) : m_path(path) {}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::open()
{
    if (m_fd >= 0)
        return true;
    // only a regular file is locked: a FIFO in its place would block the open, a folder cannot be opened
    m_fd = openRegularFd(m_path, O_RDWR | O_CREAT | O_NOFOLLOW, &m_why);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    return true;
}

bool FileLock::take(int operation)
{
    if (m_locked)
        return true;
    if (!open())
        return false;
    int rc;
    do {
        rc = ::flock(m_fd, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_error = errno;
        unlock();
        return false;
    }
    m_locked = true;
    m_error = 0;
    return true;
}

bool FileLock::tryLock()
{
    return take(LOCK_EX | LOCK_NB);
}

bool FileLock::lock()
{
    return take(LOCK_EX);
}

void FileLock::unlock()
{
    // closing drops the lock; the file is never removed, which would let a later locker
    // lock a new file while an old holder still holds the removed one
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_locked = false;
}

} // namespace orv
