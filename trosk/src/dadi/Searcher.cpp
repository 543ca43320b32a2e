#include "Searcher_p.h"

#include "FileSearch_p.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XDadiStats.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace troskar {

namespace {

constexpr unsigned long long kMaxLineLength = 0x10000;

// Closes the descriptor when the search is done.
struct SearcherDescriptor
{
    int fd;
    ~SearcherDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

unsigned long long countLineFeeds(const char* data, unsigned long long size)
{
    return orv::dadi::XContentPrefilter::countLineFeeds(data, static_cast<long long>(size));
}

// True when the expression is one term without a minimum count: its hits in a text are those of
// the parts of any split of it, with those that cross the splits. Terms joined by "|" are not:
// the first one present hides the others in the whole unit.
bool isOneTerm(const orv::dadi::XContentFilter& filter)
{
    if (!filter.isUnionOfTerms())
        return false;
    return std::count_if(filter.arSymbols.begin(), filter.arSymbols.end(),
                         [](const orv::dadi::XSymbol& s) { return s.isDadi(); })
           == 1;
}

// True when every unit of the search lies within one line, or the hits of the whole file are
// those of its lines: a file can then be searched chunk by chunk, each chunk ending at a line end.
bool searchesLines(const orv::dadi::XContentFilter& filter)
{
    return filter.flagRegEx || filter.scope != orv::dadi::XContentFilter::File || isOneTerm(filter);
}

// True when the hits of a line searched in windows are those of the windows and those that
// cross their edges: no term looks at the bytes around a hit (whole words) or at a line end.
bool windowsAreExact(const orv::dadi::XContentFilter& filter)
{
    if (!isOneTerm(filter))
        return false;
    for (const orv::dadi::XSymbol& s : filter.arSymbols) {
        if (s.isDadi() && (s.flagWholeWord || s.text.contains(QLatin1Char('\r'))))
            return false;
    }
    return true;
}

// The bytes around a window's edge that hold every hit across it, with a byte to spare.
unsigned long long seamBytes(const orv::dadi::XContentFilter& filter)
{
    unsigned long long most = 0;
    for (const orv::dadi::XSymbol& s : filter.arSymbols) {
        if (s.isDadi())
            most = std::max(most, 4 * static_cast<unsigned long long>(s.text.size()) + 4);
    }
    return most;
}

// A chunk is screened in pieces of about this size, each ending at a line end: only a piece in
// which a term may occur is searched in full.
constexpr unsigned long long kPiece = 32ull << 10;

// The end of the piece of data[0, size) from at: the first line end at or past at + kPiece, or size.
unsigned long long pieceEnd(const char* data, unsigned long long size, unsigned long long at)
{
    if (size - at <= kPiece)
        return size;
    const unsigned long long from = at + kPiece - 1;
    const void* lf = std::memchr(data + from, '\n', static_cast<size_t>(size - from));
    return lf ? static_cast<unsigned long long>(static_cast<const char*>(lf) - data) + 1 : size;
}

// Maps the bytes [from, to) of the open file and hands them to search; false when the mapping
// failed or the file shrank under it.
bool withMappedBytes(int fd, unsigned long long from, unsigned long long to,
                     const std::function<void(const char*)>& search)
{
    const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    const unsigned long long aligned = from / page * page;
    const size_t length = static_cast<size_t>(to - aligned);
    void* area = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(aligned));
    if (area == MAP_FAILED)
        return false;
    ::madvise(area, length, MADV_SEQUENTIAL);
    const char* data = static_cast<const char*>(area) + (from - aligned);
    const bool read = orv::XFileMapper::runGuarded([&] { search(data); });
    ::munmap(area, length);
    return read;
}

// Bytes at the start of a file that tell whether it reads as binary (the reader looks at no more).
constexpr unsigned long long kBinaryProbe = 1024;

} // namespace

// What a file with hits adds: its lines, and whether it reads as binary (the reader's rule).
struct Searcher::HitFileFacts
{
    unsigned long long lines = 0;
    bool binary = false;

    void read(const char* data, unsigned long long size)
    {
        binary = orv::XLineReaderDA::looksBinary(data, size);
        // a last line without a line feed counts as well
        lines = countLineFeeds(data, size) + (size > 0 && data[size - 1] != '\n' ? 1 : 0);
    }
};

Searcher::Searcher(const orv::dadi::XContentFilter& filter, const char* prefix) : contentFilter(filter), prefix(prefix)
{}

Searcher::~Searcher() = default;

FileResult Searcher::searchFile(const QFileInfo& file)
{
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    // A file information cannot look past the kernel's path limit: such a file is left to the
    // read, which refuses anything but a regular file's bytes.
    const bool lookable = path.size() < PATH_MAX;
    // FIFOs, devices and folders are never opened
    if (lookable && !file.isFile()) {
        orv::logDebug("$, IS NOT A FILE <<<$>>>", prefix, orv::qt::toString(file));
        return FileResult();
    }
    if (stats)
        stats->filesTotal += 1;
    if (lookable && file.size() <= 0)
        return FileResult();
    FileResult result = searchAt(path, -1, 0);
    if (result.isKept())
        result.fileInfo = file;
    return result;
}

FileResult Searcher::searchPath(const QString& path)
{
    if (stats)
        stats->filesTotal += 1;
    FileResult result = searchAt(QFile::encodeName(path), -1, 0);
    if (result.isKept())
        result.fileInfo = QFileInfo(path);
    return result;
}

FileResult Searcher::searchBytePath(const QByteArray& path, int folder, int nameOffset)
{
    if (stats)
        stats->filesTotal += 1;
    return searchAt(path, folder, nameOffset);
}

void Searcher::countUnread()
{
    if (stats)
        stats->filesUnread += 1;
}

FileResult Searcher::searchAt(const QByteArray& pathBytes, int folder, int nameOffset)
{
    // every search starts at the first symbol, whatever the last one left
    contentFilter.seekHome();
    FileResult result;
    // Files up to the limit are read; larger ones (also those that grew past it) are read in
    // chunks of whole lines when the search looks at lines only, else mapped.
    const bool byLines = searchesLines(contentFilter);
    const FileBytes::Outcome outcome =
        bytes.read(pathBytes, screen(), byLines ? FileBytes::LeaveLarge : FileBytes::ScreenLarge, folder, nameOffset);
    if (outcome == FileBytes::Absent) {
        if (stats)
            stats->bytes += bytes.bytesSeen();
        return result;
    }
    if (outcome == FileBytes::Failed) {
        orv::logError("$, problems with <<<$>>>", prefix, QFile::decodeName(pathBytes));
        countUnread();
        return result;
    }
    const QString path = outcome == FileBytes::Read ? QString() : QFile::decodeName(pathBytes);
    HitFileFacts facts;
    orv::dadi::XRamLayer layer;
    unsigned long long bytesRead = 0;
    if (outcome == FileBytes::Read) {
        bytesRead = bytes.size();
        layer = searchRead(facts);
    } else if (byLines) {
        FileBytes::ChunksOutcome read = FileBytes::ChunksFailed;
        layer = searchChunks(path, facts, bytesRead, read);
        if (read == FileBytes::ChunksFailed) {
            orv::logError("$, problems with <<<$>>>", prefix, path);
            countUnread();
            return result;
        }
    } else {
        orv::XLineReaderDA reader;
        if (!reader.openFile(path, kMaxLineLength, false)) {
            orv::logError("$, problems with <<<$>>>", prefix, path);
            countUnread();
            return result;
        }
        bytesRead = reader.getMemorySize();
        callSizeTakenHook(path);
        layer = searchMapped(reader, facts);
    }
    if (stats)
        stats->bytes += bytesRead;
    if (layer.isIncomplete() && stats)
        stats->filesIncomplete += 1;
    if (layer.countHits() == 0 && !layer.isIncomplete())
        return result;
    if (stats && layer.countHits() != 0)
        stats->lines += facts.lines;
    layer.set_binary_file(facts.binary);
    layer.lineAccess = nullptr; // nothing of the file stays open
    result.ramLayer = std::move(layer);
    return result;
}

orv::dadi::XRamLayer Searcher::searchRead(HitFileFacts& facts)
{
    orv::dadi::XRamLayer layer = contentFilter.dadi_in_memory(0, bytes.data(), bytes.size(), false);
    if (layer.countHits() != 0)
        facts.read(bytes.data(), bytes.size());
    return layer;
}

orv::dadi::XRamLayer Searcher::searchMapped(const orv::XLineReaderDA& reader, HitFileFacts& facts)
{
    orv::dadi::XRamLayer layer = contentFilter.dadi(0, reader);
    if (layer.countHits() == 0)
        return layer;
    if (!orv::XFileMapper::runGuarded([&] { facts.read(reader.getMemory(), reader.getMemorySize()); })) {
        layer = orv::dadi::XRamLayer(); // its marks may point past the end now
        layer.flagIncomplete = true;
    }
    return layer;
}

void Searcher::searchWithLimit(const char* data, unsigned long long size, unsigned long long limit, bool fileStart,
                               orv::dadi::XRamLayer& out)
{
    struct Restore
    {
        orv::dadi::XContentFilter& filter;
        unsigned long long limit;
        ~Restore()
        {
            filter.markLimit = limit;
            filter.fileStart = true;
        }
    } restore{contentFilter, contentFilter.markLimit};
    contentFilter.markLimit = limit;
    contentFilter.fileStart = fileStart;
    contentFilter.dadi_in_memory_into(out, data, size);
}

void Searcher::searchLineRange(int fd, unsigned long long size, unsigned long long begin, unsigned long long end,
                               unsigned long long limit, RangeResult& out)
{
    orv::dadi::XRamLayer& layer = out.layer;
    const auto stopNow = [this, &layer] {
        if (!stopped || !stopped())
            return false;
        layer.flagIncomplete = true;
        return true;
    };
    if (stopNow())
        return;
    orv::dadi::XRamLayer part; // one piece's hits; its room is kept from piece to piece
    const orv::dadi::XContentPrefilter* const screen = this->screen();
    const bool screened = screen != nullptr;
    // A line longer than the buffer's window comes in windows: the last bytes before an edge
    // are kept and searched with the first ones after it for the hits across it.
    const bool exact = windowsAreExact(contentFilter);
    const unsigned long long span = seamBytes(contentFilter);
    std::string seam;
    unsigned long long edge = 0; // file offset of the edge after seam
    // a long line for an expression that needs it whole: where it starts
    const unsigned long long kNoLine = ~0ull;
    unsigned long long longLine = kNoLine;
    auto searchSeam = [&](const char* data, unsigned long long length) {
        const size_t before = seam.size();
        seam.append(data, static_cast<size_t>(std::min(span, length)));
        searchWithLimit(seam.data(), seam.size(), 1ull << 20, false, part);
        for (const orv::dadi::XRam& hit : part.arMarkRam) {
            if (hit.start >= static_cast<long long>(before) || hit.end <= static_cast<long long>(before))
                continue; // wholly on one side: found there
            if (layer.size() < limit) {
                orv::dadi::XRam mark = hit;
                const long long shift = static_cast<long long>(edge) - static_cast<long long>(before);
                mark.start += shift;
                mark.end += shift;
                layer.add_mark(mark);
            } else {
                layer.hitsNotMarked += 1;
            }
        }
        seam.clear();
    };
    // the hits of whole lines at offset in the file
    auto searchLines = [&](const char* data, unsigned long long length, unsigned long long offset) {
        // The mark limit holds for the whole range: a piece keeps no more marks than are left
        // (the first ones), the rest it counts.
        const unsigned long long room = limit - std::min(limit, layer.size());
        searchWithLimit(data, length, room, offset == 0, part);
        const long long shift = static_cast<long long>(offset);
        const size_t take = static_cast<size_t>(std::min<unsigned long long>(part.size(), room));
        orv::dadi::XRamLayer::reserveMarks(layer.arMarkRam, layer.arMarkRam.size() + take);
        for (size_t i = 0; i < take; ++i) {
            orv::dadi::XRam mark = part.arMarkRam[i];
            mark.start += shift;
            mark.end += shift;
            layer.add_mark(mark);
        }
        layer.hitsNotMarked += part.hitsNotMarked + (part.size() - take);
        layer.flagIncomplete = layer.flagIncomplete || part.flagIncomplete;
    };
    // A line longer than the buffer's window, mapped, is searched whole (the terms are found in it
    // window by window); a regular expression matches a line longer than mappedLine in windows of
    // that length, and the pages of those it has passed are let go.
    auto searchLongLine = [&](const char* line, unsigned long long length, unsigned long long offset) {
        if (!contentFilter.flagRegEx || length <= mappedLine) {
            searchLines(line, length, offset);
            return;
        }
        struct Restore
        {
            orv::dadi::XContentFilter& filter;
            long long regexLine;
            ~Restore()
            {
                filter.regexLine = regexLine;
                filter.regexPassed = nullptr;
            }
        } restore{contentFilter, contentFilter.regexLine};
        const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        const uintptr_t first = reinterpret_cast<uintptr_t>(line) / page * page;
        uintptr_t released = first;
        contentFilter.regexLine = std::min(contentFilter.regexLine, static_cast<long long>(mappedLine));
        contentFilter.regexPassed = [&](long long at) {
            const uintptr_t to = (reinterpret_cast<uintptr_t>(line) + static_cast<uintptr_t>(at)) / page * page;
            if (to > released) {
                ::madvise(reinterpret_cast<void*>(released), to - released, MADV_DONTNEED);
                released = to;
            }
        };
        searchLines(line, length, offset);
    };
    auto searchChunk = [&](const char* data, unsigned long long length, unsigned long long offset) {
        // the reader's rule looks at the first bytes of the file, whatever chunks hold them
        if (out.bytes < kBinaryProbe && !out.binary)
            out.binary = orv::XLineReaderDA::looksBinary(data, std::min(length, kBinaryProbe - out.bytes));
        out.lastByte = data[length - 1];
        out.bytes += length;
        if (!seam.empty())
            searchSeam(data, length);
        if (bytes.chunkCut()) {
            if (exact) {
                const unsigned long long keep = std::min(span, length);
                seam.assign(data + length - keep, static_cast<size_t>(keep));
                edge = offset + length;
            } else {
                if (longLine == kNoLine)
                    longLine = offset;
                return true; // searched at its end; a window holds no line feed
            }
        } else if (longLine != kNoLine) {
            const void* lf = std::memchr(data, '\n', static_cast<size_t>(length));
            const unsigned long long head =
                lf ? static_cast<unsigned long long>(static_cast<const char*>(lf) - data) + 1 : length;
            const unsigned long long from = longLine;
            longLine = kNoLine;
            if (!withMappedBytes(fd, from, offset + head,
                                 [&](const char* line) { searchLongLine(line, offset + head - from, from); }))
                layer.flagIncomplete = true;
            out.lineFeeds += lf ? 1 : 0;
            data += head;
            length -= head;
            offset += head;
            if (length == 0)
                return true;
        }
        if (!screened) {
            out.lineFeeds += countLineFeeds(data, length);
            searchLines(data, length, offset);
            return true;
        }
        // One pass per piece counts its line feeds and screens it; a hit costs a full search
        // of its piece only.
        for (unsigned long long at = 0; at < length;) {
            const unsigned long long pieceTo = pieceEnd(data, length, at);
            if (screen->mayOccur(data + at, static_cast<long long>(pieceTo - at), out.lineFeeds))
                searchLines(data + at, pieceTo - at, offset + at);
            at = pieceTo;
        }
        return true;
    };
    out.outcome = bytes.readLineChunks(fd, size, begin, end,
                                       [&](const char* data, unsigned long long length, unsigned long long offset) {
                                           return searchChunk(data, length, offset) && !stopNow();
                                       });
    if (out.outcome == FileBytes::ChunksShort) {
        // the hits of what was there: not those of the whole file
        layer.flagIncomplete = true;
        out.outcome = FileBytes::ChunksRead;
    }
    if (longLine != kNoLine)
        layer.flagIncomplete = true; // the file ended within the long line: its windows only
}

void Searcher::searchRange(int fd, unsigned long long size, unsigned long long begin, unsigned long long end,
                           unsigned long long limit, RangeResult& out)
{
    try {
        searchLineRange(fd, size, begin, end, limit, out);
        return;
    } catch (const std::exception& e) {
        orv::logError("FileSearchShare, search of a range ended early: $", e.what());
    } catch (...) {
        orv::logError("FileSearchShare, search of a range ended early");
    }
    out.layer = orv::dadi::XRamLayer();
    out.layer.flagIncomplete = true;
}

void Searcher::helpShare(const std::function<bool()>& keepRunning)
{
    if (share)
        share->help(*this, keepRunning);
}

// The hits of a large file read chunk by chunk, in ranges that idle workers search as well
// when a share is given; outcome tells whether that was possible.
orv::dadi::XRamLayer Searcher::searchChunks(const QString& path, HitFileFacts& facts, unsigned long long& bytesRead,
                                            FileBytes::ChunksOutcome& outcome)
{
    FileSearchShare::SharedFile file;
    SearcherDescriptor descriptor{FileBytes::openRegular(path, file.size)};
    file.fd = descriptor.fd;
    if (file.fd < 0) {
        outcome = FileBytes::ChunksFailed;
        return orv::dadi::XRamLayer();
    }
    callSizeTakenHook(path);
    file.range = share ? share->rangeSize() : FileSearchShare::kRange;
    file.markLimit = contentFilter.markLimit;
    const bool shared = share != nullptr && file.size >= 2 * file.range;
    if (shared) {
        file.ranges.resize(static_cast<size_t>((file.size + file.range - 1) / file.range));
        share->search(file, *this);
    } else {
        file.ranges.resize(1);
        searchLineRange(file.fd, file.size, 0, file.size, contentFilter.markLimit, file.ranges[0]);
    }
    // the ranges in file order: the first marks up to the limit are kept, the rest counted
    orv::dadi::XRamLayer layer;
    unsigned long long lineFeeds = 0;
    char lastByte = '\n';
    outcome = FileBytes::ChunksRead;
    bytesRead = 0;
    facts.binary = file.ranges[0].binary;
    for (RangeResult& part : file.ranges) {
        if (part.outcome != FileBytes::ChunksRead && outcome != FileBytes::ChunksFailed)
            outcome = part.outcome;
        lineFeeds += part.lineFeeds;
        bytesRead += part.bytes;
        if (part.bytes != 0)
            lastByte = part.lastByte;
        if (!shared) {
            layer = std::move(part.layer);
            continue;
        }
        const unsigned long long room = contentFilter.markLimit - std::min(contentFilter.markLimit, layer.size());
        const size_t take = static_cast<size_t>(std::min<unsigned long long>(part.layer.size(), room));
        orv::dadi::XRamLayer::reserveMarks(layer.arMarkRam, layer.arMarkRam.size() + take);
        for (size_t i = 0; i < take; ++i)
            layer.add_mark(part.layer.arMarkRam[i]);
        layer.hitsNotMarked += part.layer.hitsNotMarked + (part.layer.size() - take);
        layer.flagIncomplete = layer.flagIncomplete || part.layer.flagIncomplete;
    }
    facts.lines = lineFeeds + (lastByte != '\n' ? 1 : 0);
    return layer;
}

} // namespace troskar
