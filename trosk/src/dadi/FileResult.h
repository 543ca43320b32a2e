#ifndef TROSKAR_FILERESULT_H
#define TROSKAR_FILERESULT_H

#include <orv/dadi/XRamLayer.h>

#include <QFileInfo>
#include <QString>

namespace troskar {

// The hit marks of the content expression in one file.
struct FileResult
{
    orv::dadi::XRamLayer ramLayer;
    QFileInfo fileInfo;

    bool hasHits() const { return static_cast<bool>(ramLayer); }
    // The number of marks, or "not-valid" without any.
    QString hits_as_string() const;
};

} // namespace troskar

#endif
