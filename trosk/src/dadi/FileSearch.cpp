#include "FileSearch_p.h"

#include "FileBytes_p.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XDadiStats.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>
#include <orv/dadi/XContentPrefilter.h>

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>

namespace troskar {

namespace {

constexpr unsigned long long kMaxLineLength = 0x10000;

// What a file with hits adds: its lines, and whether it reads as binary (the reader's rule).
struct HitFileFacts
{
    unsigned long long lines = 0;
    bool binary = false;
};

unsigned long long countLineFeeds(const char* data, unsigned long long size)
{
    return orv::dadi::XContentPrefilter::countLineFeeds(data, static_cast<long long>(size));
}

void readHitFileFacts(const char* data, unsigned long long size, HitFileFacts& facts)
{
    facts.binary = orv::XLineReaderDA::looksBinary(data, size);
    // a last line without a line feed counts as well
    facts.lines = countLineFeeds(data, size) + (size > 0 && data[size - 1] != '\n' ? 1 : 0);
}

// The hits of a file read into memory; no fault is possible.
orv::dadi::XRamLayer searchRead(orv::dadi::XContentFilter& filter, const FileBytes& bytes, HitFileFacts& facts)
{
    orv::dadi::XRamLayer layer = filter.dadi_in_memory(0, bytes.data(), bytes.size(), false);
    if (layer)
        readHitFileFacts(bytes.data(), bytes.size(), facts);
    return layer;
}

// The hits of a mapped file; empty when the file shrank while it was read.
orv::dadi::XRamLayer searchMapped(orv::dadi::XContentFilter& filter, const orv::XLineReaderDA& reader,
                                  HitFileFacts& facts)
{
    orv::dadi::XRamLayer layer = filter.dadi(0, reader);
    filter.seekHome();
    if (!layer)
        return layer;
    if (!orv::XFileMapper::runGuarded(
            [&] { readHitFileFacts(reader.getMemory(), reader.getMemorySize(), facts); })) {
        layer = orv::dadi::XRamLayer(); // its marks may point past the end now
        layer.flagIncomplete = true;
    }
    return layer;
}

// True when every unit of the search lies within one line: a file can then be searched chunk
// by chunk, each chunk ending at a line end.
bool searchesLines(const orv::dadi::XContentFilter& filter)
{
    return filter.flagRegEx || filter.scope == orv::dadi::XContentFilter::Paragraph
           || filter.scope == orv::dadi::XContentFilter::Sentence;
}

// The hits of data[0, size) into out, at most limit of them kept as marks, the rest counted.
void searchWithLimit(orv::dadi::XContentFilter& filter, const char* data, unsigned long long size,
                     unsigned long long limit, orv::dadi::XRamLayer& out)
{
    struct Restore
    {
        orv::dadi::XContentFilter& filter;
        unsigned long long limit;
        ~Restore() { filter.markLimit = limit; }
    } restore{filter, filter.markLimit};
    filter.markLimit = limit;
    filter.dadi_in_memory_into(out, data, size);
}

// The hits of a large file read chunk by chunk; outcome tells whether that was possible.
orv::dadi::XRamLayer searchChunks(const QString& path, orv::dadi::XContentFilter& filter, FileBytes& buffer,
                                  const orv::dadi::XContentPrefilter* screen, HitFileFacts& facts,
                                  FileBytes::ChunksOutcome& outcome)
{
    orv::dadi::XRamLayer layer;
    orv::dadi::XRamLayer part; // one chunk's hits; its room is kept from chunk to chunk
    bool first = true;
    char lastByte = '\n';
    unsigned long long lineFeeds = 0;
    const bool screened = screen && screen->isActive();
    outcome = buffer.readLineChunks(path, [&](const char* data, unsigned long long size, unsigned long long offset) {
        if (first)
            facts.binary = orv::XLineReaderDA::looksBinary(data, size);
        first = false;
        lastByte = data[size - 1];
        // one pass counts the line feeds and screens the chunk
        if (screened) {
            if (!screen->mayOccur(data, static_cast<long long>(size), lineFeeds))
                return true;
        } else {
            lineFeeds += countLineFeeds(data, size);
        }
        // The mark limit holds for the whole file: a chunk keeps no more marks than are left
        // (the first ones), the rest it counts.
        const unsigned long long limit = filter.markLimit;
        const unsigned long long room = limit - std::min(limit, layer.size());
        searchWithLimit(filter, data, size, room, part);
        const size_t take = static_cast<size_t>(std::min<unsigned long long>(part.size(), room));
        for (size_t i = 0; i < take; ++i) {
            orv::dadi::XRam mark = part.arMarkRam[i];
            mark.start += static_cast<long long>(offset);
            mark.end += static_cast<long long>(offset);
            layer.add_mark(mark);
        }
        layer.hitsNotMarked += part.hitsNotMarked + (part.size() - take);
        layer.flagIncomplete = layer.flagIncomplete || part.flagIncomplete;
        return true;
    });
    facts.lines = lineFeeds + (lastByte != '\n' ? 1 : 0);
    return layer;
}

void countUnread(orv::XDadiStats* stats)
{
    if (stats)
        stats->filesUnread += 1;
}

// Reads and searches the file at the path given by its bytes; the result carries no file
// information yet. The path is made a text only for a file too large to be read whole.
FileResult searchPath(const QByteArray& pathBytes, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                      FileBytes& buffer, const char* prefix, const orv::dadi::XContentPrefilter* screen,
                      int folder = -1, int nameOffset = 0)
{
    FileResult result;
    // Files up to the limit are read; larger ones (also those that grew past it) are read in
    // chunks of whole lines when the search looks at lines only, else mapped.
    const bool byLines = searchesLines(filter);
    const FileBytes::Outcome outcome =
        buffer.read(pathBytes, screen, byLines ? FileBytes::LeaveLarge : FileBytes::ScreenLarge, folder, nameOffset);
    if (outcome == FileBytes::Absent) {
        if (stats)
            stats->bytes += buffer.bytesSeen();
        return result;
    }
    if (outcome == FileBytes::Failed) {
        orv::logError("$, problems with <<<$>>>", prefix, QFile::decodeName(pathBytes));
        countUnread(stats);
        return result;
    }
    const QString path = outcome == FileBytes::Read ? QString() : QFile::decodeName(pathBytes);
    HitFileFacts facts;
    orv::dadi::XRamLayer layer;
    unsigned long long bytes = 0;
    bool searched = false;
    if (outcome == FileBytes::Read) {
        bytes = buffer.size();
        layer = searchRead(filter, buffer, facts);
        searched = true;
    } else if (byLines) {
        FileBytes::ChunksOutcome read = FileBytes::ChunksFailed;
        layer = searchChunks(path, filter, buffer, screen, facts, read);
        if (read == FileBytes::ChunksFailed) {
            orv::logError("$, problems with <<<$>>>", prefix, path);
            countUnread(stats);
            return result;
        }
        bytes = buffer.bytesSeen();
        searched = read == FileBytes::ChunksRead; // else a line too long for the buffer
    }
    if (!searched) {
        orv::XLineReaderDA reader;
        if (!reader.openFile(path, kMaxLineLength, false)) {
            orv::logError("$, problems with <<<$>>>", prefix, path);
            countUnread(stats);
            return result;
        }
        bytes = reader.getMemorySize();
        layer = searchMapped(filter, reader, facts);
    }
    if (stats)
        stats->bytes += bytes;
    filter.seekHome();
    if (layer.isIncomplete() && stats)
        stats->filesIncomplete += 1;
    if (!layer && !layer.isIncomplete())
        return result;
    if (stats && layer)
        stats->lines += facts.lines;
    layer.set_binary_file(facts.binary);
    layer.lineAccess = nullptr; // nothing of the file stays open
    result.ramLayer = std::move(layer);
    return result;
}

} // namespace

FileResult searchOneFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix, const orv::dadi::XContentPrefilter* screen)
{
    filter.seekHome();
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
    FileResult result = searchPath(path, filter, stats, buffer, prefix, screen);
    if (result.isKept())
        result.fileInfo = file;
    return result;
}

FileResult searchOnePath(const QString& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix, const orv::dadi::XContentPrefilter* screen)
{
    filter.seekHome();
    if (stats)
        stats->filesTotal += 1;
    FileResult result = searchPath(QFile::encodeName(path), filter, stats, buffer, prefix, screen);
    if (result.isKept())
        result.fileInfo = QFileInfo(path);
    return result;
}

FileResult searchOneBytePath(const QByteArray& path, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                             FileBytes& buffer, const char* prefix, const orv::dadi::XContentPrefilter* screen,
                             int folder, int nameOffset)
{
    filter.seekHome();
    if (stats)
        stats->filesTotal += 1;
    return searchPath(path, filter, stats, buffer, prefix, screen, folder, nameOffset);
}

} // namespace troskar
