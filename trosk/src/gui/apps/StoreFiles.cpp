#include "StoreFiles.h"

#include <orv/FileTools.h>
#include <orv/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace troskar {

namespace StoreFiles {

bool writeAtomic(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        orv::logError("StoreFiles::writeAtomic, cannot create the folder of '$'", path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        orv::logError("StoreFiles::writeAtomic, cannot open '$': $", path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        orv::logError("StoreFiles::writeAtomic, cannot write '$': $", path, file.errorString());
        return false;
    }
    return true;
}

bool keepAsBad(const QString& path)
{
    // no earlier copy is dropped: the user's data of every bad version can still be recovered (a
    // version kept before is kept once)
    const QString bad = orv::keepDistinctCopy(path, QStringLiteral(".bad"));
    if (bad.isEmpty()) {
        orv::logError("StoreFiles::keepAsBad, cannot move '$' aside", path);
        return false;
    }
    orv::logWarning("StoreFiles::keepAsBad, '$' kept as '$'", path, bad);
    return true;
}

} // namespace StoreFiles

} // namespace troskar
