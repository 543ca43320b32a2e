#ifndef TROSKAR_STOREFILES_H
#define TROSKAR_STOREFILES_H

#include <QByteArray>
#include <QString>

namespace troskar {

// File steps shared by the stored lists.
namespace StoreFiles {

// Replaces the file through a temporary file beside it once all bytes are on disk; the old file stays on
// any failure, and why (when given) gets the reason.
bool writeAtomic(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// Moves a file that failed to load aside as "<path>.bad", then "<path>.bad.2", ... (the number after the
// highest): every distinct copy is kept, a file equal to one kept before is removed instead.
bool keepAsBad(const QString& path, QString* keptAs = nullptr);

} // namespace StoreFiles

} // namespace troskar

#endif
