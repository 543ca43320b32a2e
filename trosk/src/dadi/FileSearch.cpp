#include "FileSearch_p.h"

#include "FileBytes_p.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XDadiStats.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <algorithm>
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

void readHitFileFacts(const char* data, unsigned long long size, HitFileFacts& facts)
{
    facts.binary = orv::XLineReaderDA::looksBinary(data, size);
    const char* pos = data;
    const char* end = data + size;
    while (pos < end) {
        const void* lf = std::memchr(pos, '\n', static_cast<size_t>(end - pos));
        ++facts.lines;
        if (lf == nullptr)
            break;
        pos = static_cast<const char*>(lf) + 1;
    }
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
            [&] { readHitFileFacts(reader.getMemory(), reader.getMemorySize(), facts); }))
        layer = orv::dadi::XRamLayer(); // its marks may point past the end now
    return layer;
}

} // namespace

FileResult searchOneFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                         FileBytes& buffer, const char* prefix)
{
    FileResult result;
    filter.seekHome();
    // FIFOs, devices and folders are never opened
    if (!file.isFile()) {
        orv::logDebug("$, IS NOT A FILE <<<$>>>", prefix, orv::qt::toString(file));
        return result;
    }
    if (stats)
        stats->filesTotal += 1;
    const qint64 listedSize = file.size();
    if (listedSize <= 0)
        return result;

    // Files up to the limit are read, larger ones (also those that grew past it) mapped.
    const QString path = file.absoluteFilePath();
    FileBytes::Outcome outcome = FileBytes::TooLarge;
    if (static_cast<unsigned long long>(listedSize) <= FileBytes::kReadLimit)
        outcome = buffer.read(path);
    HitFileFacts facts;
    orv::dadi::XRamLayer layer;
    if (outcome == FileBytes::Read) {
        if (stats)
            stats->bytes += buffer.size();
        layer = searchRead(filter, buffer, facts);
    } else if (outcome == FileBytes::TooLarge) {
        orv::XLineReaderDA reader;
        if (!reader.openFile(path, kMaxLineLength, false)) {
            orv::logError("$, problems with <<<$>>>", prefix, path);
            return result;
        }
        if (stats)
            stats->bytes += reader.getMemorySize();
        layer = searchMapped(filter, reader, facts);
    } else {
        orv::logError("$, problems with <<<$>>>", prefix, path);
        return result;
    }
    filter.seekHome();
    if (!layer)
        return result;
    if (stats)
        stats->lines += facts.lines;
    layer.set_binary_file(facts.binary);
    layer.lineAccess = nullptr; // nothing of the file stays open
    result.ramLayer = std::move(layer);
    result.fileInfo = file;
    return result;
}

} // namespace troskar
