#ifndef TROSKAR_FILEBYTES_P_H
#define TROSKAR_FILEBYTES_P_H

#include <QString>

#include <memory>

namespace troskar {

// A reusable buffer that holds the whole content of one file at a time. Small files are read
// rather than mapped: unmapping costs every thread of the process a TLB flush.
class FileBytes
{
public:
    // Files up to this size are read into the buffer.
    static constexpr unsigned long long kReadLimit = 16ull << 20;

    enum Outcome { Read, Failed, TooLarge };

    // Reads the regular file at path: Failed when it cannot be opened or is no regular file,
    // TooLarge when it has grown past the limit since it was listed. A file that shrinks
    // meanwhile gives the bytes that were there.
    Outcome read(const QString& path);
    const char* data() const { return buffer.get(); }
    unsigned long long size() const { return length; }

private:
    std::unique_ptr<char[]> buffer;
    unsigned long long capacity = 0;
    unsigned long long length = 0;
};

} // namespace troskar

#endif
