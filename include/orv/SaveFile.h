#ifndef ORV_SAVEFILE_H
#define ORV_SAVEFILE_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace orv {

// Puts an open save file in place only once all its bytes are on disk: the buffer is flushed and
// synced and the device checked before the rename. On any failure the temporary file is dropped, the
// target stays as it was, false is returned and why (when given) gets the reason.
ORV_BASE_EXPORT bool commitSaveFile(QSaveFile& file, QString* why = nullptr);

// Replaces the file at path by bytes through a temporary file beside it (see commitSaveFile).
ORV_BASE_EXPORT bool saveFileBytes(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// Makes a folder with all missing parents; on failure why (when given) names the folder that could
// not be made and the reason.
ORV_BASE_EXPORT bool makeFolderPath(const QString& path, QString* why = nullptr);

} // namespace orv

#endif
