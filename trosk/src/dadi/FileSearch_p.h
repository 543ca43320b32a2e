#ifndef TROSKAR_FILESEARCH_P_H
#define TROSKAR_FILESEARCH_P_H

#include "FileResult.h"

#include <orv/dadi/XContentFilter.h>

#include <QFileInfo>

namespace orv {
struct XDadiStats;
namespace dadi {
class XContentPrefilter;
}
} // namespace orv

namespace troskar {

class FileBytes;

// Searches one listed file as the engine does: counts into stats (when given), logs with prefix.
// buffer holds the bytes of files small enough to be read; larger ones are mapped. With a
// screen, files in which no term can occur are not searched.
FileResult searchOneFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix,
                         const orv::dadi::XContentPrefilter* screen = nullptr);

// The same for a file known by its path only; its size is read when it is opened.
FileResult searchOnePath(const QString& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix,
                         const orv::dadi::XContentPrefilter* screen = nullptr);

// The same for a file known by the bytes of its path; the result carries no file information:
// the caller makes it for a kept result only. With an open folder (>= 0) the file is opened
// relative to it, by its name from nameOffset in path on.
FileResult searchOneBytePath(const QByteArray& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                             FileBytes& buffer, const char* prefix,
                             const orv::dadi::XContentPrefilter* screen = nullptr, int folder = -1,
                             int nameOffset = 0);

} // namespace troskar

#endif
