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
#include <thread>
#include <type_traits>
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

// Case-insensitive order of "folder/name" from the interned folder key (with its closing '/')
// and the name key, both case-folded; the same order as comparing the folded full paths.
int compareJoined(QStringView a1, QStringView a2, QStringView b1, QStringView b2)
{
    QStringView a = a1, b = b1;
    bool aSecond = false, bSecond = false;
    for (;;) {
        if (a.isEmpty() && !aSecond) {
            a = a2;
            aSecond = true;
            continue;
        }
        if (b.isEmpty() && !bSecond) {
            b = b2;
            bSecond = true;
            continue;
        }
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
        const qsizetype n = std::min(a.size(), b.size());
        const int c = a.left(n).compare(b.left(n), Qt::CaseSensitive);
        if (c != 0)
            return c;
        a = a.mid(n);
        b = b.mid(n);
    }
}

// The first eight UTF-16 units of a text as two numbers: ordered like the texts themselves, so
// most comparisons never touch the texts.
struct Prefix
{
    quint64 high = 0;
    quint64 low = 0;

    bool operator!=(const Prefix& o) const { return high != o.high || low != o.low; }
    bool operator<(const Prefix& o) const { return high != o.high ? high < o.high : low < o.low; }
};

Prefix prefixKey(const QString& text)
{
    Prefix key;
    for (int i = 0; i < 8; ++i) {
        quint64& part = i < 4 ? key.high : key.low;
        part = (part << 16) | (i < text.size() ? text.at(i).unicode() : 0u);
    }
    return key;
}

struct NameItem
{
    Prefix prefix;
    RowIndex index;
};

struct PathItem
{
    Prefix prefix;
    std::uint32_t folderRank;
    RowIndex index;
};

// The name after the last '/', case-folded, in one allocation.
QString foldedName(const QString& path)
{
    const int start = path.lastIndexOf(QLatin1Char('/')) + 1;
    QString name(path.constData() + start, path.size() - start);
    QChar* c = name.data();
    for (int i = 0; i < name.size(); ++i) {
        if (c[i].isSurrogate())
            return name.toCaseFolded();
        c[i] = c[i].toCaseFolded();
    }
    return name;
}

// Building keys and sorting a million rows: spread over a few threads, joined before returning.
unsigned int workerCount(std::size_t n)
{
    if (n < 50000)
        return 1;
    return std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
}

template <typename F>
void parallelFor(std::size_t n, F fn)
{
    const unsigned int workers = workerCount(n);
    if (workers == 1) {
        fn(std::size_t(0), n);
        return;
    }
    const std::size_t chunk = (n + workers - 1) / workers;
    std::vector<std::thread> threads;
    for (std::size_t begin = chunk; begin < n; begin += chunk)
        threads.emplace_back(fn, begin, std::min(n, begin + chunk));
    fn(std::size_t(0), std::min(n, chunk));
    for (std::thread& t : threads)
        t.join();
}

// Sorts chunks on their own threads, then merges neighbours pairwise.
template <typename E, typename Less>
void parallelSort(std::vector<E>& v, Less less)
{
    const unsigned int workers = workerCount(v.size());
    if (workers == 1) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    const std::size_t chunk = (v.size() + workers - 1) / workers;
    std::vector<std::size_t> bounds;
    for (std::size_t b = 0; b < v.size(); b += chunk)
        bounds.push_back(b);
    bounds.push_back(v.size());
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
            threads.emplace_back([&v, &less, b = bounds[i], e = bounds[i + 1]] { std::sort(v.begin() + b, v.begin() + e, less); });
        for (std::thread& t : threads)
            t.join();
    }
    while (bounds.size() > 2) {
        std::vector<std::size_t> next;
        std::vector<std::thread> threads;
        std::size_t i = 0;
        for (; i + 2 < bounds.size(); i += 2) {
            threads.emplace_back([&v, &less, b = bounds[i], m = bounds[i + 1], e = bounds[i + 2]] {
                std::inplace_merge(v.begin() + b, v.begin() + m, v.begin() + e, less);
            });
            next.push_back(bounds[i]);
        }
        for (; i < bounds.size(); ++i)
            next.push_back(bounds[i]);
        for (std::thread& t : threads)
            t.join();
        bounds = std::move(next);
    }
}

} // namespace

// Keys of one list, by list position; built per column on first use, kept until the list changes.
struct SortKeys
{
    std::vector<qint64> size;
    std::vector<qint64> date;
    std::vector<unsigned long long> hits;
    std::vector<QString> nameFolded;
    std::vector<Prefix> namePrefix;
    std::vector<std::uint32_t> folder;
    std::vector<QString> folders; // interned, case-folded, ending in '/'
    // by folder: its place among the sorted folders; by place: the last place of a folder that
    // begins with this one (a subfolder, or the same text)
    std::vector<std::uint32_t> folderRank;
    std::vector<std::uint32_t> folderSubtreeEnd;
    bool hasName = false;
    bool hasPath = false;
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

    // The absolute paths, read one by one: copies of a QFileInfo share its caches, so no two
    // threads may ask them; the texts are then folded on several threads.
    template <typename T>
    static std::vector<QString> absolutePaths(const RowList<T>& list)
    {
        std::vector<QString> paths(list.items.size());
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const QFileInfo& fi = infoOf(list.items[i]);
            // a clean absolute path as it is: QFileInfo makes its absolute form slowly
            const QString path = fi.filePath();
            const bool clean = path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1String("//"))
                               && !path.contains(QLatin1String("/./")) && !path.contains(QLatin1String("/../"))
                               && !path.endsWith(QLatin1String("/.")) && !path.endsWith(QLatin1String("/.."))
                               && (path.size() == 1 || !path.endsWith(QLatin1Char('/')));
            paths[i] = clean ? path : fi.absoluteFilePath();
        }
        return paths;
    }

    static int lastSeparator(const QString& path) { return path.lastIndexOf(QLatin1Char('/')); }

    template <typename T>
    static void buildNameKeys(RowList<T>& list, const std::vector<QString>& paths)
    {
        SortKeys& k = list.keys;
        if (k.hasName)
            return;
        k.nameFolded.resize(paths.size());
        k.namePrefix.resize(paths.size());
        parallelFor(paths.size(), [&paths, &k](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                k.nameFolded[i] = foldedName(paths[i]);
                k.namePrefix[i] = prefixKey(k.nameFolded[i]);
            }
        });
        k.hasName = true;
    }

    template <typename T>
    static void buildNameKeys(RowList<T>& list)
    {
        if (!list.keys.hasName)
            buildNameKeys(list, absolutePaths(list));
    }

    template <typename T>
    static void buildPathKeys(RowList<T>& list)
    {
        SortKeys& k = list.keys;
        if (k.hasPath)
            return;
        const std::vector<QString> paths = absolutePaths(list);
        buildNameKeys(list, paths);
        QHash<QStringView, std::uint32_t> interned;
        k.folder.resize(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // the folder with its closing '/': "/" for a file in the root
            const QStringView folder = QStringView(paths[i]).left(std::max(1, lastSeparator(paths[i]) + 1));
            auto it = interned.constFind(folder);
            if (it == interned.constEnd()) {
                k.folders.push_back(folder.toString().toCaseFolded());
                it = interned.insert(folder, std::uint32_t(k.folders.size() - 1));
            }
            k.folder[i] = it.value();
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
            const QString& key = k.folders[byRank[r]];
            std::size_t next = r + 1;
            while (next < count && k.folders[byRank[next]].startsWith(key))
                next = k.folderSubtreeEnd[next] + 1;
            k.folderSubtreeEnd[r] = std::uint32_t(next - 1);
        }
        k.hasPath = true;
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
            for (std::size_t i = 0; i < n; ++i) {
                const QDateTime t = infoOf(list.items[i]).lastModified();
                k.date[i] = t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            }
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
            buildNameKeys(list);
            const auto& names = k.nameFolded;
            std::vector<NameItem> items(asc.size());
            for (std::size_t i = 0; i < asc.size(); ++i)
                items[i] = {k.namePrefix[asc[i]], asc[i]};
            parallelSort(items, [&names](const NameItem& a, const NameItem& b) {
                return a.prefix != b.prefix ? a.prefix < b.prefix : names[a.index] < names[b.index];
            });
            for (std::size_t i = 0; i < asc.size(); ++i)
                asc[i] = items[i].index;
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
            buildPathKeys(list);
            const SortKeys& ck = k;
            std::vector<PathItem> items(asc.size());
            for (std::size_t i = 0; i < asc.size(); ++i)
                items[i] = {k.namePrefix[asc[i]], k.folderRank[k.folder[asc[i]]], asc[i]};
            auto joinedLess = [&ck](const PathItem& a, const PathItem& b) {
                return compareJoined(ck.folders[ck.folder[a.index]], ck.nameFolded[a.index],
                                     ck.folders[ck.folder[b.index]], ck.nameFolded[b.index])
                       < 0;
            };
            parallelSort(items, [&ck, &joinedLess](const PathItem& a, const PathItem& b) {
                if (a.folderRank == b.folderRank)
                    return a.prefix != b.prefix ? a.prefix < b.prefix : ck.nameFolded[a.index] < ck.nameFolded[b.index];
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
