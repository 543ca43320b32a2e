#include "FileResultModel.h"

#include <orv/Log.h>
#include <orv/StringTools.h>

#include <QApplication>
#include <QBrush>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace troskar {

namespace {

using RowIndex = std::uint32_t;

// One icon per kind of file (folder, or the lower-cased suffix): the provider looks up MIME
// types, far too slow to be asked for every cell of every paint.
class IconCache
{
public:
    static IconCache& instance()
    {
        static IconCache cache;
        return cache;
    }

    int slotFor(const QFileInfo& fi)
    {
        const QString key = fi.isDir() ? QStringLiteral("/") : fi.suffix().toLower();
        auto it = slotByKind.constFind(key);
        if (it != slotByKind.constEnd())
            return it.value();
        ++lookups;
        icons.push_back(provider.icon(fi));
        const int slot = int(icons.size()) - 1;
        slotByKind.insert(key, slot);
        return slot;
    }

    const QIcon& icon(int slot) const { return icons[std::size_t(slot)]; }

    std::size_t lookups = 0;

private:
    QFileIconProvider provider;
    QHash<QString, int> slotByKind;
    std::vector<QIcon> icons;
};

// The unit at i of a text case-folded, as QString::compare with Qt::CaseInsensitive folds it:
// simple folding per character; a letter outside the basic plane folds in its low surrogate.
ushort foldedUnit(QStringView text, qsizetype i)
{
    const ushort u = text[i].unicode();
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? ushort(u + 32) : u;
    if (QChar::isLowSurrogate(u) && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text[i - 1].unicode(), u)));
    if (QChar::isSurrogate(u))
        return u;
    return QChar::toCaseFolded(u);
}

// Appends a text case-folded in a byte form whose bytewise order is the order of the folded
// UTF-16 units: a unit below 0x80 as one byte, any other as three (0x80 | bits 12-15, then two
// bytes 0x40 | six bits). Most names take one byte per character.
void appendFolded(std::string& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort u = foldedUnit(text, i);
        if (u < 0x80) {
            out.push_back(char(u));
        } else {
            out.push_back(char(0x80 | (u >> 12)));
            out.push_back(char(0x40 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x40 | (u & 0x3F)));
        }
    }
}

std::string folded(QStringView text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    appendFolded(out, text);
    return out;
}

// Folded texts back to back in one buffer: no allocation per text.
struct FoldedTexts
{
    std::string bytes;
    std::vector<std::uint32_t> start{0}; // text i is bytes[start[i], start[i + 1])

    void append(QStringView text)
    {
        appendFolded(bytes, text);
        start.push_back(std::uint32_t(bytes.size()));
    }
    std::size_t size() const { return start.size() - 1; }
    std::string_view at(std::size_t i) const
    {
        return std::string_view(bytes.data() + start[i], start[i + 1] - start[i]);
    }
};

// Order of "folder/name" from the folded folder key (with its closing '/') and the folded name;
// the same order as comparing the folded full paths.
int compareJoined(std::string_view folderA, std::string_view nameA, std::string_view folderB,
                  std::string_view nameB)
{
    auto byteAt = [](std::string_view folder, std::string_view name, std::size_t i) {
        return static_cast<unsigned char>(i < folder.size() ? folder[i] : name[i - folder.size()]);
    };
    const std::size_t lengthA = folderA.size() + nameA.size();
    const std::size_t lengthB = folderB.size() + nameB.size();
    for (std::size_t i = 0; i < std::min(lengthA, lengthB); ++i) {
        const unsigned char a = byteAt(folderA, nameA, i);
        const unsigned char b = byteAt(folderB, nameB, i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

// A text's place in a sort: twelve bytes of it as two numbers, ordered like the bytes
// themselves (bytes past the end count as 0, so a text sorts before any longer text that begins
// with it), and the text's index. Sixteen bytes: a million of them sort in cache-sized blocks.
struct TextItem
{
    quint64 high;
    quint32 low;
    std::uint32_t index;

    bool samePrefix(const TextItem& o) const { return high == o.high && low == o.low; }
    bool operator<(const TextItem& o) const { return high != o.high ? high < o.high : low < o.low; }
};

constexpr std::size_t kPrefixBytes = 12;

// Sets the item's prefix to the text's bytes from `from` on.
void setPrefix(TextItem& item, std::string_view text, std::size_t from)
{
    item.high = 0;
    item.low = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        item.high = (item.high << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    for (std::size_t i = from + 8; i < from + kPrefixBytes; ++i)
        item.low = (item.low << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
}

struct PathItem
{
    std::uint32_t folderRank;
    std::uint32_t nameRank;
    RowIndex index;
};

// The order of folded texts. They are sorted by their first twelve bytes, then each run of
// equal bytes by the next twelve while any text of the run goes on: every comparison is one of
// two numbers, and a text is read once per round in which it is tied. equalToPrevious[p]
// tells whether the text at place p equals the one before it.
std::vector<std::uint32_t> textOrder(const FoldedTexts& texts, std::vector<bool>& equalToPrevious)
{
    const std::size_t n = texts.size();
    std::vector<TextItem> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        items[i].index = std::uint32_t(i);
        setPrefix(items[i], texts.at(i), 0);
    }
    std::sort(items.begin(), items.end());
    struct Run
    {
        std::size_t begin, end;
        std::size_t depth; // bytes the run has in common
    };
    std::vector<Run> runs;
    auto pushRuns = [&items, &runs](std::size_t begin, std::size_t end, std::size_t depth) {
        for (std::size_t i = begin; i < end;) {
            std::size_t j = i + 1;
            while (j < end && items[j].samePrefix(items[i]))
                ++j;
            if (j - i > 1)
                runs.push_back({i, j, depth});
            i = j;
        }
    };
    pushRuns(0, n, kPrefixBytes);
    equalToPrevious.assign(n, false);
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        bool goesOn = false;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const std::string_view text = texts.at(items[i].index);
            goesOn = goesOn || text.size() > run.depth;
            setPrefix(items[i], text, run.depth);
        }
        if (!goesOn) {
            for (std::size_t i = run.begin + 1; i < run.end; ++i)
                equalToPrevious[i] = true;
            continue;
        }
        std::sort(items.begin() + std::ptrdiff_t(run.begin), items.begin() + std::ptrdiff_t(run.end));
        pushRuns(run.begin, run.end, run.depth + kPrefixBytes);
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
    return order;
}

// Modification times as milliseconds since the epoch, in QDateTime's order. QFileInfo hands out
// local times, and turning each back costs a mktime under the C library's time-zone lock. Within
// one local hour of one daylight-saving state the offset from UTC is the same for every file,
// unless the zone changes it inside that hour: the offset is found once per such hour and
// checked at both ends of it; an hour whose ends disagree converts each of its files.
class EpochTimes
{
public:
    qint64 of(const QDateTime& t)
    {
        if (!t.isValid())
            return std::numeric_limits<qint64>::min();
        const qint64 local = localMSecs(t);
        const qint64 hour = floorDiv(local, kHour);
        const qint64 key = hour * 2 + (t.isDaylightTime() ? 1 : 0);
        auto it = offsetByHour.find(key);
        if (it == offsetByHour.end()) {
            const qint64 offset = local - t.toMSecsSinceEpoch();
            const bool even = offsetAt(hour * kHour) == offset && offsetAt(hour * kHour + kHour - 1) == offset;
            it = offsetByHour.emplace(key, even ? offset : kUneven).first;
        }
        return it->second == kUneven ? t.toMSecsSinceEpoch() : local - it->second;
    }

private:
    static constexpr qint64 kHour = 3600 * 1000;
    static constexpr qint64 kDay = 24 * kHour;
    static constexpr qint64 kUneven = std::numeric_limits<qint64>::min();

    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

    // The local wall-clock time as milliseconds since the epoch of the Julian day count.
    static qint64 localMSecs(const QDateTime& t)
    {
        return t.date().toJulianDay() * kDay + t.time().msecsSinceStartOfDay();
    }

    // The offset of a local wall-clock time, as the zone gives it; kUneven when it does not exist.
    static qint64 offsetAt(qint64 local)
    {
        const QDateTime t(QDate::fromJulianDay(floorDiv(local, kDay)),
                          QTime::fromMSecsSinceStartOfDay(int(local - floorDiv(local, kDay) * kDay)), Qt::LocalTime);
        if (!t.isValid() || localMSecs(t) != local)
            return kUneven;
        return local - t.toMSecsSinceEpoch();
    }

    std::unordered_map<qint64, qint64> offsetByHour;
};

} // namespace

// Keys of one list, by list position; built per column on first use, kept until the list changes.
struct SortKeys
{
    std::vector<qint64> size;
    std::vector<qint64> date;
    std::vector<unsigned long long> hits;
    // Folded name texts: 0..n-1 the file names; n and on the names of absolute paths that
    // differ from the file name (a path ending in "." or "..").
    FoldedTexts names;

    std::vector<std::uint32_t> nameOrder; // all name texts in order
    std::vector<std::uint32_t> nameRank;  // by text: its place in that order, equal texts equal
    // by position: its name text in the absolute path, where that is not the file name
    std::unordered_map<std::uint32_t, std::uint32_t> pathNameOther;
    std::vector<std::uint32_t> folder;
    std::vector<std::string> folders; // interned, folded, ending in '/'
    // by folder: its place among the sorted folders; by place: the last place of a folder that
    // begins with this one (a subfolder, or the same text)
    std::vector<std::uint32_t> folderRank;
    std::vector<std::uint32_t> folderSubtreeEnd;
    bool hasTexts = false;

    std::uint32_t pathName(std::uint32_t position) const
    {
        const auto it = pathNameOther.find(position);
        return it == pathNameOther.end() ? position : it->second;
    }
    // per column: the position of each entry in the ascending order, once sorted by it
    std::vector<std::uint32_t> rank[5];

    void clear() { *this = SortKeys(); }
};

// A list of entries shown in the order of `order` (row -> list position).
template <typename T>
struct RowList
{
    std::vector<T> items;
    std::vector<RowIndex> order;
    SortKeys keys;
    mutable std::vector<int> iconSlots; // by list position, -1 until first painted

    void assign(std::vector<T>&& list)
    {
        items = std::move(list);
        list.clear();
        order.resize(items.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = RowIndex(i);
        keys.clear();
        iconSlots.assign(items.size(), -1);
    }

    const T* at(int row) const
    {
        if (row < 0 || std::size_t(row) >= order.size())
            return nullptr;
        return &items[order[std::size_t(row)]];
    }
};

class FileResultModelPrivate
{
public:
    static const QFileInfo& infoOf(const FileResult& r) { return r.fileInfo; }
    static const QFileInfo& infoOf(const QFileInfo& fi) { return fi; }

    // True for an absolute path without "//", "." or ".." parts and without a closing '/'.
    static bool isCleanAbsolute(QStringView path)
    {
        if (path.isEmpty() || path[0] != QLatin1Char('/'))
            return false;
        if (path.size() == 1)
            return true;
        qsizetype partStart = 1;
        for (qsizetype i = 1; i <= path.size(); ++i) {
            if (i < path.size() && path[i] != QLatin1Char('/'))
                continue;
            const QStringView part = path.mid(partStart, i - partStart);
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                return false;
            partStart = i + 1;
        }
        return true;
    }

    static int lastSeparator(QStringView path) { return int(path.lastIndexOf(QLatin1Char('/'))); }

    // The name of a path: what follows its last '/', as QFileInfo::fileName() gives it.
    static QStringView nameOf(QStringView path) { return path.mid(lastSeparator(path) + 1); }

    // The folded file names and the folders of the absolute paths, in one pass over the list in
    // its own order: reading the entries is the costly part.
    template <typename T>
    static void buildTexts(RowList<T>& list)
    {
        SortKeys& k = list.keys;
        if (k.hasTexts)
            return;
        const std::size_t n = list.items.size();
        k.names.bytes.reserve(n * 32); // pages are taken as they are written
        k.names.start.reserve(n + 1);
        k.folder.resize(n);
        QHash<QString, std::uint32_t> interned;
        QString lastFolder; // neighbours mostly share their folder
        std::uint32_t lastFolderIndex = 0;
        std::vector<std::pair<std::uint32_t, QString>> otherNames;
        for (std::size_t i = 0; i < n; ++i) {
            const QFileInfo& fi = infoOf(list.items[i]);
            const QString filePath = fi.filePath();
            k.names.append(nameOf(filePath));
            const QString path = isCleanAbsolute(filePath) ? filePath : fi.absoluteFilePath();
            const int separator = lastSeparator(path);
            // the folder with its closing '/': "/" for a file in the root
            const QStringView folder = QStringView(path).left(std::max(1, separator + 1));
            if (lastFolder.isNull() || folder != lastFolder) {
                lastFolder = folder.toString();
                auto it = interned.constFind(lastFolder);
                if (it == interned.constEnd()) {
                    k.folders.push_back(folded(folder));
                    it = interned.insert(lastFolder, std::uint32_t(k.folders.size() - 1));
                }
                lastFolderIndex = it.value();
            }
            k.folder[i] = lastFolderIndex;
            const QStringView name = QStringView(path).mid(separator + 1);
            if (name != nameOf(filePath))
                otherNames.emplace_back(std::uint32_t(i), name.toString());
        }
        for (const auto& other : otherNames) {
            k.names.append(other.second);
            k.pathNameOther.emplace(other.first, std::uint32_t(k.names.size() - 1));
        }
        const std::size_t count = k.folders.size();
        std::vector<std::uint32_t> byRank(count);
        for (std::size_t f = 0; f < count; ++f)
            byRank[f] = std::uint32_t(f);
        std::sort(byRank.begin(), byRank.end(),
                  [&k](std::uint32_t a, std::uint32_t b) { return k.folders[a] < k.folders[b]; });
        k.folderRank.resize(count);
        for (std::size_t r = 0; r < count; ++r)
            k.folderRank[byRank[r]] = std::uint32_t(r);
        // the folders that begin with a folder follow it in sorted order
        k.folderSubtreeEnd.resize(count);
        for (std::size_t r = count; r-- > 0;) {
            const std::string& key = k.folders[byRank[r]];
            std::size_t next = r + 1;
            while (next < count && k.folders[byRank[next]].compare(0, key.size(), key) == 0)
                next = k.folderSubtreeEnd[next] + 1;
            k.folderSubtreeEnd[r] = std::uint32_t(next - 1);
        }
        k.hasTexts = true;
    }

    template <typename T>
    static void buildNameOrder(RowList<T>& list)
    {
        SortKeys& k = list.keys;
        buildTexts(list);
        if (!k.nameOrder.empty() || k.names.size() == 0)
            return;
        std::vector<bool> equalToPrevious;
        k.nameOrder = textOrder(k.names, equalToPrevious);
        k.nameRank.resize(k.names.size());
        std::uint32_t rank = 0;
        for (std::size_t place = 0; place < k.nameOrder.size(); ++place) {
            if (place > 0 && !equalToPrevious[place])
                ++rank;
            k.nameRank[k.nameOrder[place]] = rank;
        }
    }

    template <typename T>
    static void buildNumberKeys(RowList<T>& list, int column)
    {
        SortKeys& k = list.keys;
        const std::size_t n = list.items.size();
        if (column == FileResultModel::COLUMN_SIZE && k.size.size() != n) {
            k.size.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                k.size[i] = infoOf(list.items[i]).size();
        } else if (column == FileResultModel::COLUMN_DATE && k.date.size() != n) {
            k.date.resize(n);
            // serial: the conversion to local time holds the C library's time-zone lock
            EpochTimes epoch;
            for (std::size_t i = 0; i < n; ++i)
                k.date[i] = epoch.of(infoOf(list.items[i]).lastModified());
        }
    }

    static void buildHitKeys(RowList<FileResult>& list)
    {
        SortKeys& k = list.keys;
        if (k.hits.size() == list.items.size())
            return;
        k.hits.resize(list.items.size());
        for (std::size_t i = 0; i < list.items.size(); ++i)
            k.hits[i] = list.items[i].countHits();
    }

    // Sorts (key, position) pairs: contiguous, no pointer chasing per comparison.
    template <typename K>
    static void sortByNumbers(std::vector<RowIndex>& order, const std::vector<K>& keys, bool ascending)
    {
        std::vector<std::pair<K, RowIndex>> pairs(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            pairs[i] = {keys[order[i]], order[i]};
        if (ascending)
            std::sort(pairs.begin(), pairs.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::sort(pairs.begin(), pairs.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = pairs[i].second;
    }

    // The ascending order of all entries by a column, into `asc`; false for a column without keys.
    template <typename T>
    static bool ascendingOrder(RowList<T>& list, int column, std::vector<RowIndex>& asc)
    {
        SortKeys& k = list.keys;
        switch (column) {
        case FileResultModel::COLUMN_NAME: {
            buildNameOrder(list);
            // the names of absolute paths behind the file names are left out
            std::size_t at = 0;
            for (std::uint32_t text : k.nameOrder) {
                if (text < asc.size())
                    asc[at++] = text;
            }
            return true;
        }
        case FileResultModel::COLUMN_SIZE:
            buildNumberKeys(list, column);
            sortByNumbers(asc, k.size, true);
            return true;
        case FileResultModel::COLUMN_DATE:
            buildNumberKeys(list, column);
            sortByNumbers(asc, k.date, true);
            return true;
        case FileResultModel::COLUMN_HITS:
            if constexpr (std::is_same_v<T, FileResult>) {
                buildHitKeys(list);
                sortByNumbers(asc, k.hits, true);
                return true;
            }
            return false;
        case FileResultModel::COLUMN_PATH: {
            buildNameOrder(list);
            const SortKeys& ck = k;
            std::vector<PathItem> items(asc.size());
            for (std::size_t i = 0; i < asc.size(); ++i)
                items[i] = {k.folderRank[k.folder[asc[i]]], k.nameRank[k.pathName(asc[i])], asc[i]};
            auto joinedLess = [&ck](const PathItem& a, const PathItem& b) {
                return compareJoined(ck.folders[ck.folder[a.index]], ck.names.at(ck.pathName(a.index)),
                                     ck.folders[ck.folder[b.index]], ck.names.at(ck.pathName(b.index)))
                       < 0;
            };
            std::sort(items.begin(), items.end(), [&ck, &joinedLess](const PathItem& a, const PathItem& b) {
                if (a.folderRank == b.folderRank)
                    return a.nameRank < b.nameRank;
                // folders that differ inside both texts decide alone
                if (a.folderRank < b.folderRank)
                    return b.folderRank > ck.folderSubtreeEnd[a.folderRank] || joinedLess(a, b);
                return a.folderRank <= ck.folderSubtreeEnd[b.folderRank] && joinedLess(a, b);
            });
            for (std::size_t i = 0; i < asc.size(); ++i)
                asc[i] = items[i].index;
            return true;
        }
        default:
            return false;
        }
    }

    // The first sort by a column orders all entries by its keys and keeps each entry's rank;
    // every later sort by that column, either way, is one pass over the ranks.
    template <typename T>
    static void sortList(RowList<T>& list, int column, bool ascending)
    {
        if (column < 0 || column >= FileResultModel::COLUMN_COUNT)
            return;
        const std::size_t n = list.items.size();
        std::vector<std::uint32_t>& rank = list.keys.rank[column];
        if (rank.size() != n) {
            std::vector<RowIndex> asc(n);
            for (std::size_t i = 0; i < n; ++i)
                asc[i] = RowIndex(i);
            if (!ascendingOrder(list, column, asc))
                return;
            rank.resize(n);
            for (std::size_t pos = 0; pos < n; ++pos)
                rank[asc[pos]] = std::uint32_t(pos);
        }
        for (std::size_t i = 0; i < n; ++i)
            list.order[ascending ? rank[i] : n - 1 - rank[i]] = RowIndex(i);
    }

    template <typename T>
    QVariant cell(const RowList<T>& list, int row, int column, int role) const
    {
        const T* entry = list.at(row);
        if (!entry)
            return QVariant();
        const QFileInfo& fi = infoOf(*entry);
        switch (role) {
        case Qt::DisplayRole:
            return displayText(*entry, fi, column);
        case Qt::DecorationRole: {
            if (column != FileResultModel::COLUMN_NAME)
                return QVariant();
            int& slot = list.iconSlots[list.order[std::size_t(row)]];
            if (slot < 0)
                slot = IconCache::instance().slotFor(fi);
            return IconCache::instance().icon(slot);
        }
        case Qt::BackgroundRole:
            return QApplication::palette().brush(row % 2 == 0 ? QPalette::AlternateBase : QPalette::Base);
        case Qt::TextAlignmentRole:
            if (column == FileResultModel::COLUMN_SIZE || column == FileResultModel::COLUMN_HITS)
                return int(Qt::AlignRight);
            return QVariant();
        default:
            return QVariant();
        }
    }

    static QVariant commonText(const QFileInfo& fi, int column)
    {
        switch (column) {
        case FileResultModel::COLUMN_NAME:
            return fi.fileName();
        case FileResultModel::COLUMN_SIZE:
            return orv::format1000(fi.size());
        case FileResultModel::COLUMN_DATE:
            return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
        case FileResultModel::COLUMN_PATH:
            return fi.absolutePath();
        default:
            return QVariant();
        }
    }

    static QVariant displayText(const FileResult& r, const QFileInfo& fi, int column)
    {
        if (column == FileResultModel::COLUMN_HITS)
            return orv::format1000(static_cast<long long>(r.countHits()));
        return commonText(fi, column);
    }

    static QVariant displayText(const QFileInfo& fi, const QFileInfo&, int column)
    {
        if (column == FileResultModel::COLUMN_HITS) {
            orv::logError("FileResultModel::data_simple, SHOULD NOT BE HERE");
            return QStringLiteral("0");
        }
        return commonText(fi, column);
    }

    bool basicMode = false;
    RowList<FileResult> results;
    RowList<QFileInfo> infos;
};

FileResultModel::FileResultModel(QObject* parent) : QStandardItemModel(parent), d(new FileResultModelPrivate) {}

FileResultModel::~FileResultModel() = default;

QVariant FileResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    if (d->basicMode)
        return d->cell(d->infos, index.row(), index.column(), role);
    return d->cell(d->results, index.row(), index.column(), role);
}

void FileResultModel::set_results(std::vector<FileResult>&& results)
{
    d->results.assign(std::move(results));
    d->basicMode = false;
}

void FileResultModel::set_file_infos(std::vector<QFileInfo>&& files)
{
    d->infos.assign(std::move(files));
    d->basicMode = true;
}

bool FileResultModel::isBasicMode() const
{
    return d->basicMode;
}

std::size_t FileResultModel::size() const
{
    return d->basicMode ? d->infos.items.size() : d->results.items.size();
}

const FileResult& FileResultModel::fileResultFromRow(int row) const
{
    static const FileResult empty;
    if (d->basicMode) {
        orv::logError("FileResultModel::fileResultFromRow, row:$ - BASIC MODE VORBIDDEN", row);
        return empty;
    }
    const FileResult* r = row < rowCount() ? d->results.at(row) : nullptr;
    if (!r) {
        orv::logError("FileResultModel::fileResultFromRow, row:$, but rowCount():$", row, rowCount());
        return empty;
    }
    return *r;
}

QFileInfo FileResultModel::fromRow(int row) const
{
    const QFileInfo* fi = nullptr;
    if (row < rowCount()) {
        if (d->basicMode)
            fi = d->infos.at(row);
        else if (const FileResult* r = d->results.at(row))
            fi = &r->fileInfo;
    }
    if (!fi) {
        orv::logError("FileResultModel::fromRow, row:$, but rowCount():$", row, rowCount());
        return QFileInfo();
    }
    return *fi;
}

unsigned long long FileResultModel::hits() const
{
    if (d->basicMode) {
        orv::logError("FileResultModel::hits(), we are in basic mode !");
        return 0;
    }
    unsigned long long sum = 0;
    for (const FileResult& r : d->results.items)
        sum += r.countHits();
    return sum;
}

void FileResultModel::refreshAll()
{
    orv::logDebug("FileResultModel::refreshAll");
    beginResetModel();
    endResetModel();
}

void FileResultModel::sort_column(int column, bool ascending)
{
    if (d->basicMode)
        FileResultModelPrivate::sortList(d->infos, column, ascending);
    else
        FileResultModelPrivate::sortList(d->results, column, ascending);
}

std::size_t FileResultModel::iconLookups()
{
    return IconCache::instance().lookups;
}

} // namespace troskar
