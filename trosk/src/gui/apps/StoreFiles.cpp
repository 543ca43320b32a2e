#include "StoreFiles.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/SaveFile.h>

#include <QFileInfo>

namespace troskar {

namespace StoreFiles {

bool writeAtomic(const QString& path, const QByteArray& bytes, QString* why)
{
    QString reason;
    if (!orv::makeFolderPath(QFileInfo(path).absolutePath(), &reason)) {
        orv::logError("StoreFiles::writeAtomic, cannot create the folder of '$': $", path, reason);
    } else if (!orv::saveFileBytes(path, bytes, &reason)) {
        orv::logError("StoreFiles::writeAtomic, cannot write '$': $", path, reason);
    } else {
        return true;
    }
    if (why)
        *why = reason;
    return false;
}

bool keepAsBad(const QString& path, QString* keptAs)
{
    // no earlier copy is dropped: the user's data of every bad version can still be recovered (a
    // version kept before is kept once)
    const QString bad = orv::keepDistinctCopy(path, QStringLiteral(".bad"));
    if (bad.isEmpty()) {
        orv::logError("StoreFiles::keepAsBad, cannot move '$' aside", path);
        return false;
    }
    orv::logWarning("StoreFiles::keepAsBad, '$' kept as '$'", path, bad);
    if (keptAs)
        *keptAs = bad;
    return true;
}

} // namespace StoreFiles

} // namespace troskar
