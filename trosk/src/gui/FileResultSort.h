#ifndef TROSKAR_FILERESULTSORT_H
#define TROSKAR_FILERESULTSORT_H

#include <dadi/FileResult.h>

#include <QDateTime>
#include <QFileInfo>

#include <cstdint>
#include <memory>
#include <vector>

namespace troskar {

struct SortKeys;

// The result table's sort of one list of entries (FileResult or QFileInfo). The first sort by
// a column orders all entries by its keys; every later sort by that column, either way, is one
// pass over that order. Equal keys keep their list order in both directions. Keys are kept
// until clear().
class FileResultSort
{
public:
    using RowIndex = std::uint32_t;

    FileResultSort();
    ~FileResultSort();
    FileResultSort(const FileResultSort&) = delete;
    FileResultSort& operator=(const FileResultSort&) = delete;

    // Forgets the keys: the list has changed.
    void clear();
    // Takes the keys of another sorter of the same list (one made on another thread).
    void swap(FileResultSort& other) noexcept { m_keys.swap(other.m_keys); }
    // Writes order (row -> list position) for the entries sorted by a column of the table;
    // leaves it as it is for a column without keys.
    template <typename T>
    void sort(std::vector<T>& items, int column, bool ascending, std::vector<RowIndex>& order);

    // A result handed in by the bytes of its path gets its file information when first asked
    // for: the search makes none for rows that are never shown, sorted by a file column or
    // opened. The list's entries are the model's own, whatever the constness of the caller.
    static const QFileInfo& infoOf(const FileResult& r);
    static const QFileInfo& infoOf(const QFileInfo& fi) { return fi; }
    // The size and the time of the last change of an entry's file, also of a path past the
    // system's path limit, which QFileInfo cannot read (0 and an invalid time when unreadable).
    static qint64 sizeOf(const QFileInfo& fi);
    static QDateTime modifiedOf(const QFileInfo& fi);

private:
    struct Steps;

    std::unique_ptr<SortKeys> m_keys;
};

} // namespace troskar

#endif
