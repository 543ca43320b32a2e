/*
 * Finds the rows whose name equals a file name given as raw bytes, using an open-addressing hash
 * table built once from the list of names. ASCII bytes are hashed and compared as they are, so
 * only other names pay for decoding.
 */
#include <orv/lumex/FolderNames.h>

#include <QByteArray>
#include <QFile>
#include <QLatin1String>

#include <algorithm>

namespace orv {

namespace {

bool isAscii(const char* bytes, int length)
{
    return std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// FNV-1a over UTF-16 units: an ASCII byte is its own unit, so both forms of a name hash alike
template <typename Unit>
std::uint32_t hashUnits(const Unit* units, int length)
{
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < length; ++i) {
        h ^= static_cast<std::uint32_t>(units[i]);
        h *= 16777619u;
    }
    return h;
}

std::uint32_t hashText(const QString& text)
{
    return hashUnits(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

} // namespace

// The table's size is a power of two at least twice the row count, 256 for 100 rows, so masking
// replaces a division and an empty slot ends each probe. Slots hold row + 1, leaving 0 for empty.
FolderNames::FolderNames(const QList<QString>& rows) : names(rows)
{
    const size_t n = static_cast<size_t>(names.size());
    hashes.resize(n);
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    table.assign(size, 0);
    for (size_t r = 0; r < n; ++r) {
        hashes[r] = hashText(names.at(static_cast<int>(r)));
        size_t slot = hashes[r] & (size - 1);
        while (table[slot] != 0)
            slot = (slot + 1) & (size - 1);
        table[slot] = static_cast<std::uint32_t>(r + 1);
    }
}

FolderNames::~FolderNames() = default;

// found needs an element for each row. The probe goes on after a match, so duplicate names are all
// marked.
bool FolderNames::markRows(const char* bytes, int length, std::vector<bool>& found) const
{
    const bool ascii = isAscii(bytes, length);
    const QString decoded = ascii ? QString() : QFile::decodeName(QByteArray::fromRawData(bytes, length));
    const std::uint32_t h =
        ascii ? hashUnits(reinterpret_cast<const unsigned char*>(bytes), length) : hashText(decoded);
    const size_t mask = table.size() - 1;
    bool any = false;
    for (size_t slot = h & mask; table[slot] != 0; slot = (slot + 1) & mask) {
        const size_t r = table[slot] - 1;
        if (hashes[r] != h)
            continue;
        const QString& name = names.at(static_cast<int>(r));
        if (ascii ? name == QLatin1String(bytes, length) : name == decoded) {
            found[r] = true;
            any = true;
        }
    }
    return any;
}

} // namespace orv
