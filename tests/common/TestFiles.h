#ifndef ORV_TESTS_TEST_FILES_H
#define ORV_TESTS_TEST_FILES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace orvtest {

// Writes data to dir/name; the path, or an empty text when the file could not be written.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace orvtest

#endif
