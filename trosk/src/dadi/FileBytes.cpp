#include "FileBytes_p.h"

#include <orv/FileNames.h>
#include <orv/XPagesAhead.h>
#include <orv/dadi/XContentPrefilter.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace troskar {

namespace {


// Closes the descriptor when the read is done.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

enum Screened { Clear = 0, Maybe = 1, Error = -1 };

// Opens the file at path for reading, also below folders deeper than the kernel's path limit.
// Non-blocking, so that a FIFO put in the file's place cannot stall the open.
int openForReading(const QByteArray& path)
{
    return orv::openLongPath(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int openForReading(const QString& path)
{
    return openForReading(QFile::encodeName(path));
}

} // namespace

FileBytes::~FileBytes()
{
    if (buffer)
        ::munmap(buffer, static_cast<size_t>(mapped));
}

bool FileBytes::reserve()
{
    if (buffer)
        return true;
    // Small pages, touched as files need them: a worker that meets only small files keeps a
    // few of them (a huge page would be 2 MiB per worker).
    const size_t want = static_cast<size_t>(kCapacity);
    void* area = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return false;
    buffer = static_cast<char*>(area);
    mapped = want;
    return true;
}

char* FileBytes::writable(unsigned long long end)
{
    // A page first touched by a read costs a fault of its own; one call backs a block of them
    // at a fraction of that. Where the kernel cannot, the read's faults back them.
    if (end > populated) {
        const unsigned long long to = std::min(mapped, (end + kBlock - 1) / kBlock * kBlock);
        orv::backPages(buffer + populated, static_cast<size_t>(to - populated));
        populated = to;
    }
    return buffer;
}

long long FileBytes::readAt(int fd, unsigned long long offset, char* to, unsigned long long want)
{
    unsigned long long got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, to + got, static_cast<size_t>(want - got), static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break; // the file shrank
        got += static_cast<unsigned long long>(n);
    }
    return static_cast<long long>(got);
}

long long FileBytes::readSome(int fd, unsigned long long offset, char* to, unsigned long long want)
{
    for (;;) {
        const ssize_t n = ::pread(fd, to, static_cast<size_t>(want), static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR)
            return static_cast<long long>(n);
    }
}

int FileBytes::screenRest(int fd, unsigned long long offset, unsigned long long carried,
                          const orv::dadi::XContentPrefilter& screen)
{
    // The last bytes of a block are kept in front of the next one: a term may span both.
    const unsigned long long keep = static_cast<unsigned long long>(std::max(0, screen.overlap()));
    for (;;) {
        const long long got = readSome(fd, offset, writable(carried + kBlock) + carried, kBlock);
        if (got < 0)
            return Error;
        if (got == 0)
            return Clear;
        offset += static_cast<unsigned long long>(got);
        seen = offset;
        const unsigned long long filled = carried + static_cast<unsigned long long>(got);
        if (screen.mayOccur(buffer, static_cast<long long>(filled)))
            return Maybe;
        if (static_cast<unsigned long long>(got) < kBlock)
            return Clear; // a short read of a regular file: its end
        carried = std::min(keep, filled);
        std::memmove(buffer, buffer + filled - carried, static_cast<size_t>(carried));
    }
}

FileBytes::Outcome FileBytes::read(const QString& path, const orv::dadi::XContentPrefilter* screen, Large large)
{
    return read(QFile::encodeName(path), screen, large);
}

FileBytes::Outcome FileBytes::read(const QByteArray& path, const orv::dadi::XContentPrefilter* screen, Large large,
                                   int folder, int nameOffset)
{
    length = 0;
    seen = 0;
    // The walk knew the file as regular by its folder entry: a file of one block is read without
    // a stat (a short read is the end of a regular file; a FIFO or folder in its place fails the
    // read). A longer one is looked at once: a file past the limit is not read into the buffer.
    Descriptor file{folder >= 0 ? ::openat(folder, path.constData() + nameOffset, O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                                : openForReading(path)};
    if (file.fd < 0 || !reserve())
        return Failed;
    // a term longer than the carry room cannot be screened for
    const bool screened =
        screen && screen->isActive() && static_cast<unsigned long long>(screen->overlap()) <= kCapacity - kBlock;
    const unsigned long long keep = screened ? static_cast<unsigned long long>(screen->overlap()) : 0;
    // A caller that reads large files in chunks gets every file past one block that way: a
    // worker's buffer then keeps no more pages than a block and its carry.
    const unsigned long long limit = large == LeaveLarge ? kBlock : kReadLimit;
    bool mayOccur = !screened;
    bool sized = false;
    unsigned long long filled = 0;
    // screened on to the end: only a file in which some term may occur is searched
    auto screenToEnd = [&]() {
        const unsigned long long carried = std::min(keep, filled);
        std::memmove(buffer, buffer + filled - carried, static_cast<size_t>(carried));
        const int found = screenRest(file.fd, filled, carried, *screen);
        return found == Error ? Failed : found == Clear ? Absent : TooLarge;
    };
    for (;;) {
        // past the limit one more block tells whether the file is larger
        const unsigned long long want = filled < limit ? std::min(kBlock, limit - filled) : kBlock;
        const long long got = readSome(file.fd, filled, writable(filled + want) + filled, want);
        if (got < 0)
            return Failed;
        const unsigned long long from = filled > keep ? filled - keep : 0;
        filled += static_cast<unsigned long long>(got);
        seen = filled;
        if (!mayOccur && got > 0)
            mayOccur = screen->mayOccur(buffer + from, static_cast<long long>(filled - from));
        if (!sized && static_cast<unsigned long long>(got) == want) {
            sized = true;
            struct stat st;
            if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
                return Failed;
            if (static_cast<unsigned long long>(st.st_size) > limit)
                return mayOccur || large == LeaveLarge ? TooLarge : screenToEnd();
        }
        if (filled > limit) // grown meanwhile
            return mayOccur || large == LeaveLarge ? TooLarge : screenToEnd();
        if (static_cast<unsigned long long>(got) < want)
            break;
    }
    length = filled;
    return mayOccur ? Read : Absent;
}

int FileBytes::openRegular(const QString& path, unsigned long long& size)
{
    const int fd = openForReading(path);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<unsigned long long>(st.st_size);
    return fd;
}

FileBytes::ChunksOutcome FileBytes::readLineChunks(const QString& path, const Chunk& take)
{
    length = 0;
    seen = 0;
    unsigned long long size = 0;
    Descriptor file{openRegular(path, size)};
    if (file.fd < 0)
        return ChunksFailed;
    return readLineChunks(file.fd, size, 0, size, take);
}

long long FileBytes::nextLineStart(int fd, unsigned long long stop, unsigned long long offset)
{
    // lines are short as a rule: a page first, then blocks
    unsigned long long want = kAlign;
    while (offset < stop) {
        const long long got = readSome(fd, offset, buffer, std::min(want, stop - offset));
        if (got <= 0)
            return got < 0 ? -1 : kShrank;
        const void* lf = std::memchr(buffer, '\n', static_cast<size_t>(got));
        if (lf)
            return static_cast<long long>(offset) + (static_cast<const char*>(lf) - buffer) + 1;
        offset += static_cast<unsigned long long>(got);
        want = kBlock;
    }
    return static_cast<long long>(stop);
}

FileBytes::ChunksOutcome FileBytes::readLineChunks(int fd, unsigned long long size, unsigned long long begin,
                                                   unsigned long long end, const Chunk& take)
{
    length = 0;
    seen = 0;
    cut = false;
    if (!reserve())
        return ChunksFailed;
    end = std::min(end, size);
    unsigned long long base = 0; // file offset of the chunk's first byte
    if (begin > 0) {
        // the line that goes on at begin belongs to the range before; a line start at end or
        // later belongs to the next one
        const long long start = nextLineStart(fd, end, begin - 1);
        if (start == kShrank)
            return ChunksShort;
        if (start < 0)
            return ChunksFailed;
        base = static_cast<unsigned long long>(start);
    }
    unsigned long long carry = 0; // bytes of an unfinished line in front of the read bytes
    unsigned long long front = 0; // buffer offset of the carried bytes
    bool inLine = false;          // the bytes at base go on a line handed in part already
    bool shrank = false;
    while ((base < end || inLine) && base + carry < size) {
        // The new bytes go to a page border (the kernel copies page to page), the carried
        // ones right before them; a line that goes on is read on behind itself.
        const unsigned long long behind = front + carry;
        const unsigned long long to =
            behind % kAlign == 0 && behind > 0 && front < kAlign ? behind : (carry + kAlign - 1) / kAlign * kAlign;
        if (to >= window) {
            // a line longer than the window: its bytes so far are handed on, the rest follows
            cut = true;
            const bool goOn = take(buffer + front, carry, base);
            cut = false;
            if (!goOn)
                return ChunksRead;
            base += carry;
            carry = 0;
            front = 0;
            inLine = true;
            continue;
        }
        if (front + carry != to) {
            std::memmove(buffer + to - carry, buffer + front, static_cast<size_t>(carry));
            front = to - carry;
        }
        // past the range's end only its last line is looked for, in reads that grow with it
        const unsigned long long at = base + carry;
        const unsigned long long rest = at < end ? end - at + kAlign : std::max(kAlign, std::min(kBlock, carry));
        const unsigned long long want = std::min({kBlock, window - to, size - at, rest});
        const long long got = readAt(fd, at, writable(to + want) + to, want);
        if (got < 0)
            return ChunksFailed;
        char* const chunk = buffer + front;
        const unsigned long long filled = carry + static_cast<unsigned long long>(got);
        seen += static_cast<unsigned long long>(got);
        const bool last = static_cast<unsigned long long>(got) < want || base + filled >= size;
        shrank =
            shrank || (static_cast<unsigned long long>(got) < want && at + static_cast<unsigned long long>(got) < size);
        unsigned long long chunkEnd = filled;
        if (!last) {
            // the carried bytes hold no line feed: only the new ones are looked at
            const void* lf = ::memrchr(buffer + to, '\n', static_cast<size_t>(got));
            if (lf == nullptr) {
                carry = filled; // the line goes on: read more of it behind
                continue;
            }
            chunkEnd = static_cast<unsigned long long>(static_cast<const char*>(lf) - chunk) + 1;
        }
        bool done = last;
        if (base + chunkEnd > end) {
            // up to the first line start at or past the end: the line feed at end - 1 or later
            const unsigned long long from = base < end ? end - 1 - base : 0;
            const void* lf = std::memchr(chunk + from, '\n', static_cast<size_t>(chunkEnd - from));
            if (lf)
                chunkEnd = static_cast<unsigned long long>(static_cast<const char*>(lf) - chunk) + 1;
            done = true;
        }
        if (chunkEnd > 0 && !take(chunk, chunkEnd, base))
            return ChunksRead;
        carry = filled - chunkEnd;
        front += chunkEnd;
        base += chunkEnd;
        inLine = false;
        if (done)
            break;
    }
    return shrank ? ChunksShort : ChunksRead;
}

} // namespace troskar
