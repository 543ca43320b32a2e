#ifndef ORV_LUMEX_FOLDERNAMES_H
#define ORV_LUMEX_FOLDERNAMES_H

#include <orv/MappedAllocator.h>
#include <orv/lumex/lumex_export.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace orv {

// The names of a folder's rows with a table of their hashes, to find the rows of a name read from
// the disk by its bytes: a name of ASCII bytes is compared as it is, any other one decoded
// (QFile::decodeName) as the folder's model decodes it. A look at a folder reads its names one by
// one against this table and keeps none of them: about 12 bytes a row beside the rows' names,
// which are shared with the model.
class ORV_LUMEX_EXPORT FolderNames
{
public:
    explicit FolderNames(const QList<QString>& rows);
    ~FolderNames();
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    int count() const { return names.size(); }
    // marks in `found` (one flag per row) every row of the name; false when there is none
    bool markRows(const char* bytes, int length, std::vector<bool>& found) const;

private:
    // large lists are mappings of their own: the looking thread's heap keeps no room of them
    template <typename T>
    using Mapped = std::vector<T, MappedAllocator<T>>;

    QList<QString> names;
    Mapped<std::uint32_t> hashes; // by row
    Mapped<std::uint32_t> table;  // row + 1 per slot, 0 for an empty one
};

} // namespace orv

#endif
