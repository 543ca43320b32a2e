#ifndef ORV_LUMEX_FOLDERNAMES_H
#define ORV_LUMEX_FOLDERNAMES_H

#include <orv/MappedAllocator.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace orv {

// The names of a folder as read from the disk, kept as their bytes in blocks (a name's length in
// the byte before it) with a table of their hashes: about a third of the room of a QString per
// name. A name is decoded (QFile::decodeName) only where it is compared or handed out; one of
// ASCII bytes only is compared as it is. Lookups compare the decoded texts, so a name matches the
// QString the folder's model made of the same bytes.
class ORV_LUMEX_EXPORT FolderNames
{
public:
    FolderNames();
    ~FolderNames();
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    // a name of at most 255 bytes (a file name's most), without its end
    void add(const char* bytes, int length);
    int count() const { return static_cast<int>(refs.size()); }
    QString name(int i) const;
    // makes the table of the names' hashes: after the last add, before find
    void index();
    // the name equal to the text, -1 for none
    int find(const QString& text) const;

private:
    const unsigned char* at(int i) const;
    bool equals(int i, const QString& text) const;

    // large blocks and lists are mappings of their own: the looking thread's heap keeps no room of them
    template <typename T>
    using Mapped = std::vector<T, MappedAllocator<T>>;
    std::vector<Mapped<unsigned char>> blocks;
    int size = 0; // of the last block
    int used = 0; // bytes used in it
    // per name: its block (high bits) and the offset of its length byte (low 18 bits)
    Mapped<std::uint32_t> refs;
    Mapped<std::uint32_t> hashes;
    Mapped<std::uint32_t> table; // name + 1 per slot, 0 for an empty one
};

} // namespace orv

#endif
