/*
 * Finds out whether a path names a regular file that can be read, and words the reason when it
 * does not. check does the system calls and stores state, kind, link target and error text;
 * reason, line and refusal only turn those stored values into messages. The result describes the
 * moment of the check and does not follow later changes on disk.
 */
#include <orv/lumex/StoredFile.h>

#include <orv/lumex/XTranslate.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// readlink writes no terminating zero, so the text is built from the returned length. A failure
// gives an empty string.
QString linkText(const QByteArray& name)
{
    char buffer[4096];
    const ssize_t n = ::readlink(name.constData(), buffer, sizeof(buffer));
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

} // namespace

StoredFile StoredFile::check(const QString& path)
{
    StoredFile stored;
    stored.m_path = path;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the link itself, so a link can be told from its target.
    if (::lstat(name.constData(), &st) != 0) {
        // Saved at once, as later calls may change errno.
        const int err = errno;
        // A missing path is no failure: the state keeps its initial value and no reason is set.
        if (err != ENOENT) {
            // a folder of the path that cannot be searched, or a file where a folder should be
            stored.m_state = State::Unreadable;
            stored.m_systemReason = systemReason(err);
        }
        return stored;
    }
    if (S_ISLNK(st.st_mode)) {
        stored.m_linkTarget = linkText(name);
        // Follows the link and refills st, so the next test judges the target.
        if (::stat(name.constData(), &st) != 0) {
            const int err = errno;
            // ENOENT means that the target is missing, ELOOP that too many links were followed.
            // Other errors, such as EACCES, leave the kind at None, so reason gives the system's
            // text.
            stored.m_state = err == ENOENT || err == ELOOP ? State::NotAFile : State::Unreadable;
            stored.m_kind = err == ENOENT ? Kind::DanglingLink : err == ELOOP ? Kind::LinkLoop : Kind::None;
            stored.m_systemReason = systemReason(err);
            return stored;
        }
        if (!S_ISREG(st.st_mode)) {
            stored.m_state = State::NotAFile;
            stored.m_kind = Kind::LinkToNoFile;
            return stored;
        }
    } else if (!S_ISREG(st.st_mode)) {
        stored.m_state = State::NotAFile;
        stored.m_kind = S_ISDIR(st.st_mode)                          ? Kind::Folder
                        : S_ISFIFO(st.st_mode)                       ? Kind::Fifo
                        : S_ISSOCK(st.st_mode)                       ? Kind::Socket
                        : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? Kind::Device
                                                                     : Kind::Other;
        return stored;
    }
    // a regular file: whether it opens for reading (never blocking, should it have become a FIFO since)
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        stored.m_state = State::Unreadable;
        stored.m_systemReason = systemReason(errno);
        return stored;
    }
    ::close(fd);
    stored.m_state = State::Readable;
    return stored;
}

// The kind takes precedence: a dangling link has a system text too, but the message naming its
// target is used.
QString StoredFile::reason() const
{
    switch (m_kind) {
    case Kind::Folder:
        return xt(QStringLiteral("it is a folder, not a file"));
    case Kind::Fifo:
        return xt(QStringLiteral("it is a FIFO, not a file"));
    case Kind::Socket:
        return xt(QStringLiteral("it is a socket, not a file"));
    case Kind::Device:
        return xt(QStringLiteral("it is a device, not a file"));
    case Kind::Other:
        return xt(QStringLiteral("it is no regular file"));
    case Kind::DanglingLink:
        return xt(QStringLiteral("it is a link to '%1', which does not exist")).arg(m_linkTarget);
    case Kind::LinkLoop:
        return xt(QStringLiteral("it is a link that leads round in a loop"));
    case Kind::LinkToNoFile:
        return xt(QStringLiteral("it is a link to '%1', which is not a file")).arg(m_linkTarget);
    case Kind::None:
        break;
    }
    return m_systemReason;
}

QString StoredFile::line() const
{
    return m_path + QStringLiteral(" (") + reason() + QLatin1Char(')');
}

QString StoredFile::refusal() const
{
    // Both values go into one arg call, so a '%2' inside the path is not taken for a placeholder.
    return xt(QStringLiteral("'%1' could not be read (%2), so it is not written over in this run."))
        .arg(m_path, reason());
}

} // namespace orv
