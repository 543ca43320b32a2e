// Paths longer than PATH_MAX: the kernel refuses them whole (ENAMETOOLONG), so the folders are
// opened a stretch at a time, each relative to the descriptor of the one before.
#include <orv/FileNames.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens path[0, end) as a folder (end > 0), stretch by stretch when it is too long at once.
int openFolderChain(const char* path, int end)
{
    int fd = AT_FDCWD;
    int pos = 0;
    QByteArray stretch;
    while (pos < end) {
        int cut = end;
        if (end - pos >= PATH_MAX) {
            // the last separator that keeps the stretch under the limit
            cut = pos + PATH_MAX - 1;
            while (cut > pos && path[cut] != '/')
                --cut;
            if (cut == pos) { // one name longer than the limit
                if (fd != AT_FDCWD)
                    ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        stretch = QByteArray(path + pos, cut - pos); // one from the root keeps its "/"
        const int next = ::openat(fd, stretch.constData(), kFolderFlags);
        const int saved = errno;
        if (fd != AT_FDCWD)
            ::close(fd);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        fd = next;
        pos = cut;
        while (pos < end && path[pos] == '/')
            ++pos;
    }
    return fd;
}

} // namespace

int openParentFolder(const QByteArray& path, int* nameOffset)
{
    const int slash = path.lastIndexOf('/');
    if (nameOffset)
        *nameOffset = slash + 1;
    if (slash < 0)
        return ::open(".", kFolderFlags);
    if (slash == 0)
        return ::open("/", kFolderFlags);
    return openFolderChain(path.constData(), slash);
}

bool statLongPath(const QByteArray& path, struct ::stat* st)
{
    if (path.size() < PATH_MAX && ::stat(path.constData(), st) == 0)
        return true;
    if (path.size() < PATH_MAX && errno != ENAMETOOLONG)
        return false;
    int offset = 0;
    const int parent = openParentFolder(path, &offset);
    if (parent < 0)
        return false;
    const bool ok = ::fstatat(parent, path.constData() + offset, st, 0) == 0;
    const int saved = errno;
    ::close(parent);
    errno = saved;
    return ok;
}

int openLongPath(const QByteArray& path, int flags)
{
    if (path.size() < PATH_MAX) {
        const int fd = ::open(path.constData(), flags);
        if (fd >= 0 || errno != ENAMETOOLONG)
            return fd;
    }
    int offset = 0;
    const int parent = openParentFolder(path, &offset);
    if (parent < 0)
        return -1;
    const int fd = ::openat(parent, path.constData() + offset, flags);
    const int saved = errno;
    ::close(parent);
    errno = saved;
    return fd;
}

} // namespace orv
