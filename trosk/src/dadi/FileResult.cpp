#include "FileResult.h"

#include <QFile>

namespace troskar {

const QFileInfo& FileResult::emptyInfo()
{
    static const QFileInfo empty;
    return empty;
}

QByteArray FileResult::encodedPath() const
{
    return pathBytes.isEmpty() ? QFile::encodeName(fileInfo.filePath()) : pathBytes;
}

QString FileResult::hits_as_string() const
{
    if (!ramLayer)
        return QStringLiteral("not-valid");
    return QString::number(static_cast<qulonglong>(ramLayer.countHits()));
}

} // namespace troskar
