#ifndef TROSKAR_FILESEARCH_P_H
#define TROSKAR_FILESEARCH_P_H

#include "FileBytes_p.h"

#include <orv/dadi/XRamLayer.h>

#include <QString>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace troskar {

class Searcher;

// What the search of a range of a file's lines gives.
struct RangeResult
{
    orv::dadi::XRamLayer layer;
    unsigned long long lineFeeds = 0;
    unsigned long long bytes = 0; // of the lines searched
    char lastByte = 0;            // of the last of them
    bool binary = false;          // the first bytes look binary
    FileBytes::ChunksOutcome outcome = FileBytes::ChunksRead;
};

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
    // The worker found no file left: it searches ranges of others' files with its own searcher
    // until no worker searches files any more or keepRunning turns false.
    void help(Searcher& searcher, const std::function<bool()>& keepRunning);
    struct SharedFile;
    // Offers the ranges of file to the helpers and searches them with them; returns when all are searched.
    void search(SharedFile& file, Searcher& searcher);

private:
    // Takes a range nobody searches yet and the marks it may keep; under mutex.
    bool takeRange(SharedFile*& file, size_t& index, unsigned long long& limit);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SharedFile*> posted;
    int searching = 0; // workers that may still post a file
    unsigned long long range = kRange;
};

// A large file whose lines are searched in ranges, by its owner and by idle workers.
struct FileSearchShare::SharedFile
{
    int fd = -1;
    unsigned long long size = 0;
    unsigned long long range = FileSearchShare::kRange;
    unsigned long long markLimit = 0; // the owner's: a helper's own may be another
    std::vector<RangeResult> ranges;
    // under the share's mutex:
    size_t next = 0;                    // the next range nobody searches yet
    size_t done = 0;                    // ranges searched
    std::vector<char> finished;         // per range
    size_t prefix = 0;                  // ranges [0, prefix) are searched
    unsigned long long prefixMarks = 0; // the marks they keep

    // Takes the next range: the marks it may keep, none when the ranges before it keep enough.
    size_t take(unsigned long long& limit);
    void finish(size_t i);
    unsigned long long rangeBegin(size_t i) const { return static_cast<unsigned long long>(i) * range; }
    unsigned long long rangeEnd(size_t i) const { return std::min(size, rangeBegin(i + 1)); }
};

// Calls the hook below, if one is set.
void callSizeTakenHook(const QString& path);

// For tests: called with the path of each large file whose size the search has just taken,
// before any of its bytes are read there; a file changed by it changes while it is searched.
// Set only while no search runs; an empty function removes it.
void setSizeTakenHook(std::function<void(const QString& path)> hook);

} // namespace troskar

#endif
