#ifndef TROSKAR_SEARCHER_P_H
#define TROSKAR_SEARCHER_P_H

#include "FileBytes_p.h"
#include "FileResult.h"

#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XContentPrefilter.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <utility>

namespace orv {
struct XDadiStats;
class XLineReaderDA;
} // namespace orv

namespace troskar {

class FileSearchShare;
struct RangeResult;

// Searches files one at a time, as one worker of the engine does: it holds the worker's read
// buffer, its own copy of the content filter (the finders and their cursor) and of the screen
// that rules out files in which no term can occur. Every search starts with the cursor at the
// filter's first symbol. Not shared between threads.
class Searcher
{
public:
    // prefix names the caller in log lines.
    explicit Searcher(const orv::dadi::XContentFilter& filter, const char* prefix = "Searcher");
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;
    ~Searcher();

    // Files in which no term of the screen can occur are not searched.
    void setScreen(const orv::dadi::XContentPrefilter& screen) { prefilter = screen; }
    // Files, bytes and lines searched are counted into stats; null: not counted.
    void setStats(orv::XDadiStats* counts) { stats = counts; }
    // Idle workers of the share help with large files; null: each file is searched alone.
    void setShare(FileSearchShare* fileShare) { share = fileShare; }
    // Asked between the chunks of a file read by lines: true stops the read, the file (or range)
    // not fully searched; empty: never stopped.
    void setStopped(std::function<bool()> isStopped) { stopped = std::move(isStopped); }
    // Marks kept of one file; further hits are counted only.
    void setMarkLimit(unsigned long long limit) { contentFilter.markLimit = limit; }
    unsigned long long markLimit() const { return contentFilter.markLimit; }
    // For tests: the read buffer.
    FileBytes& buffer() { return bytes; }
    // A line longer than the read buffer's window is mapped and matched whole by a regular
    // expression up to this length; a longer one in windows of this length, and not fully searched.
    static constexpr unsigned long long kMappedLine = 64ull << 20;
    // For tests: a shorter length than kMappedLine.
    void setMappedLineLimit(unsigned long long bytes) { mappedLine = bytes; }

    // Searches one listed file: counts it, logs problems with the prefix.
    FileResult searchFile(const QFileInfo& file);
    // The same for a file known by its path only; its size is read when it is opened.
    FileResult searchPath(const QString& path);
    // The same for a file known by the bytes of its path; the result carries no file
    // information: the caller makes it for a kept result only. With an open folder (>= 0) the
    // file is opened relative to it, by its name from nameOffset in path on.
    FileResult searchBytePath(const QByteArray& path, int folder = -1, int nameOffset = 0);

    // Searches the lines of the open file fd (of size bytes) that start in [begin, end), at
    // most limit of their hits kept as marks; no exception leaves it: a range whose search
    // throws (memory ran out) is not fully searched.
    void searchRange(int fd, unsigned long long size, unsigned long long begin, unsigned long long end,
                     unsigned long long limit, RangeResult& out);
    // No file left: searches ranges of the large files other workers of the share still search,
    // until none does or keepRunning turns false.
    void helpShare(const std::function<bool()>& keepRunning);

private:
    struct HitFileFacts;
    const orv::dadi::XContentPrefilter* screen() const { return prefilter.isActive() ? &prefilter : nullptr; }
    // Reads and searches the file at the path given by its bytes; no file information yet.
    FileResult searchAt(const QByteArray& pathBytes, int folder, int nameOffset);
    orv::dadi::XRamLayer searchRead(HitFileFacts& facts);
    orv::dadi::XRamLayer searchMapped(const orv::XLineReaderDA& reader, HitFileFacts& facts);
    orv::dadi::XRamLayer searchChunks(const QString& path, HitFileFacts& facts, unsigned long long& bytesRead,
                                      FileBytes::ChunksOutcome& outcome);
    void searchLineRange(int fd, unsigned long long size, unsigned long long begin, unsigned long long end,
                         unsigned long long limit, RangeResult& out);
    // The hits of data[0, size) into out, at most limit of them kept as marks, the rest counted;
    // fileStart: data begins the file.
    void searchWithLimit(const char* data, unsigned long long size, unsigned long long limit, bool fileStart,
                         orv::dadi::XRamLayer& out);
    void countUnread();

    orv::dadi::XContentFilter contentFilter;
    orv::dadi::XContentPrefilter prefilter;
    FileBytes bytes;
    orv::XDadiStats* stats = nullptr;
    FileSearchShare* share = nullptr;
    std::function<bool()> stopped;
    unsigned long long mappedLine = kMappedLine;
    const char* prefix;
};

} // namespace troskar

#endif
