/*
 * Serves the cells of a result table from one of two lists, content search results or plain files,
 * with basicMode telling which is current. A row number goes through the list's `order` to a
 * position in `items`, so a sort rewrites `order` alone and the entries stay where they are. Sort
 * keys and icon slots go by list position and live as long as the list does. Replacing a list
 * resets the views by itself; after appending results to results, or after a sort, the caller has
 * to follow with refreshAll(). Icons come from one cache that all models share.
 */
#include "FileResultModel.h"

#include "FileResultSort.h"

#include <orv/Disposer.h>
#include <orv/FileNames.h>
#include <orv/Log.h>
#include <orv/StringTools.h>

#include <QApplication>
#include <QBrush>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QPalette>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace troskar {

namespace {

using RowIndex = FileResultSort::RowIndex;

// One icon per kind of file (folder, or the lower-cased suffix): the provider looks up MIME
// types, far too slow to be asked for every cell of every paint.
class IconCache
{
public:
    // Made at the first call. slotFor() and icon() take no lock, so they belong to the thread that
    // paints.
    static IconCache& instance()
    {
        static IconCache cache;
        return cache;
    }

    int slotFor(const QFileInfo& fi)
    {
        // No suffix can contain '/', so folders never share a key with files. "A.JPG" and "b.jpg"
        // both give "jpg"; files without a suffix share the empty key. The first file of a kind
        // supplies the icon for all of that kind.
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

    // The reference holds only until slotFor() adds an icon, which may move the vector; lists
    // therefore remember slot numbers, not addresses.
    const QIcon& icon(int slot) const { return icons[std::size_t(slot)]; }

    std::size_t lookups = 0;

private:
    QFileIconProvider provider;
    QHash<QString, int> slotByKind;
    std::vector<QIcon> icons;
};

} // namespace

// A list of entries shown in the order of `order` (row -> list position).
template <typename T>
struct RowList
{
    std::vector<T> items;
    std::vector<RowIndex> order;
    FileResultSort sorter;
    // Mutable because painting fills it through a const list. Being kept by position, it stays
    // right when a sort changes the rows.
    mutable std::vector<int> iconSlots; // by list position, -1 until first painted

    void assign(std::vector<T>&& list)
    {
        items = std::move(list);
        list.clear();
        // made anew: the room of a longer list before is given back
        std::vector<RowIndex>(items.size()).swap(order);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = RowIndex(i);
        // The keys belong to positions of the list before; kept, they could order the new entries
        // by old values.
        sorter.clear();
        std::vector<int>(items.size(), -1).swap(iconSlots);
    }

    void append(std::vector<T>&& list)
    {
        // With 900 items in room for 1000, 200 more reserve max(1100, 2000) = 2000 places.
        const std::size_t before = items.size();
        // room grows by doubling: a list that grows a little at a time is not moved each time
        if (items.capacity() < before + list.size())
            items.reserve(std::max(before + list.size(), 2 * items.capacity()));
        std::move(list.begin(), list.end(), std::back_inserter(items));
        list.clear();
        // Rows already sorted keep their places, and the new entries follow in list order until
        // the next sort.
        order.resize(items.size());
        for (std::size_t i = before; i < order.size(); ++i)
            order[i] = RowIndex(i);
        sorter.clear();
        iconSlots.resize(items.size(), -1);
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
    template <typename T>
    QVariant cell(const RowList<T>& list, int row, int column, int role) const
    {
        const T* entry = list.at(row);
        if (!entry)
            return QVariant();
        // For a result that has only its path bytes so far, this creates the file info inside the
        // entry, so even a const read may write to the list.
        const QFileInfo& fi = FileResultSort::infoOf(*entry);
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
            return orv::shownName(fi.fileName());
        case FileResultModel::COLUMN_SIZE:
            return orv::format1000(FileResultSort::sizeOf(fi));
        case FileResultModel::COLUMN_DATE:
            // Shown to the minute, while sorting compares milliseconds: rows with the same text
            // may still have a definite order.
            return FileResultSort::modifiedOf(fi).toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
        case FileResultModel::COLUMN_PATH:
            return orv::shownName(fi.absolutePath());
        default:
            return QVariant();
        }
    }

    // The entry's type picks the overload at compile time, which lets cell() serve both lists;
    // only this one has hits to show.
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

    FileResultModelPrivate() = default;
    FileResultModelPrivate(const FileResultModelPrivate&) = delete;
    FileResultModelPrivate& operator=(const FileResultModelPrivate&) = delete;
    // Frees a list on a thread of its own: tens of thousands of entries take the GUI thread tens of
    // milliseconds to free. A short list is freed here.
    template <typename T>
    void dispose(std::vector<T>&& list)
    {
        // The swap leaves the caller's vector empty in either case. A list of 4095 entries is
        // freed when `old` goes out of scope, one of 4096 goes to the disposer.
        std::vector<T> old;
        old.swap(list);
        if (old.size() >= kDisposeAlone)
            // the heap keeps what a list of this size freed: it goes back to the system
            disposer.dispose(std::move(old), true);
    }

    static constexpr std::size_t kDisposeAlone = 4096;

    bool basicMode = false;
    RowList<FileResult> results;
    RowList<QFileInfo> infos;
    orv::Disposer disposer;
};

FileResultModel::FileResultModel(QObject* parent) : QStandardItemModel(parent), d(new FileResultModelPrivate) {}

// Defined here because the unique_ptr needs the complete private class to delete it.
FileResultModel::~FileResultModel() = default;

QVariant FileResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    if (d->basicMode)
        return d->cell(d->infos, index.row(), index.column(), role);
    return d->cell(d->results, index.row(), index.column(), role);
}

int FileResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(size());
}

// The base class checks against its own items, which hold no rows here, and would return an
// invalid index for every cell; hasChildren() is overridden for the same reason.
QModelIndex FileResultModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    // the standard model's own form: a cell of the top item, which holds no item of its own
    return createIndex(row, column, invisibleRootItem());
}

bool FileResultModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

void FileResultModel::set_results(std::vector<FileResult>&& results)
{
    beginResetModel();
    // the files of a name search shown before go as well
    d->dispose(std::move(d->infos.items));
    // The entries are gone already; this empties the order, icon slots and sort keys to match.
    d->infos.assign({});
    // Must come before assign(), whose move would otherwise free the old entries on this thread.
    d->dispose(std::move(d->results.items));
    d->results.assign(std::move(results));
    // Switched inside the reset, so no view is told of a finished change while the mode and the
    // list disagree.
    d->basicMode = false;
    endResetModel();
}

void FileResultModel::append_results(std::vector<FileResult>&& results)
{
    // The two kinds of entry cannot share a list, so here the files are replaced and the views are
    // reset at once.
    if (d->basicMode) {
        set_results(std::move(results));
        return;
    }
    d->results.append(std::move(results));
}

void FileResultModel::set_file_infos(std::vector<QFileInfo>&& files, FileResultSort* keys)
{
    beginResetModel();
    // the results of a content search shown before go as well
    d->dispose(std::move(d->results.items));
    d->results.assign({});
    d->dispose(std::move(d->infos.items));
    d->infos.assign(std::move(files));
    // Has to follow assign(), which clears the sorter. The keys must have been built from these
    // files in this same order, since they go by position. The rows stay in list order until
    // sort_column() is called.
    if (keys)
        d->infos.sorter.swap(*keys);
    d->basicMode = true;
    endResetModel();
}

void FileResultModel::dispose(std::vector<FileResult>&& results)
{
    d->dispose(std::move(results));
}

bool FileResultModel::isBasicMode() const
{
    return d->basicMode;
}

std::size_t FileResultModel::size() const
{
    return d->basicMode ? d->infos.items.size() : d->results.items.size();
}

std::size_t FileResultModel::held() const
{
    return d->infos.items.size() + d->results.items.size();
}

const FileResult& FileResultModel::fileResultFromRow(int row) const
{
    // Static, so that the returned reference outlives the call. A reference to a real entry holds
    // only until the list is changed.
    static const FileResult empty;
    if (d->basicMode) {
        orv::logError("FileResultModel::fileResultFromRow, row:$ - BASIC MODE VORBIDDEN", row);
        return empty;
    }
    // A negative row passes the first test, and at() turns it into null.
    const FileResult* r = row < rowCount() ? d->results.at(row) : nullptr;
    if (!r) {
        orv::logError("FileResultModel::fileResultFromRow, row:$, but rowCount():$", row, rowCount());
        return empty;
    }
    // Called for its effect: the caller can then read fileInfo even if the entry held only path
    // bytes.
    FileResultSort::infoOf(*r);
    return *r;
}

// Returns a copy, which stays usable after the list is replaced.
QFileInfo FileResultModel::fromRow(int row) const
{
    const QFileInfo* fi = nullptr;
    if (row < rowCount()) {
        if (d->basicMode)
            fi = d->infos.at(row);
        else if (const FileResult* r = d->results.at(row))
            fi = &FileResultSort::infoOf(*r);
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
    // Added up anew on each call, in time proportional to the list.
    unsigned long long sum = 0;
    for (const FileResult& r : d->results.items)
        sum += r.countHits();
    return sum;
}

void FileResultModel::refreshAll()
{
    // A full reset makes views drop their selection and current row too, as an index kept from
    // before may now mean another entry.
    orv::logDebug("FileResultModel::refreshAll");
    beginResetModel();
    endResetModel();
}

// Writes the current list's `order` and sends no signal. A column without keys, such as the hits
// in basic mode, leaves the rows as they were.
void FileResultModel::sort_column(int column, bool ascending)
{
    if (d->basicMode)
        d->infos.sorter.sort(d->infos.items, column, ascending, d->infos.order);
    else
        d->results.sorter.sort(d->results.items, column, ascending, d->results.order);
}

std::size_t FileResultModel::iconLookups()
{
    return IconCache::instance().lookups;
}

} // namespace troskar
