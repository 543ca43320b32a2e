#include "FileBytes_p.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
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

} // namespace

FileBytes::Outcome FileBytes::read(const QString& path)
{
    length = 0;
    // non-blocking, so that a FIFO put in the file's place cannot stall the open
    Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return Failed;
    struct stat st;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Failed;
    const unsigned long long want = static_cast<unsigned long long>(st.st_size);
    if (want > kReadLimit)
        return TooLarge;
    if (want > capacity) {
        // grow by doubling: fewer fresh pages to fault in as ever larger files come
        const unsigned long long grown = std::min(kReadLimit, std::max(want, std::max(capacity * 2, kMinCapacity)));
        buffer.reset();
        buffer.reset(new char[grown]);
        capacity = grown;
    }
    while (length < want) {
        const ssize_t got = ::read(file.fd, buffer.get() + length, static_cast<size_t>(want - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failed;
        if (got == 0)
            break; // the file shrank
        length += static_cast<unsigned long long>(got);
    }
    return Read;
}

} // namespace troskar
