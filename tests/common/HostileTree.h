#ifndef ORV_TESTS_HOSTILE_TREE_H
#define ORV_TESTS_HOSTILE_TREE_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace orvtest {

// Writes data to the file named by the raw bytes name in folder; false when that fails.
inline bool writeRawName(const QString& folder, const QByteArray& name, const QByteArray& data)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(dir);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, data.constData(), static_cast<size_t>(data.size())) == data.size();
    return ::close(fd) == 0 && ok;
}

// A chain of depth folders "d" below root, made relative to each other (the whole path is
// longer than the kernel takes), with the file name holding data at its bottom. The file's
// path as bytes, empty when the tree could not be made.
inline QByteArray makeDeepChain(const QString& root, int depth, const QByteArray& name, const QByteArray& data)
{
    int cur = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray path = QFile::encodeName(root);
    for (int i = 0; i < depth && cur >= 0; ++i) {
        const int next = ::mkdirat(cur, "d", 0755) == 0 ? ::openat(cur, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(cur);
        cur = next;
        path += "/d";
    }
    if (cur < 0)
        return QByteArray();
    const int fd = ::openat(cur, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(cur);
    if (fd < 0)
        return QByteArray();
    const bool ok = ::write(fd, data.constData(), static_cast<size_t>(data.size())) == data.size();
    ::close(fd);
    return ok ? path + '/' + name : QByteArray();
}

// Sets the times of root and every folder of the chain below it to seconds ago, relative to
// each other.
inline void ageDeepChain(const QString& root, long seconds)
{
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = ::time(nullptr) - seconds;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    int cur = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (cur >= 0) {
        ::futimens(cur, ts);
        const int next = ::openat(cur, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        cur = next;
    }
}

// Cuts the chain below root into pieces of at most step folders, each moved to root, so that
// the usual removal by path (QTemporaryDir's) can take the tree away.
inline void cutDeepChain(const QString& root, int step = 100)
{
    const int top = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return;
    int cur = ::openat(top, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 1, piece = 0; cur >= 0; ++depth) {
        if (depth % step == 0) {
            const QByteArray to = "piece" + QByteArray::number(piece++);
            if (::renameat(cur, "d", top, to.constData()) != 0)
                break;
            ::close(cur);
            cur = ::openat(top, to.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            continue;
        }
        const int next = ::openat(cur, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        cur = next;
    }
    if (cur >= 0)
        ::close(cur);
    ::close(top);
}

} // namespace orvtest

#endif
