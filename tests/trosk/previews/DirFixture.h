#ifndef TROSKAR_TEST_DIRFIXTURE_H
#define TROSKAR_TEST_DIRFIXTURE_H

// A small folder tree in a temporary folder: sub-folders, files of known sizes and times,
// hidden entries and two links that lead back into the tree (a link loop).
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

class DirFixture
{
public:
    DirFixture()
    {
        const QString r = dir.path();
        QDir(r).mkpath(QStringLiteral("a_dir/sub"));
        QDir(r).mkpath(QStringLiteral("B_dir"));
        QDir(r).mkpath(QStringLiteral(".hidden_dir"));
        write(QStringLiteral("alpha.txt"), 100, 1);
        write(QStringLiteral("mid.bin"), 200, 2);
        write(QStringLiteral("Zeta.txt"), 300, 3);
        write(QStringLiteral(".hidden_file"), 5, 4);
        write(QStringLiteral("B_dir/inner.txt"), 10, 5);
        write(QStringLiteral("a_dir/sub/deep.cpp"), 20, 6);
        write(QStringLiteral(".hidden_dir/x.txt"), 7, 7);
        QFile::link(r, r + QStringLiteral("/a_dir/loop"));                       // back to the top
        QFile::link(QStringLiteral("."), r + QStringLiteral("/a_dir/sub/self")); // to itself
        // folder times last: writing into a folder changes its time
        touch(QStringLiteral("a_dir"), 10);
        touch(QStringLiteral("B_dir"), 20);
    }

    QString path() const { return dir.path(); }
    bool isValid() const { return dir.isValid(); }

private:
    static QDateTime base() { return QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC); }

    void write(const QString& rel, int size, int hours)
    {
        QFile f(dir.filePath(rel));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(size, 'x'));
        f.close();
        touch(rel, hours);
    }

    // files and folders alike, without following links
    void touch(const QString& rel, int hours)
    {
        const long long t = base().addSecs(3600LL * hours).toSecsSinceEpoch();
        struct timespec times[2];
        times[0].tv_sec = static_cast<time_t>(t);
        times[0].tv_nsec = 0;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath(rel)).constData(), times, AT_SYMLINK_NOFOLLOW);
    }

    QTemporaryDir dir;
};

#endif
