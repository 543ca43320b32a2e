#include "FileResult.h"

namespace troskar {

QString FileResult::hits_as_string() const
{
    if (!ramLayer)
        return QStringLiteral("not-valid");
    return QString::number(static_cast<qulonglong>(ramLayer.countHits()));
}

} // namespace troskar
