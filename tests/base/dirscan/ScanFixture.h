#ifndef ORV_TESTS_DIRSCAN_SCANFIXTURE_H
#define ORV_TESTS_DIRSCAN_SCANFIXTURE_H

#include <orv/XDirInfo.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace scantest {

// A temporary folder tree; the process-wide cache starts empty for every test.
class ScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        orv::XDirInfo::cacheDir.clear();
    }

    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    // Writes a file of size bytes, making its folders.
    QString file(const QString& relative, int size = 1)
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(p);
        f.write(QByteArray(size, 'x'));
        return p;
    }

    QString folder(const QString& relative)
    {
        const QString p = path(relative);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }

    void link(const QString& target, const QString& relative)
    {
        ASSERT_TRUE(QFile::link(target, path(relative))) << qPrintable(relative);
    }

    // Sets the modification time of the file or folder (following links) to seconds ago.
    static void age(const QString& p, long seconds)
    {
        struct timespec ts[2];
        ts[0].tv_sec = ts[1].tv_sec = ::time(nullptr) - seconds;
        ts[0].tv_nsec = ts[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), ts, 0), 0) << qPrintable(p);
    }

    // Ages every folder of the tree, so that a scan may trust their times.
    void ageFolders(long seconds = 3600)
    {
        age(root, seconds);
        QDirIterator it(root, QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString d = it.next();
            if (!QFileInfo(d).isSymLink())
                age(d, seconds);
        }
    }

    // Paths relative to the root, sorted.
    QStringList names(const std::vector<QFileInfo>& files) const
    {
        QStringList out;
        for (const QFileInfo& fi : files)
            out << fi.absoluteFilePath().mid(root.size() + 1);
        out.sort();
        return out;
    }

    QTemporaryDir tmp;
    QString root;
};

} // namespace scantest

#endif
