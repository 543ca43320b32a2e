#include <orv/lumex/FolderNames.h>

#include <QByteArray>
#include <QFile>
#include <QLatin1String>

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

// the bytes before a name that hold its length
constexpr int LENGTH_BYTES = 2;
// The first block is small, each next one twice as large up to LARGEST_BLOCK.
constexpr int FIRST_BLOCK = 1 << 12;
constexpr int BLOCK_BITS = 18;
constexpr int LARGEST_BLOCK = 1 << BLOCK_BITS;
constexpr std::uint32_t OFFSET_MASK = (1u << BLOCK_BITS) - 1;

bool isAscii(const unsigned char* bytes, int length)
{
    return std::all_of(bytes, bytes + length, [](unsigned char c) { return c < 0x80; });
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

FolderNames::FolderNames() = default;

FolderNames::~FolderNames() = default;

void FolderNames::add(const char* bytes, int length)
{
    length = std::max(0, std::min(length, 0xffff));
    if (used + LENGTH_BYTES + length > size) {
        size =
            std::max(std::min(LARGEST_BLOCK, FIRST_BLOCK << std::min<size_t>(blocks.size(), 8)), LENGTH_BYTES + length);
        blocks.emplace_back();
        blocks.back().reserve(static_cast<size_t>(size));
        used = 0;
    }
    blocks.back().resize(static_cast<size_t>(used + LENGTH_BYTES + length));
    unsigned char* to = blocks.back().data() + used;
    to[0] = static_cast<unsigned char>(length & 0xff);
    to[1] = static_cast<unsigned char>(length >> 8);
    std::memcpy(to + LENGTH_BYTES, bytes, static_cast<size_t>(length));
    refs.push_back(static_cast<std::uint32_t>((blocks.size() - 1) << BLOCK_BITS) | static_cast<std::uint32_t>(used));
    used += LENGTH_BYTES + length;
}

const unsigned char* FolderNames::at(int i) const
{
    const std::uint32_t ref = refs[static_cast<size_t>(i)];
    return blocks[ref >> BLOCK_BITS].data() + (ref & OFFSET_MASK);
}

QString FolderNames::name(int i) const
{
    const unsigned char* n = at(i);
    const int length = n[0] | (n[1] << 8);
    const char* bytes = reinterpret_cast<const char*>(n + LENGTH_BYTES);
    if (isAscii(n + LENGTH_BYTES, length))
        return QString::fromLatin1(bytes, length);
    return QFile::decodeName(QByteArray::fromRawData(bytes, length));
}

bool FolderNames::equals(int i, const QString& text) const
{
    const unsigned char* n = at(i);
    const int length = n[0] | (n[1] << 8);
    if (isAscii(n + LENGTH_BYTES, length))
        return text == QLatin1String(reinterpret_cast<const char*>(n + LENGTH_BYTES), length);
    return text == name(i);
}

void FolderNames::index()
{
    const size_t n = refs.size();
    hashes.assign(n, 0);
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    table.assign(size, 0);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* at = this->at(static_cast<int>(i));
        const int length = at[0] | (at[1] << 8);
        if (isAscii(at + LENGTH_BYTES, length))
            hashes[i] = hashUnits(at + LENGTH_BYTES, length);
        else
            hashes[i] = hashText(name(static_cast<int>(i)));
        size_t slot = hashes[i] & (size - 1);
        while (table[slot] != 0)
            slot = (slot + 1) & (size - 1);
        table[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

int FolderNames::find(const QString& text) const
{
    if (table.empty())
        return -1;
    const std::uint32_t h = hashText(text);
    const size_t mask = table.size() - 1;
    for (size_t slot = h & mask; table[slot] != 0; slot = (slot + 1) & mask) {
        const int i = static_cast<int>(table[slot] - 1);
        if (hashes[static_cast<size_t>(i)] == h && equals(i, text))
            return i;
    }
    return -1;
}

} // namespace orv
