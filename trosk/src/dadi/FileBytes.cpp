#include "FileBytes_p.h"

#include <orv/dadi/XContentPrefilter.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace troskar {

namespace {

constexpr unsigned long long kMinCapacity = 256ull << 10;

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

} // namespace

void FileBytes::reserve(unsigned long long want)
{
    if (want <= capacity)
        return;
    // grow by doubling: fewer fresh pages to fault in as ever larger files come
    const unsigned long long grown = std::min(kReadLimit, std::max(want, std::max(capacity * 2, kMinCapacity)));
    buffer.reset();
    buffer.reset(new char[grown]);
    capacity = grown;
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

int FileBytes::screenBlocks(int fd, unsigned long long fileSize, const orv::dadi::XContentPrefilter& screen)
{
    // The last bytes of a block are kept in front of the next one: a term may span both.
    const unsigned long long keep = static_cast<unsigned long long>(std::max(0, screen.overlap()));
    reserve(kBlock + keep);
    char* block = buffer.get();
    unsigned long long carried = 0;
    unsigned long long offset = 0;
    while (offset < fileSize) {
        const long long got = readAt(fd, offset, block + carried, std::min(kBlock, fileSize - offset));
        if (got < 0)
            return Error;
        if (got == 0)
            break;
        offset += static_cast<unsigned long long>(got);
        seen = offset;
        const unsigned long long filled = carried + static_cast<unsigned long long>(got);
        if (screen.mayOccur(block, static_cast<long long>(filled)))
            return Maybe;
        carried = std::min(keep, filled);
        std::memmove(block, block + filled - carried, static_cast<size_t>(carried));
    }
    return Clear;
}

FileBytes::Outcome FileBytes::read(const QString& path, const orv::dadi::XContentPrefilter* screen)
{
    length = 0;
    seen = 0;
    // non-blocking, so that a FIFO put in the file's place cannot stall the open
    Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return Failed;
    struct stat st;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Failed;
    const unsigned long long want = static_cast<unsigned long long>(st.st_size);
    const bool screened = screen && screen->isActive();
    if (screened && want > kBlock) {
        const int found = screenBlocks(file.fd, want, *screen);
        if (found == Error)
            return Failed;
        if (found == Clear)
            return Absent;
    }
    if (want > kReadLimit)
        return TooLarge;
    reserve(want);
    const long long got = readAt(file.fd, 0, buffer.get(), want);
    if (got < 0)
        return Failed;
    length = static_cast<unsigned long long>(got);
    seen = std::max(seen, length);
    if (screened && want <= kBlock && !screen->mayOccur(buffer.get(), static_cast<long long>(length)))
        return Absent;
    return Read;
}

} // namespace troskar
