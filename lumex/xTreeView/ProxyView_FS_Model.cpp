/*
 * Presents a source model, normally a file system model, with folders and names in order and
 * excluded entries left out. A tree of Mapping objects, one per source parent asked about,
 * translates rows both ways; a proxy index carries the address of the mapping its row lies in.
 * Rows the source inserts are sorted into waiting runs and shown by a timer in pieces, while
 * removals and changed keys are applied to the mapping at once. A layout change of the source, a
 * new order or invalidate drops the whole tree, and it is built again as indexes are asked for.
 */
#include <orv/lumex/ProxyView_FS_Model.h>

#include <orv/ErrorHandling.h>
#include <orv/FileNames.h>
#include <orv/Log.h>
#include <orv/lumex/FolderTreeModel.h>

#include <QFileSystemModel>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

namespace orv {

// A row shown: its source row and its sort key, made once.
struct ProxyView_FS_Model::Row
{
    // Must be renumbered whenever the source inserts or removes rows ahead of it, for shown and
    // waiting rows alike.
    int source = 0;
    bool folder = false;
    bool prefixed = false; // the prefix orders the name where it differs
    // Lets mapToSource build the index of a FolderTreeModel entry without going through its
    // parent.
    void* entry = nullptr; // the source index's internal pointer
    QString name;          // shared with the source's own copy
    // the name's first units as QString::compare without case folds them, 16 bits each, first
    // unit highest: most comparisons are decided without a look at the name
    quint64 prefix[2] = {0, 0};
};

// The rows of one source parent in the proxy's order, and where each source row is shown.
struct ProxyView_FS_Model::Mapping
{
    // Null for the top. The parent owns this mapping through children, so the plain pointer does
    // not outlive it.
    Mapping* parent = nullptr;
    // Being persistent, it follows the source's own row changes, so its row() can be looked up in
    // the parent's proxyOf at any time.
    QPersistentModelIndex sourceParent; // invalid for the top
    std::vector<Row> rows;              // by proxy row
    // For a shown row p, proxyOf[rows[p].source] == p; renumber restores this after rows have
    // moved.
    std::vector<int> proxyOf;           // by source row: its proxy row, NOT_SHOWN or WAITING
    // rows shown in a later turn: sorted runs, each more than twice as long as the next
    std::vector<std::vector<Row>> waiting;
    // The sum of the runs' sizes, kept in step by hand wherever a run grows or shrinks.
    size_t waitingCount = 0;
    qint64 lastCame = 0;                                        // when rows came last, on the proxy's clock
    // Keys shift with the source rows. The mappings are allocated one by one, so their addresses,
    // which proxy indexes hold, survive a rebuild of the map.
    std::unordered_map<int, std::unique_ptr<Mapping>> children; // by source row

    // Rows before `from` must still be at their old places, as their numbers are not written
    // again.
    void renumber(size_t from)
    {
        for (size_t p = from; p < rows.size(); ++p)
            proxyOf[static_cast<size_t>(rows[p].source)] = static_cast<int>(p);
    }
};

namespace {

// Both marks are negative, so a test for `< 0` covers rows that are filtered out and rows that are
// waiting.
constexpr int NOT_SHOWN = -1;
constexpr int WAITING = -2;

// Four units of 16 bits fill one quint64, so eight fill the two of Row::prefix.
constexpr int PREFIX_UNITS = 8;

// The first units of a row's name folded as QString::compare folds them without case (a low
// surrogate after a high one as the pair's code point). None when one of them folds to beyond
// 16 bits or to 0: such names are compared whole.
template <typename Row>
void foldPrefix(Row& row)
{
    row.prefix[0] = row.prefix[1] = 0;
    row.prefixed = false;
    const int n = std::min(row.name.size(), PREFIX_UNITS);
    uint last = 0;
    for (int i = 0; i < n; ++i) {
        const uint unit = row.name.at(i).unicode();
        uint c = unit;
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            c = QChar::surrogateToUcs4(static_cast<ushort>(last), static_cast<ushort>(unit));
        last = unit;
        const uint folded = QChar::toCaseFolded(c);
        // prefixed stays false here, so compareKeys ignores whatever part of the prefix was filled
        // already. A folded 0 has to be refused because 0 also stands for the end of a shorter
        // name.
        if (folded == 0 || folded > 0xffff)
            return;
        // "Ab" gives 0x0061006200000000: 'a' is shifted by 48 and 'b' by 32, and a fifth unit
        // would start prefix[1]. The zeros left at the end place "ab" before "abc", as a full
        // comparison does.
        row.prefix[i / 4] |= static_cast<quint64>(folded) << (48 - 16 * (i % 4));
    }
    row.prefixed = true;
}

// folders first, then names; negative when a comes first in the descending indicator's order
template <typename Row>
int compareKeys(const Row& a, const Row& b)
{
    if (a.folder != b.folder)
        return a.folder ? -1 : 1;
    if (a.prefixed && b.prefixed) {
        for (int k = 0; k < 2; ++k)
            if (a.prefix[k] != b.prefix[k])
                return a.prefix[k] < b.prefix[k] ? -1 : 1;
    }
    // Reached when a prefix is missing or both are equal: "Document1" and "Document2" share their
    // first eight units and differ only here.
    return QString::compare(a.name, b.name, Qt::CaseInsensitive);
}

} // namespace

// The order of the rows for an indicator; equal keys keep the source's order.
struct ProxyView_FS_Model::RowOrder
{
    // True gives folders first and names from A to Z; false turns both around, so files come first
    // and names run from Z to A.
    bool descending = true;

    bool operator()(const Row& a, const Row& b) const
    {
        const int c = compareKeys(a, b);
        if (c != 0)
            return descending ? c < 0 : c > 0;
        // Source rows are distinct, so no two rows are equivalent and sorts and merges give one
        // fixed result. "a.txt" at source row 3 stays before "A.TXT" at row 7 in both directions.
        return a.source < b.source;
    }
};

ProxyView_FS_Model::ProxyView_FS_Model()
{
    piecesTimer.setSingleShot(true);
    piecesTimer.setInterval(0);
    clock.start();
    connect(&piecesTimer, &QTimer::timeout, this, [this] {
        // Without a root, or once no mapping has waiting rows, the timer is not started again;
        // onRowsInserted or onLoaded wakes it.
        bool shown = false;
        // a turn of its own for the next piece; else a look now and then for a folder gone quiet
        if (root && addWaitingPieces(root.get(), shown))
            piecesTimer.start(shown ? 0 : QUIET_MS / 4);
    });
}

ProxyView_FS_Model::~ProxyView_FS_Model()
{
    // The callbacks capture this proxy, so they have to be withdrawn before it goes.
    if (model_tree)
        model_tree->setBatchListener(nullptr, nullptr);
}

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel* source)
{
    // The old source would otherwise go on calling back about batches of a model that is no longer
    // shown.
    if (model_tree)
        model_tree->setBatchListener(nullptr, nullptr);
    model_fs = qobject_cast<QFileSystemModel*>(source);
    model_tree = dynamic_cast<FolderTreeModel*>(source);
    // The first callback runs while the source still holds the rows of the batch, the second once
    // they are gone; between the two, `batch` names the mapping already dealt with.
    if (model_tree)
        model_tree->setBatchListener(
            [this](const QModelIndex& parent, const std::vector<int>& rows) { onBatchGoing(parent, rows); },
            [this] { batch = nullptr; });
    if (!model_fs)
        ORV_FATAL_NULL(QStringLiteral("model_fs == NULL"));
    attachSource(source);
    // Connected after attachSource, which cuts all connections from the former source to this
    // proxy; if the same model were set again, an earlier connection would be lost.
    connect(model_fs, &QFileSystemModel::directoryLoaded, this, &ProxyView_FS_Model::onLoaded);
}

void ProxyView_FS_Model::onLoaded(const QString& path)
{
    // the folder's last rows came: its waiting rows are shown without waiting for quiet
    Mapping* m = mappingOf(model_fs->index(path), false);
    if (!m || m->waitingCount == 0)
        return;
    // Set back by QUIET_MS, so the quiet test in addWaitingPieces passes at once: at clock 5000 it
    // computes 5000 - (5000 - QUIET_MS), which is QUIET_MS.
    m->lastCame = clock.elapsed() - QUIET_MS;
    piecesTimer.start(0);
}

void ProxyView_FS_Model::attachSource(QAbstractItemModel* source)
{
    beginResetModel();
    // Has to come before the base class takes the new source, since it removes every connection
    // from the old one to this proxy, whoever made it.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    // Proxy indexes hold addresses of mappings, so the tree may be dropped only inside a reset or
    // a layout change that replaces those indexes.
    root.reset();
    if (source) {
        connect(source, &QAbstractItemModel::rowsInserted, this, &ProxyView_FS_Model::onRowsInserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ProxyView_FS_Model::onRowsAboutToBeRemoved);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &ProxyView_FS_Model::onRowsRemoved);
        connect(source, &QAbstractItemModel::dataChanged, this, &ProxyView_FS_Model::onDataChanged);
        connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
        // Moved rows are treated like a new layout: the mappings are dropped and the persistent
        // indexes are carried over through the source's own.
        const auto save = [this] { saveLayout(); };
        const auto restore = [this] { restoreLayout(); };
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, save);
        connect(source, &QAbstractItemModel::layoutChanged, this, restore);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, save);
        connect(source, &QAbstractItemModel::rowsMoved, this, restore);
        // Resets and column changes keep nothing. The tree goes just before endResetModel, so
        // views that ask again build it from the changed source.
        const auto begin = [this] { beginResetModel(); };
        const auto end = [this] {
            root.reset();
            endResetModel();
        };
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(source, &QAbstractItemModel::modelReset, this, end);
        for (const auto signal :
             {&QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsAboutToBeRemoved})
            connect(source, signal, this, begin);
        for (const auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(source, signal, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, begin);
        connect(source, &QAbstractItemModel::columnsMoved, this, end);
    }
    endResetModel();
}

void ProxyView_FS_Model::sourceEntry(const QModelIndex& sourceIndex, QString& name, bool& folder) const
{
    name = model_fs->fileName(sourceIndex);
    folder = model_fs->isDir(sourceIndex);
}

// ---- mappings ----

void ProxyView_FS_Model::makeRows(const Mapping* m, const std::vector<int>& sourceRows, std::vector<Row>& out) const
{
    const QModelIndex parent = m->sourceParent;
    out.reserve(out.size() + sourceRows.size());
    for (const int s : sourceRows) {
        Row row;
        row.source = s;
        const QModelIndex entry = sourceModel()->index(s, 0, parent);
        row.entry = entry.internalPointer();
        sourceEntry(entry, row.name, row.folder);
        foldPrefix(row);
        out.push_back(std::move(row));
    }
    // Sorts the whole of out, including rows that were in it before; the callers here pass it
    // empty.
    std::sort(out.begin(), out.end(), RowOrder{order == Qt::DescendingOrder});
}

// Used on a mapping just made, so no signals are sent: nobody has been told a row count for it
// yet. Rows present now are shown whole; only those inserted later go through the waiting runs.
void ProxyView_FS_Model::build(Mapping* m) const
{
    const QModelIndex parent = m->sourceParent;
    const int count = sourceModel()->rowCount(parent);
    // All rows start as not shown, and renumber then fills in the accepted ones.
    m->proxyOf.assign(static_cast<size_t>(std::max(0, count)), -1);
    std::vector<int> shown;
    for (int s = 0; s < count; ++s)
        if (filterAcceptsRow(s, parent))
            shown.push_back(s);
    m->rows.clear();
    m->waiting.clear();
    m->waitingCount = 0;
    makeRows(m, shown, m->rows);
    m->renumber(0);
}

// Walks up to the top and comes down again one mapping at a time. The handlers of source changes
// mostly pass create as false, so folders nobody has asked about cost nothing. Returns null when
// an ancestor is filtered out or still waiting, as such a row has no place in the proxy.
ProxyView_FS_Model::Mapping* ProxyView_FS_Model::mappingOf(const QModelIndex& sourceParent, bool create) const
{
    if (!sourceModel())
        return nullptr;
    if (!sourceParent.isValid()) {
        if (!root && create) {
            root = std::make_unique<Mapping>();
            build(root.get());
        }
        return root.get();
    }
    if (sourceParent.model() != sourceModel() || sourceParent.column() != 0)
        return nullptr;
    Mapping* up = mappingOf(sourceParent.parent(), create);
    // The source may already have more rows than this mapping knows of, until its insertion has
    // been handled.
    if (!up || static_cast<size_t>(sourceParent.row()) >= up->proxyOf.size())
        return nullptr;
    const int proxyRow = up->proxyOf[static_cast<size_t>(sourceParent.row())];
    return proxyRow < 0 ? nullptr : childMapping(up, proxyRow, create);
}

ProxyView_FS_Model::Mapping* ProxyView_FS_Model::childMapping(Mapping* m, int proxyRow, bool create) const
{
    if (!m || proxyRow < 0 || static_cast<size_t>(proxyRow) >= m->rows.size())
        return nullptr;
    // Children are keyed by source row because a proxy row changes with each sort or insertion
    // around it.
    const int source = m->rows[static_cast<size_t>(proxyRow)].source;
    const auto it = m->children.find(source);
    if (it != m->children.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto child = std::make_unique<Mapping>();
    child->parent = m;
    child->sourceParent = sourceModel()->index(source, 0, m->sourceParent);
    build(child.get());
    // Taken before the pointer is moved into the map; the object itself stays where it is.
    Mapping* made = child.get();
    m->children.emplace(source, std::move(child));
    return made;
}

QModelIndex ProxyView_FS_Model::proxyParentOf(const Mapping* m) const
{
    if (!m->parent)
        return QModelIndex();
    const int proxyRow = m->parent->proxyOf[static_cast<size_t>(m->sourceParent.row())];
    // The index of a folder carries the mapping the folder's row lies in, which is m->parent, not
    // the folder's own mapping m.
    return proxyRow < 0 ? QModelIndex() : createIndex(proxyRow, 0, m->parent);
}

// ---- the model ----

QModelIndex ProxyView_FS_Model::index(int row, int col, const QModelIndex& parent) const
{
    if (row < 0 || col < 0)
        return QModelIndex();
    // Asking for an index can build the mapping of the parent, so this const method does real work
    // the first time a folder is opened.
    Mapping* m = nullptr;
    if (!parent.isValid())
        m = mappingOf(QModelIndex(), true);
    else if (parent.model() == this && parent.column() == 0)
        m = childMapping(static_cast<Mapping*>(parent.internalPointer()), parent.row(), true);
    if (!m || static_cast<size_t>(row) >= m->rows.size() || col >= sourceModel()->columnCount(m->sourceParent))
        return QModelIndex();
    return createIndex(row, col, m);
}

QModelIndex ProxyView_FS_Model::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    // The mapping in the child's internal pointer belongs to its parent folder, so one look-up in
    // proxyOf finds the parent's row.
    return proxyParentOf(static_cast<const Mapping*>(child.internalPointer()));
}

QModelIndex ProxyView_FS_Model::sibling(int row, int col, const QModelIndex& idx) const
{
    if (!idx.isValid() || row < 0 || col < 0)
        return QModelIndex();
    // Siblings share one mapping, so the parent need not be looked up.
    auto* m = static_cast<Mapping*>(idx.internalPointer());
    if (static_cast<size_t>(row) >= m->rows.size() || col >= sourceModel()->columnCount(m->sourceParent))
        return QModelIndex();
    return createIndex(row, col, m);
}

int ProxyView_FS_Model::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as is usual for tree models.
    if (parent.column() > 0)
        return 0;
    Mapping* m = parent.isValid() ? childMapping(static_cast<Mapping*>(parent.internalPointer()), parent.row(), true)
                                  : mappingOf(QModelIndex(), true);
    // Waiting rows are left out: a view learns of them from the insert signals when addRows shows
    // them.
    return m ? static_cast<int>(m->rows.size()) : 0;
}

int ProxyView_FS_Model::columnCount(const QModelIndex& parent) const
{
    if (!sourceModel() || parent.column() > 0)
        return 0;
    return sourceModel()->columnCount(mapToSource(parent));
}

Qt::ItemFlags ProxyView_FS_Model::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractProxyModel::flags(index);
    if (model_fs && index.isValid() && index.model() == this) {
        const auto* m = static_cast<const Mapping*>(index.internalPointer());
        // Taken from the key kept in the row, so the source is not asked whether the entry is a
        // folder.
        if (static_cast<size_t>(index.row()) < m->rows.size() && !m->rows[static_cast<size_t>(index.row())].folder)
            f |= Qt::ItemNeverHasChildren;
    }
    return f;
}

QVariant ProxyView_FS_Model::data(const QModelIndex& index, int role) const
{
    const QVariant value = QAbstractProxyModel::data(index, role);
    // Only the displayed text goes through shownName; other roles and the sort key keep the name
    // the source gives.
    if (role == Qt::DisplayRole && index.column() == 0 && value.type() == QVariant::String)
        return shownName(value.toString());
    return value;
}

bool ProxyView_FS_Model::hasChildren(const QModelIndex& parent) const
{
    if (!sourceModel() || parent.column() > 0)
        return false;
    // a file system entry has children when it is a folder: known from its key, without asking
    // (a view's layout asks this of every row)
    if (model_fs && parent.isValid() && parent.model() == this) {
        const auto* m = static_cast<const Mapping*>(parent.internalPointer());
        if (static_cast<size_t>(parent.row()) < m->rows.size() && !m->rows[static_cast<size_t>(parent.row())].folder)
            return false;
    }
    const QModelIndex source = mapToSource(parent);
    // An invalid source index means the top to the source, so a proxy index that no longer maps
    // must be turned away before that question is asked.
    if (parent.isValid() && !source.isValid())
        return false;
    if (!sourceModel()->hasChildren(source))
        return false;
    // Answered before a mapping is built, so a folder not fetched yet stays expandable without its
    // rows being read.
    if (sourceModel()->canFetchMore(source))
        return true; // rows may come
    // Once listed, the rows left by the filter decide: a folder whose entries are all excluded
    // reports no children.
    const Mapping* m = parent.isValid()
                           ? childMapping(static_cast<Mapping*>(parent.internalPointer()), parent.row(), true)
                           : mappingOf(QModelIndex(), true);
    return m && (!m->rows.empty() || m->waitingCount > 0); // waiting rows come in a later turn
}

QModelIndex ProxyView_FS_Model::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    const auto* m = static_cast<const Mapping*>(proxyIndex.internalPointer());
    // An index kept from before a removal may point past the end.
    if (static_cast<size_t>(proxyIndex.row()) >= m->rows.size())
        return QModelIndex();
    const Row& row = m->rows[static_cast<size_t>(proxyIndex.row())];
    if (model_tree)
        return model_tree->entryIndex(row.source, proxyIndex.column(), row.entry);
    return sourceModel()->index(row.source, proxyIndex.column(), m->sourceParent);
}

QModelIndex ProxyView_FS_Model::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return QModelIndex();
    Mapping* m = mappingOf(sourceIndex.parent(), true);
    if (!m || static_cast<size_t>(sourceIndex.row()) >= m->proxyOf.size())
        return QModelIndex();
    // The caller needs an index now, so all waiting rows of the folder are shown at once. This
    // emits insert and layout signals from a const method, so callers must expect proxy rows to
    // change during the call.
    if (m->proxyOf[static_cast<size_t>(sourceIndex.row())] == WAITING)
        const_cast<ProxyView_FS_Model*>(this)->addWaiting(m, m->waitingCount);
    // Read again, because addWaiting has given the row its number.
    const int proxyRow = m->proxyOf[static_cast<size_t>(sourceIndex.row())];
    return proxyRow < 0 ? QModelIndex() : createIndex(proxyRow, sourceIndex.column(), m);
}

// ---- changes of the source ----

void ProxyView_FS_Model::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    Mapping* m = mappingOf(parent, false);
    if (m) {
        // Rows at or after first are numbered up before the new ones are made, which leaves
        // first..last free and marked as not shown.
        shiftRows(m, first, last - first + 1);
    } else {
        // the first rows of a shown folder no view has asked about: built as the source is now,
        // the rows just inserted are taken out again and come as rows of their own
        if (!parent.isValid() || !mappingOf(parent.parent(), false))
            return;
        // Still null when the folder itself is filtered out or waiting; its contents are then read
        // when its mapping is first built.
        m = mappingOf(parent, true);
        if (!m)
            return;
        forgetRows(m, first, last);
    }
    std::vector<int> accepted;
    for (int s = first; s <= last; ++s)
        if (filterAcceptsRow(s, parent))
            accepted.push_back(s);
    if (accepted.empty())
        return;
    std::vector<Row> added;
    makeRows(m, accepted, added);
    pushWaiting(m, std::move(added));
    // Marks the start of a new quiet time; while rows keep coming, a small remainder is held back.
    m->lastCame = clock.elapsed();
    // a small folder is shown at once; a larger one waits for its next piece (pieceOf)
    if (m->rows.size() + m->waitingCount <= static_cast<size_t>(ROWS_PER_TURN))
        addWaiting(m, m->waitingCount);
    // An active timer may be on its slow look of QUIET_MS / 4; once a full piece is ready it is
    // started anew with no delay.
    if (m->waitingCount > 0 && (!piecesTimer.isActive() || m->waitingCount >= pieceOf(m)))
        piecesTimer.start(0);
}

void ProxyView_FS_Model::shiftRows(Mapping* m, int first, int count)
{
    // The usual case while a folder fills, kept free of any pass over the rows.
    if (static_cast<size_t>(first) >= m->proxyOf.size()) {
        // appended: no row moves
        m->proxyOf.resize(m->proxyOf.size() + static_cast<size_t>(count), NOT_SHOWN);
        return;
    }
    // With 3 rows inserted at 2, a row from source 5 becomes 8 and one from source 1 stays.
    for (Row& row : m->rows)
        if (row.source >= first)
            row.source += count;
    for (auto& run : m->waiting)
        for (Row& row : run)
            if (row.source >= first)
                row.source += count;
    m->proxyOf.insert(m->proxyOf.begin() + first, static_cast<size_t>(count), NOT_SHOWN);
    // Put into a new map, since a key raised in place could meet a child that has not been moved
    // yet.
    std::unordered_map<int, std::unique_ptr<Mapping>> children;
    for (auto& child : m->children)
        children.emplace(child.first >= first ? child.first + count : child.first, std::move(child.second));
    m->children = std::move(children);
}

void ProxyView_FS_Model::forgetRows(Mapping* m, int first, int last)
{
    const auto inside = [first, last](const Row& row) { return row.source >= first && row.source <= last; };
    // No remove signals: the mapping was built a moment ago and no view knows its rows. remove_if
    // keeps the order of the rest, so the rows stay sorted.
    m->rows.erase(std::remove_if(m->rows.begin(), m->rows.end(), inside), m->rows.end());
    for (int s = first; s <= last && static_cast<size_t>(s) < m->proxyOf.size(); ++s)
        m->proxyOf[static_cast<size_t>(s)] = NOT_SHOWN;
    m->renumber(0);
}

size_t ProxyView_FS_Model::pieceOf(const Mapping* m)
{
    // Grows with the folder, so merges get rarer as they get dearer. Were ROWS_PER_TURN 1000 and
    // PIECE_OF_SHOWN 4, a folder showing 20000 rows would take pieces of 5000.
    return std::max(static_cast<size_t>(ROWS_PER_TURN), m->rows.size() / PIECE_OF_SHOWN);
}

// The run must be sorted in the current order. With runs of 8 and 3 waiting, a run of 2 is merged
// with the 3 to make 5, and that with the 8 to make 13; a run of 1 would stay alone, as 3 is more
// than twice 1.
void ProxyView_FS_Model::pushWaiting(Mapping* m, std::vector<Row> run)
{
    for (const Row& row : run)
        m->proxyOf[static_cast<size_t>(row.source)] = WAITING;
    m->waitingCount += run.size();
    m->waiting.push_back(std::move(run));
    // runs merged as a binary counter does: each row is merged a logarithmic number of times
    while (m->waiting.size() >= 2 && m->waiting[m->waiting.size() - 2].size() <= 2 * m->waiting.back().size())
        mergeLastRuns(m);
}

void ProxyView_FS_Model::mergeLastRuns(Mapping* m) const
{
    // Needs at least two runs, both sorted; the result replaces the last two, and waitingCount is
    // unchanged.
    std::vector<Row> later = std::move(m->waiting.back());
    m->waiting.pop_back();
    std::vector<Row>& run = m->waiting.back();
    const size_t middle = run.size();
    run.insert(run.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    std::inplace_merge(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(middle), run.end(),
                       RowOrder{order == Qt::DescendingOrder});
}

void ProxyView_FS_Model::addWaiting(Mapping* m, size_t most)
{
    const size_t n = std::min(most, m->waitingCount);
    if (n == 0)
        return;
    // The last n rows of the order can be cut off only when there is a single run.
    while (m->waiting.size() > 1)
        mergeLastRuns(m);
    std::vector<Row>& run = m->waiting.front();
    std::vector<Row> piece;
    if (n == run.size()) {
        piece = std::move(run);
        m->waiting.clear();
    } else {
        // the last rows of the order: the run keeps its start
        piece.assign(std::make_move_iterator(run.end() - static_cast<std::ptrdiff_t>(n)),
                     std::make_move_iterator(run.end()));
        run.erase(run.end() - static_cast<std::ptrdiff_t>(n), run.end());
    }
    // Lowered before addRows sends signals, so a listener that calls back finds the count equal to
    // what is still in the runs.
    m->waitingCount -= n;
    addRows(m, std::move(piece));
}

bool ProxyView_FS_Model::addWaitingPieces(Mapping* m, bool& shown)
{
    bool more = false;
    if (m->waitingCount > 0) {
        // while rows keep coming, a piece waits until it is a share of the rows shown: the merges
        // and layouts of a folder filling over many turns add up to a few times its size
        const size_t piece = pieceOf(m);
        // The room needed if the next piece were shown now.
        const size_t shownAfter = m->rows.size() + std::min(piece, m->waitingCount);
        if (m->rows.capacity() < shownAfter) {
            // the rows' vector grown in a turn of its own, not in the one of a merge
            m->rows.reserve(std::max(shownAfter, 2 * m->rows.capacity()));
            // Nothing has been shown yet, but this makes the timer come back without delay to do
            // the merge.
            shown = true;
        } else if (m->waitingCount >= piece || clock.elapsed() - m->lastCame >= QUIET_MS) {
            addWaiting(m, piece);
            shown = true;
        }
        more = m->waitingCount > 0;
    }
    // Showing rows sends signals, and a view answering them may create mappings and so change the
    // map; the loop therefore runs over a copy of the pointers.
    std::vector<Mapping*> children;
    children.reserve(m->children.size());
    for (auto& child : m->children)
        children.push_back(child.second.get());
    // The call stands left of ||, so a child is visited even when more is already true.
    for (Mapping* child : children)
        more = addWaitingPieces(child, shown) || more;
    return more;
}

// Does the whole work of a batch in one pass, before the source begins removing. Afterwards the
// mapping is numbered as the source will be when the batch is gone, and `batch` makes the two row
// removal handlers skip the source's signals for it.
void ProxyView_FS_Model::onBatchGoing(const QModelIndex& parent, const std::vector<int>& sourceRows)
{
    Mapping* m = mappingOf(parent, false);
    if (!m)
        return;
    batch = m;
    const size_t size = m->proxyOf.size();
    std::vector<char> going(size, 0);
    std::vector<int> shown;
    for (const int s : sourceRows) {
        if (s < 0 || static_cast<size_t>(s) >= size)
            continue;
        going[static_cast<size_t>(s)] = 1;
        if (m->proxyOf[static_cast<size_t>(s)] >= 0)
            shown.push_back(m->proxyOf[static_cast<size_t>(s)]);
    }
    const auto gone = [&going](const Row& row) { return going[static_cast<size_t>(row.source)] != 0; };
    // Waiting rows were never announced, so they are cut out without signals.
    if (m->waitingCount > 0) {
        for (auto& run : m->waiting) {
            const size_t was = run.size();
            run.erase(std::remove_if(run.begin(), run.end(), gone), run.end());
            m->waitingCount -= was - run.size();
        }
        m->waiting.erase(std::remove_if(m->waiting.begin(), m->waiting.end(),
                                        [](const std::vector<Row>& run) { return run.empty(); }),
                         m->waiting.end());
    }
    // Must run while rows and proxyOf still use the old source numbers, since it finds rows and
    // children by them.
    removeProxyRows(m, std::move(shown));
    // the source rows left move up by the rows going before them
    std::vector<int> moved(size);
    // With rows 1 and 4 of six going, moved is 0 1 1 2 3 3: source row 2 becomes 1, 3 becomes 2
    // and 5 becomes 3. The values at 1 and 4 are not used.
    int before = 0;
    for (size_t s = 0; s < size; ++s) {
        moved[s] = static_cast<int>(s) - before;
        before += going[s];
    }
    for (Row& row : m->rows)
        row.source = moved[static_cast<size_t>(row.source)];
    for (auto& run : m->waiting)
        for (Row& row : run)
            row.source = moved[static_cast<size_t>(row.source)];
    size_t kept = 0;
    // Only the positions close up; the proxy rows stored in them were already set by
    // removeProxyRows.
    for (size_t s = 0; s < size; ++s)
        if (!going[s])
            m->proxyOf[kept++] = m->proxyOf[s];
    m->proxyOf.resize(kept);
    std::unordered_map<int, std::unique_ptr<Mapping>> children;
    for (auto& child : m->children)
        if (static_cast<size_t>(child.first) < size && !going[static_cast<size_t>(child.first)])
            children.emplace(moved[static_cast<size_t>(child.first)], std::move(child.second));
    m->children = std::move(children);
}

void ProxyView_FS_Model::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    Mapping* m = mappingOf(parent, false);
    // The rows of a batch were taken out by onBatchGoing, and its numbers no longer match those in
    // the signal.
    if (!m || m == batch)
        return;
    if (m->waitingCount > 0) {
        const auto inside = [first, last](const Row& row) { return row.source >= first && row.source <= last; };
        for (auto& run : m->waiting) {
            const size_t was = run.size();
            run.erase(std::remove_if(run.begin(), run.end(), inside), run.end());
            m->waitingCount -= was - run.size();
        }
        m->waiting.erase(std::remove_if(m->waiting.begin(), m->waiting.end(),
                                        [](const std::vector<Row>& run) { return run.empty(); }),
                         m->waiting.end());
    }
    std::vector<int> shown;
    for (int s = first; s <= last && static_cast<size_t>(s) < m->proxyOf.size(); ++s)
        if (m->proxyOf[static_cast<size_t>(s)] >= 0)
            shown.push_back(m->proxyOf[static_cast<size_t>(s)]);
    // Done while the source still has the entries, so views told of the removal can still read
    // them. The numbers of the remaining rows change only in onRowsRemoved.
    removeProxyRows(m, std::move(shown));
}

void ProxyView_FS_Model::onRowsRemoved(const QModelIndex& parent, int first, int last)
{
    Mapping* m = mappingOf(parent, false);
    if (!m || m == batch)
        return;
    const int count = last - first + 1;
    // After source rows 3 and 4 are gone, a row from source 7 becomes 5.
    for (Row& row : m->rows)
        if (row.source > last)
            row.source -= count;
    m->proxyOf.erase(m->proxyOf.begin() + first, m->proxyOf.begin() + last + 1);
    for (auto& run : m->waiting)
        for (Row& row : run)
            if (row.source > last)
                row.source -= count;
    std::unordered_map<int, std::unique_ptr<Mapping>> children;
    // Children inside the removed range match neither branch and are destroyed with the old map.
    for (auto& child : m->children)
        if (child.first > last)
            children.emplace(child.first - count, std::move(child.second));
        else if (child.first < first)
            children.emplace(child.first, std::move(child.second));
    m->children = std::move(children);
}

void ProxyView_FS_Model::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QVector<int>& roles)
{
    if (!topLeft.isValid())
        return;
    const QModelIndex parent = topLeft.parent();
    Mapping* m = mappingOf(parent, false);
    if (!m)
        return;
    // the filter is applied as rows come and when asked (invalidate), not to changed rows; a row
    // whose key changed moves to its new place (a view's indexes go with it)
    renewWaiting(m, topLeft.row(), bottomRight.row());
    std::vector<Row> moved;
    int lowest = INT_MAX;
    int highest = -1;
    for (int s = topLeft.row(); s <= bottomRight.row() && static_cast<size_t>(s) < m->proxyOf.size(); ++s) {
        const int p = m->proxyOf[static_cast<size_t>(s)];
        // Waiting rows were renewed above, and rows not shown have no key to compare.
        if (p < 0)
            continue;
        std::vector<Row> now;
        makeRows(m, {s}, now);
        const Row& was = m->rows[static_cast<size_t>(p)];
        // The names are compared exactly, so a change of case alone also counts as a new key, even
        // though it may sort to the same place.
        if (now.front().folder != was.folder || now.front().name != was.name) {
            moved.push_back(std::move(now.front()));
        } else {
            // Neighbouring source rows can lie far apart here: those shown at 9, 2 and 5 are
            // reported as the range 2 to 9, including unchanged rows between them.
            lowest = std::min(lowest, p);
            highest = std::max(highest, p);
        }
    }
    // Sent before the renamed rows move, because lowest and highest count in the present order.
    if (highest >= 0) {
        const QModelIndex pp = proxyParentOf(m);
        emit dataChanged(index(lowest, topLeft.column(), pp), index(highest, bottomRight.column(), pp), roles);
    }
    if (moved.empty())
        return;
    const RowOrder less{order == Qt::DescendingOrder};
    std::sort(moved.begin(), moved.end(), less);
    // The renamed rows keep their source numbers, by which moveToPlaces carries persistent indexes
    // along. They are taken out, and the sorted rest is merged with them; returning 0 has all rows
    // renumbered.
    moveToPlaces(m, [m, &moved, &less] {
        std::vector<char> going(m->rows.size(), 0);
        for (const Row& row : moved)
            going[static_cast<size_t>(m->proxyOf[static_cast<size_t>(row.source)])] = 1;
        std::vector<Row> rows;
        rows.reserve(m->rows.size());
        for (size_t p = 0; p < m->rows.size(); ++p)
            if (!going[p])
                rows.push_back(std::move(m->rows[p]));
        const size_t kept = rows.size();
        rows.insert(rows.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
        std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(), less);
        m->rows = std::move(rows);
        return size_t{0};
    });
}

// ---- the proxy's own changes ----

namespace {

// The sorted rows from `before` on merged into the sorted rows ahead of them, from the back: no
// buffer but the one of the tail, no move of the rows ahead of the first place taken. Returns that
// place.
template <typename Rows, typename Less>
size_t mergeTail(Rows& rows, size_t before, const Less& less)
{
    // For b d f followed by c e: f goes to place 4, e to 3, d to 2 and c to 1; b is not touched
    // and 1 is returned.
    Rows tail(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(before)),
              std::make_move_iterator(rows.end()));
    size_t kept = before;
    size_t taken = tail.size();
    size_t to = rows.size();
    while (taken > 0) {
        // `to` equals kept + taken throughout, so a write never lands on a row still to be read.
        // When neither row comes before the other, the tail's row is placed later.
        if (kept > 0 && less(tail[taken - 1], rows[kept - 1]))
            rows[--to] = std::move(rows[--kept]);
        else
            rows[--to] = std::move(tail[--taken]);
    }
    return to;
}

} // namespace

// Waiting rows are sorted by key, so a key replaced in place would leave its run out of order and
// spoil later merges.
void ProxyView_FS_Model::renewWaiting(Mapping* m, int first, int last)
{
    std::vector<int> changed;
    for (int s = first; s <= last && static_cast<size_t>(s) < m->proxyOf.size(); ++s)
        if (m->proxyOf[static_cast<size_t>(s)] == WAITING)
            changed.push_back(s);
    if (changed.empty())
        return;
    // their keys made again, they wait in a run of their own
    const auto inside = [first, last](const Row& row) { return row.source >= first && row.source <= last; };
    for (auto& run : m->waiting)
        run.erase(std::remove_if(run.begin(), run.end(), inside), run.end());
    m->waiting.erase(
        std::remove_if(m->waiting.begin(), m->waiting.end(), [](const std::vector<Row>& run) { return run.empty(); }),
        m->waiting.end());
    // A row marked WAITING is in exactly one run, so the number marked is the number just erased;
    // pushWaiting adds it back.
    m->waitingCount -= changed.size();
    std::vector<Row> renewed;
    makeRows(m, changed, renewed);
    pushWaiting(m, std::move(renewed));
}

// Expects rows sorted in the current order and not shown yet. Added to 100 rows, 30 are announced
// as one insertion at 100 to 129 and then sorted in by one layout change, rather than by an
// insertion for each gap.
void ProxyView_FS_Model::addRows(Mapping* m, std::vector<Row> added)
{
    if (added.empty())
        return;
    const size_t before = m->rows.size();
    // appended in one insert, then moved to their places in one change of the layout
    beginInsertRows(proxyParentOf(m), static_cast<int>(before), static_cast<int>(before + added.size() - 1));
    m->rows.insert(m->rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    // Has to precede endInsertRows, whose listeners may map the new rows from the source.
    m->renumber(before);
    endInsertRows();
    const RowOrder less{order == Qt::DescendingOrder};
    // Both parts are sorted, so it is enough to compare the first new row with the last old one.
    if (before == 0 || !less(m->rows[before], m->rows[before - 1]))
        return; // in place already
    moveToPlaces(m, [m, before, &less] { return mergeTail(m->rows, before, less); });
}

// The function passed in may only rearrange the rows, neither adding nor losing any, and returns
// the first proxy row that may have changed. Persistent indexes are carried over by source row,
// which stays the same while the proxy row changes.
void ProxyView_FS_Model::moveToPlaces(Mapping* m, const std::function<size_t()>& reorder)
{
    const QModelIndex pp = proxyParentOf(m);
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(pp)};
    // For the top, an empty list of parents is sent, which in Qt means that the whole model may
    // have changed.
    emit layoutAboutToBeChanged(pp.isValid() ? parents : QList<QPersistentModelIndex>(),
                                QAbstractItemModel::VerticalSortHint);
    // Collected after the signal above, since listeners may create persistent indexes in answer to
    // it.
    QModelIndexList from;
    std::vector<int> sources;
    // Indexes deeper in the tree carry other mappings, whose rows do not move, so they remain
    // right as they are.
    for (const QModelIndex& i : persistentIndexList())
        if (i.internalPointer() == m && static_cast<size_t>(i.row()) < m->rows.size()) {
            from << i;
            sources.push_back(m->rows[static_cast<size_t>(i.row())].source);
        }
    m->renumber(reorder());
    QModelIndexList to;
    for (int k = 0; k < from.size(); ++k)
        to << createIndex(m->proxyOf[static_cast<size_t>(sources[static_cast<size_t>(k)])], from[k].column(), m);
    changePersistentIndexList(from, to);
    emit layoutChanged(pp.isValid() ? parents : QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
}

void ProxyView_FS_Model::removeProxyRows(Mapping* m, std::vector<int> proxyRows)
{
    if (proxyRows.empty())
        return;
    std::sort(proxyRows.begin(), proxyRows.end());
    proxyRows.erase(std::unique(proxyRows.begin(), proxyRows.end()), proxyRows.end());
    // Counts the unbroken stretches: 3 4 5 9 makes two runs.
    size_t runs = 1;
    for (size_t k = 1; k < proxyRows.size(); ++k)
        runs += proxyRows[k] != proxyRows[k - 1] + 1;
    constexpr size_t MOST_RUNS = 4;
    // Each run costs a pair of signals and a renumbering of the rows after it. With rows 1, 3, 5,
    // 7 and 9 of ten going, there are five runs; gathering puts those rows at 5 to 9, and one
    // removal is left.
    if (runs > MOST_RUNS) {
        // rows scattered over the folder: gathered at its end first, then removed at once
        std::vector<char> going(m->rows.size(), 0);
        for (const int p : proxyRows)
            going[static_cast<size_t>(p)] = 1;
        moveToPlaces(m, [m, &going] {
            std::vector<Row> kept;
            std::vector<Row> gone;
            kept.reserve(m->rows.size());
            // Both parts keep their order, so the rows that stay are still sorted.
            for (size_t p = 0; p < m->rows.size(); ++p)
                (going[p] ? gone : kept).push_back(std::move(m->rows[p]));
            kept.insert(kept.end(), std::make_move_iterator(gone.begin()), std::make_move_iterator(gone.end()));
            m->rows = std::move(kept);
            return size_t{0};
        });
        const int count = static_cast<int>(proxyRows.size());
        const int size = static_cast<int>(m->rows.size());
        // The old numbers no longer hold; the rows going are now the last ones.
        proxyRows.clear();
        for (int p = size - count; p < size; ++p)
            proxyRows.push_back(p);
    }
    const QModelIndex pp = proxyParentOf(m);
    // the runs from the last: the rows before a run keep their numbers
    size_t end = proxyRows.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && proxyRows[begin - 1] == proxyRows[begin] - 1)
            --begin;
        const int first = proxyRows[begin];
        const int last = proxyRows[end - 1];
        // Keeps the child mappings alive until endRemoveRows has returned, as indexes below the
        // removed folders still hold their addresses.
        std::vector<std::unique_ptr<Mapping>> dropped;
        beginRemoveRows(pp, first, last);
        for (int p = first; p <= last; ++p) {
            const int source = m->rows[static_cast<size_t>(p)].source;
            m->proxyOf[static_cast<size_t>(source)] = -1;
            const auto child = m->children.find(source);
            if (child != m->children.end()) {
                dropped.push_back(std::move(child->second));
                m->children.erase(child);
            }
        }
        m->rows.erase(m->rows.begin() + first, m->rows.begin() + last + 1);
        // Before endRemoveRows, so that listeners already find the new numbers.
        m->renumber(static_cast<size_t>(first));
        endRemoveRows();
        end = begin;
    }
}

// ---- filter, order, whole changes ----

void ProxyView_FS_Model::saveLayout()
{
    // Changes can nest, such as a move of rows reported within a layout change; only the outermost
    // saves, and only its counterpart restores.
    if (layoutDepth++ > 0)
        return;
    emit layoutAboutToBeChanged();
    savedProxy = persistentIndexList();
    savedSource.clear();
    // The source keeps these indexes up to date through its change, so they identify the entries
    // afterwards. mapToSource needs the mappings, so this must be done before the tree is dropped.
    for (const QModelIndex& i : qAsConst(savedProxy))
        savedSource << QPersistentModelIndex(mapToSource(i));
    root.reset();
}

void ProxyView_FS_Model::restoreLayout()
{
    // An end without a beginning is ignored.
    if (layoutDepth == 0 || --layoutDepth > 0)
        return;
    QModelIndexList to;
    // Builds the needed mappings anew with the present order and filter. An entry now excluded
    // maps to an invalid index, and persistent indexes to it become invalid with it.
    for (const QPersistentModelIndex& source : qAsConst(savedSource))
        to << mapFromSource(source);
    // savedProxy still holds addresses of dropped mappings; its indexes serve only to be matched
    // here and must not be mapped or asked for data.
    changePersistentIndexList(savedProxy, to);
    savedProxy.clear();
    savedSource.clear();
    emit layoutChanged();
}

void ProxyView_FS_Model::invalidate()
{
    // With nothing between the two calls, the tree is simply rebuilt, which applies the present
    // order, exclusions and dirOnly to rows already shown.
    saveLayout();
    restoreLayout();
}

void ProxyView_FS_Model::sort(int col, Qt::SortOrder ord)
{
    if (col != 0) {
        if (col > 0)
            logError("ProxyView_FS_Model::lessThan - WHAT ? - should not be here !");
        // Remembered although nothing is sorted, so a later return to column 0 passes the test
        // below and rebuilds even with an unchanged order.
        column = col;
        return; // the rows keep their order
    }
    // Repeated calls with the same order would otherwise rebuild the whole tree for nothing.
    if (column == 0 && order == ord)
        return;
    column = col;
    order = ord;
    invalidate();
}

// ---- files ----

QFileInfo ProxyView_FS_Model::fileInfo(const QModelIndex& proxyIndex) const
{
    if (!model_fs)
        return QFileInfo();
    return model_fs->fileInfo(mapToSource(proxyIndex));
}

QModelIndex ProxyView_FS_Model::index(const QString& path, int col) const
{
    if (!model_fs)
        return QModelIndex();
    // If the entry is still waiting, mapFromSource shows its folder's waiting rows first, so this
    // look-up can send signals too.
    return mapFromSource(model_fs->index(path, col));
}

QModelIndex ProxyView_FS_Model::indexFromDir(const QString& path) const
{
    return index(path, 0);
}

QString ProxyView_FS_Model::rootPath() const
{
    return model_fs ? model_fs->rootPath() : QString();
}

void ProxyView_FS_Model::setRootPath(const QString&)
{
    // not supported: logged and ignored, the running program goes on
    logError("ProxyView_FS_Model::set_root_path - mist");
}

void ProxyView_FS_Model::set_filter(const FileInfoSet& excluded)
{
    // Only stored: rows inserted from now on are tested against it, while those already shown stay
    // until invalidate is called.
    exclusions = excluded;
}

bool ProxyView_FS_Model::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // nothing to hide: no look-up of the entry (the model finds a row's entry by its name)
    if (!model_fs || sourceRow < 0 || (!dirOnly && exclusions.empty()))
        return true;
    // An entry the model cannot find is accepted rather than hidden.
    const QModelIndex child = model_fs->index(sourceRow, 0, sourceParent);
    if (!child.isValid())
        return true;
    const QFileInfo info = model_fs->fileInfo(child);
    if (dirOnly && !info.isDir())
        return false;
    return exclusions.count(info) == 0;
}

} // namespace orv
