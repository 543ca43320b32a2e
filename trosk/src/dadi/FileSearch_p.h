#ifndef TROSKAR_FILESEARCH_P_H
#define TROSKAR_FILESEARCH_P_H

#include "FileResult.h"

#include <orv/dadi/XContentFilter.h>

#include <QFileInfo>

namespace orv {
struct XDadiStats;
}

namespace troskar {

class FileBytes;

// Searches one file as the engine does: counts into stats (when given), logs with prefix.
// buffer holds the bytes of files small enough to be read; larger ones are mapped.
FileResult searchOneFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix);

} // namespace troskar

#endif
