#include "FileResult.h"

#include <QFile>

namespace troskar {

const QFileInfo& FileResult::emptyInfo()
{
    // one per thread: the workers make a result per file, and counting the users of a
    // single shared one would pass its count from processor to processor
    static thread_local const QFileInfo empty;
    return empty;
}

QByteArray FileResult::encodedPath() const
{
    return pathBytes.isEmpty() ? QFile::encodeName(fileInfo.filePath()) : pathBytes;
}

QString FileResult::hits_as_string() const
{
    if (!hasHits())
        return QStringLiteral("not-valid");
    return QString::number(static_cast<qulonglong>(ramLayer.countHits()));
}

} // namespace troskar
