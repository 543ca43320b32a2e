#ifndef TROSKAR_FILEBYTES_P_H
#define TROSKAR_FILEBYTES_P_H

#include <QString>

#include <algorithm>
#include <functional>

namespace orv {
namespace dadi {
class XContentPrefilter;
}
} // namespace orv

namespace troskar {

// A reusable buffer that holds the whole content of one file at a time. Small files are read
// rather than mapped: unmapping costs every thread of the process a TLB flush.
class FileBytes
{
public:
    // Files up to this size are read into the buffer.
    static constexpr unsigned long long kReadLimit = 4ull << 20;
    // Files are screened in blocks of this size, each still in the cache when it is looked at.
    static constexpr unsigned long long kBlock = 256ull << 10;
    static constexpr unsigned long long kCapacity = kReadLimit + (2ull << 20); // room for a block and its carry
    // Reads of line chunks go to a buffer offset of this alignment.
    static constexpr unsigned long long kAlign = 4096;

    // Absent: the screen found none of the terms, the file needs no search.
    enum Outcome { Read, Failed, TooLarge, Absent };

    // Reads the file at path, known as a regular file: Failed when it cannot be opened or
    // read or is no regular file, TooLarge when it is (or has grown) past the limit (with
    // LeaveLarge: past one block). It is read
    // block by block (no stat for a file of one block); with an active screen each block is
    // looked at as it comes, and a file in which no term can occur is Absent (a large one
    // screened to its end, unless large files are left to the caller: it reads them in chunks
    // and screens each one, and no byte of them is read twice).
    enum Large { ScreenLarge, LeaveLarge };
    Outcome read(const QString& path, const orv::dadi::XContentPrefilter* screen = nullptr, Large large = ScreenLarge);
    // The same for the bytes of the path: no text is made of it. With an open folder (>= 0)
    // the file is opened relative to it by its name, from nameOffset in path on.
    Outcome read(const QByteArray& path, const orv::dadi::XContentPrefilter* screen = nullptr,
                 Large large = ScreenLarge, int folder = -1, int nameOffset = 0);
    const char* data() const { return buffer; }

    // Takes a chunk of a file: its bytes, their size and their offset in the file; false stops.
    using Chunk = std::function<bool(const char* data, unsigned long long size, unsigned long long offset)>;
    enum ChunksOutcome { ChunksRead, ChunksFailed, ChunksShort };
    // Reads the regular file at path in chunks that end at line ends (the last one at the end
    // of the file, as far as it reached when it was opened), each still in the cache when it is
    // handed to take. A line longer than the buffer's window is handed in windows, each right
    // after the one before: chunkCut() tells take that its chunk ends inside the line.
    // ChunksShort: the file ended before the size it had when it was opened (it shrank
    // meanwhile); what was there was handed.
    ChunksOutcome readLineChunks(const QString& path, const Chunk& take);
    // The same for the lines of the open regular file fd (of size bytes) that start in
    // [begin, end): the first chunk starts at the first line start at or past begin, the last
    // one ends before the first line start at or past end (at the end of the file at the latest).
    ChunksOutcome readLineChunks(int fd, unsigned long long size, unsigned long long begin, unsigned long long end,
                                 const Chunk& take);
    // True while take holds a chunk that ends inside a line longer than the window.
    bool chunkCut() const { return cut; }
    // For tests: a smaller window for a line (at least two pages, at most the buffer).
    void setLineWindow(unsigned long long bytes) { window = std::min(std::max(bytes, 2 * kAlign), kCapacity); }
    unsigned long long lineWindow() const { return window; }
    // Opens the regular file at path for reading: -1 when that fails or it is no regular
    // file; size becomes its size.
    static int openRegular(const QString& path, unsigned long long& size);
    unsigned long long size() const { return length; }
    // Bytes looked at by the last read: the file's size when it was screened out.
    unsigned long long bytesSeen() const { return seen; }

    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

private:
    // Maps the buffer on first use; false when no memory is left.
    bool reserve();
    // The buffer up to end, made writable ahead of a read into it.
    char* writable(unsigned long long end);
    // Reads up to want bytes from offset into the buffer at to; the number read, -1 on an error.
    long long readAt(int fd, unsigned long long offset, char* to, unsigned long long want);
    // One read of up to want bytes at offset; the number read, -1 on an error.
    static long long readSome(int fd, unsigned long long offset, char* to, unsigned long long want);
    // Skips the rest of the line that goes on at offset: the offset of the next line start,
    // or stop when there is none before it; -1 on an error, kShrank when the file ends before stop.
    static constexpr long long kShrank = -2;
    long long nextLineStart(int fd, unsigned long long stop, unsigned long long offset);
    // Whether some term may occur in the rest of the file from offset on, read block by block;
    // the carried bytes before offset stand at the front of the buffer.
    int screenRest(int fd, unsigned long long offset, unsigned long long carried,
                   const orv::dadi::XContentPrefilter& screen);

    char* buffer = nullptr; // kCapacity bytes, mapped once
    unsigned long long mapped = 0;
    unsigned long long populated = 0; // bytes at the front already backed by pages
    unsigned long long length = 0;
    unsigned long long seen = 0;
    unsigned long long window = kCapacity; // bytes of a line held at once
    bool cut = false;
};

} // namespace troskar

#endif
