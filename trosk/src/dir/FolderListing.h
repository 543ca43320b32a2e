#ifndef TROSKAR_FOLDERLISTING_H
#define TROSKAR_FOLDERLISTING_H

#include <orv/MappedAllocator.h>

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace troskar {

// The entries of one folder in a compact form: the names in blocks (a name of Latin-1 characters
// one byte each, any other in UTF-16), per entry its size, its time and whether it is a folder.
// Made on any thread, read-only once made (shared between threads).
class FolderListing
{
public:
    enum SortKey { BY_NAME = 0, BY_TIME = 1, BY_SIZE = 2 };

    struct Options
    {
        bool hidden = false; // names starting with a dot
        SortKey key = BY_NAME;
        bool ascending = true;  // false reverses the order; folders stay first
        bool ignoreCase = true; // names compared in lower case
    };

    struct Entry
    {
        std::int64_t size = 0;
        std::int64_t modifiedMs = 0;  // since the epoch
        std::uint32_t nameAt = 0;     // the name's block (high bits) and its byte in it (low 18 bits)
        std::uint16_t nameLength = 0; // in characters (UTF-16 units)
        bool dir = false;
        bool wide = false; // the name in UTF-16, else in Latin-1
    };

    // Lists the folder as QDir lists folders and files without "." and "..": sockets, pipes,
    // devices and broken links are left out, links count as what they lead to; sorted with the
    // folders first. An unreadable folder gives an empty listing. When `current` is given, the
    // listing stops (empty) as soon as it no longer holds `mine`.
    static std::shared_ptr<FolderListing> list(const QString& folder, const Options& options,
                                               const std::atomic<unsigned long long>* current = nullptr,
                                               unsigned long long mine = 0);
    // The folder listed again: `previous` itself when it is a listing of the folder with the same
    // options and the folder holds the same entries (names, sizes, times, kinds) as then, else a new
    // listing. The entries are looked at without being kept: a folder listed again unchanged takes
    // no second room.
    static std::shared_ptr<const FolderListing> again(std::shared_ptr<const FolderListing> previous,
                                                      const QString& folder, const Options& options,
                                                      const std::atomic<unsigned long long>* current = nullptr,
                                                      unsigned long long mine = 0);
    // Whether the folder holds more than `limit` entries ("." and ".." not counted); only names are read.
    static bool holdsMoreThan(const QString& folder, int limit);
    // "yyyy/MM/dd - hh:mm" in local time
    static QString dateText(std::int64_t modifiedMs);

    const QString& folder() const { return path; }
    int count() const { return static_cast<int>(entries.size()); }
    const Entry& at(int row) const { return entries[static_cast<size_t>(row)]; }
    QString nameString(int row) const;
    QFileInfo fileInfo(int row) const;
    int folders() const { return dirCount; }
    int files() const { return count() - dirCount; }

private:
    QString path;
    // large blocks and lists are mappings of their own: the worker's heap keeps no room of them
    using Bytes = std::vector<unsigned char, orv::MappedAllocator<unsigned char>>;
    std::vector<Bytes> names;
    std::vector<Entry, orv::MappedAllocator<Entry>> entries;
    int dirCount = 0;
    Options made;
    // the sum of the entries' digests of their names, sizes, times and kinds
    std::uint64_t digest = 0;
};

} // namespace troskar

#endif
