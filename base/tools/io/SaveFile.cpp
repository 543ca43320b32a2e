#include <orv/SaveFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// fsync of a file system that cannot sync (a pipe, some special files) is no failure
bool syncToDisk(int fd, QString& reason)
{
    if (fd < 0 || ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    reason = qt_error_string(errno);
    return false;
}

// A short write sets no error on the device ("Unknown error"): the failed call's errno tells why.
QString writeFailure(const QSaveFile& file, int savedErrno)
{
    return savedErrno != 0 ? qt_error_string(savedErrno) : file.errorString();
}

void drop(QSaveFile& file)
{
    file.cancelWriting();
    file.commit(); // removes the temporary file; the target is not touched
}

} // namespace

bool commitSaveFile(QSaveFile& file, QString* why)
{
    QString reason;
    if (!file.isOpen()) {
        reason = QStringLiteral("the file is not open");
    } else if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
    } else {
        errno = 0;
        if (!file.flush()) {
            reason = writeFailure(file, errno);
        } else if (syncToDisk(file.handle(), reason)) {
            if (file.commit())
                return true;
            reason = file.errorString();
        }
    }
    if (file.isOpen())
        drop(file);
    if (why)
        *why = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    return false;
}

bool saveFileBytes(const QString& path, const QByteArray& bytes, QString* why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString reason = writeFailure(file, errno);
        drop(file);
        if (why)
            *why = reason;
        return false;
    }
    return commitSaveFile(file, why);
}

bool makeFolderPath(const QString& path, QString* why)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(target).isDir())
        return true;
    // the nearest part of the path that exists, then each missing folder below it
    QStringList missing;
    QString existing = target;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    QString reason;
    QString failed = existing;
    if (!QFileInfo(existing).isDir()) {
        reason = qt_error_string(ENOTDIR);
    } else {
        for (const QString& dir : missing) {
            if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0 && errno != EEXIST) {
                reason = qt_error_string(errno);
                failed = dir;
                break;
            }
        }
        if (reason.isEmpty() && QFileInfo(target).isDir())
            return true;
        if (reason.isEmpty())
            reason = qt_error_string(ENOTDIR);
    }
    if (why)
        *why = QStringLiteral("'%1': %2").arg(failed, reason);
    return false;
}

} // namespace orv
