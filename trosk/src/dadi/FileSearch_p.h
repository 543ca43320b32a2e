#ifndef TROSKAR_FILESEARCH_P_H
#define TROSKAR_FILESEARCH_P_H

#include "FileResult.h"

#include <orv/dadi/XContentFilter.h>

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace orv {
struct XDadiStats;
namespace dadi {
class XContentPrefilter;
}
} // namespace orv

namespace troskar {

class FileBytes;

// Large files searched by lines are searched in ranges of whole lines; workers that found no
// file left search ranges of files others still search, so no thread idles while one large
// file is left. One per search; every worker joins it when it starts.
class FileSearchShare
{
public:
    // Files of at least two ranges are shared.
    static constexpr unsigned long long kRange = 16ull << 20;

    FileSearchShare();
    ~FileSearchShare();
    FileSearchShare(const FileSearchShare&) = delete;
    FileSearchShare& operator=(const FileSearchShare&) = delete;

    unsigned long long rangeSize() const { return range; }
    // For tests: smaller ranges (at least a page); only while no search runs.
    void setRangeSize(unsigned long long bytes) { range = std::max(bytes, 4096ull); }

    // A worker starts to take files.
    void join();
    // The worker found no file left: it searches ranges of others' files with its own filter,
    // buffer and screen until no worker searches files any more or keepRunning turns false.
    void help(orv::dadi::XContentFilter& filter, FileBytes& buffer, const orv::dadi::XContentPrefilter* screen,
              const std::function<bool()>& keepRunning);
    struct SharedFile;
    // Offers the ranges of file to the helpers and searches them with them; returns when all are searched.
    void search(SharedFile& file, orv::dadi::XContentFilter& filter, FileBytes& buffer,
                const orv::dadi::XContentPrefilter* screen);

private:
    // Takes a range nobody searches yet and the marks it may keep; under mutex.
    bool takeRange(SharedFile*& file, size_t& index, unsigned long long& limit);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SharedFile*> posted;
    int searching = 0; // workers that may still post a file
    unsigned long long range = kRange;
};

// Searches one listed file as the engine does: counts into stats (when given), logs with prefix.
// With a share, idle workers help with a large file.
// buffer holds the bytes of files small enough to be read; larger ones are mapped. With a
// screen, files in which no term can occur are not searched.
FileResult searchOneFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix,
                         const orv::dadi::XContentPrefilter* screen = nullptr, FileSearchShare* share = nullptr);

// The same for a file known by its path only; its size is read when it is opened.
FileResult searchOnePath(const QString& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix,
                         const orv::dadi::XContentPrefilter* screen = nullptr, FileSearchShare* share = nullptr);

// The same for a file known by the bytes of its path; the result carries no file information:
// the caller makes it for a kept result only. With an open folder (>= 0) the file is opened
// relative to it, by its name from nameOffset in path on.
FileResult searchOneBytePath(const QByteArray& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                             FileBytes& buffer, const char* prefix,
                             const orv::dadi::XContentPrefilter* screen = nullptr, FileSearchShare* share = nullptr,
                             int folder = -1, int nameOffset = 0);

// For tests: called with the path of each large file whose size the search has just taken,
// before any of its bytes are read there; a file changed by it changes while it is searched.
// Set only while no search runs; an empty function removes it.
void setSizeTakenHook(std::function<void(const QString& path)> hook);

} // namespace troskar

#endif
