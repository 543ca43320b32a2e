#include <orv/lumex/FolderTreeModel.h>

#include "FolderListerQueue_p.h"

#include <orv/Log.h>

#include <QSet>
#include <QtGlobal>

// the one source that reaches into the model's private part: its lister thread
#include <QtWidgets/private/qfilesystemmodel_p.h>

#include <algorithm>
#include <cstring>

namespace orv {

FolderTreeModel::FolderTreeModel()
{
    // before any other listener: a folder reported loaded is no longer filling
    connect(this, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) { filling.remove(path); });
    // The private part's layout is the one of the Qt built against; with another Qt the lister
    // is left alone (its batches come whole, as QFileSystemModel takes them).
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) {
        logError("FolderTreeModel: built with Qt $, running on Qt $: a folder's entries are taken whole",
                 QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
        return;
    }
    auto* d = static_cast<QFileSystemModelPrivate*>(d_ptr.data());
    listerQueue =
        std::make_unique<FolderListerQueue>(this, ENTRIES_PER_TURN, MS_PER_TURN,
                                            [this](const QString& folder, const QStringList& names, int from, int to,
                                                   int& found) { return holdsOnly(folder, names, from, to, found); });
    if (!listerQueue->attach(&d->fileInfoGatherer)) {
        listerQueue.reset();
        logError("FolderTreeModel: the lister's signals are not the expected ones: a folder's entries are taken "
                 "whole");
    }
}

// the queue goes first: nothing it holds or has posted reaches the model after this
FolderTreeModel::~FolderTreeModel() = default;

bool FolderTreeModel::holdsOnly(const QString& folder, const QStringList& names, int from, int to, int& found) const
{
    // the folder's node is its index's internal pointer; a folder not shown is left to the model
    const QModelIndex at = index(folder);
    if (!at.isValid())
        return false;
    const auto* node = static_cast<const QFileSystemModelPrivate::QFileSystemNode*>(at.internalPointer());
    const int held = node->children.size();
    if (held > names.size())
        return false;
    // the names of a listing are distinct: all held entries are among them when as many are found
    for (int k = from; k < to; ++k)
        found += node->children.contains(names.at(k)) ? 1 : 0;
    return to < names.size() || found == held;
}

namespace {

using Node = QFileSystemModelPrivate::QFileSystemNode;

// the folder's node when its entries are listed
Node* listedNode(const FolderTreeModel& model, const QString& folder, QModelIndex& at)
{
    at = model.index(folder);
    if (!at.isValid() || model.canFetchMore(at))
        return nullptr;
    return static_cast<Node*>(at.internalPointer());
}

} // namespace

bool FolderTreeModel::shownNames(const QString& folder, QList<QString>& out) const
{
    QModelIndex at;
    const Node* node = listedNode(*this, folder, at);
    if (!node)
        return false;
    out = node->visibleChildren;
    return true;
}

void FolderTreeModel::repointPersistent(const void* folderNode, const QModelIndex& parent, int fromRow)
{
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& at : persistent) {
        const auto* entry = static_cast<const Node*>(at.internalPointer());
        if (!entry || entry->parent != folderNode || at.row() < fromRow)
            continue;
        const QModelIndex now = index(at.row(), at.column(), parent);
        if (now.internalPointer() != at.internalPointer())
            changePersistentIndex(at, now);
    }
}

int FolderTreeModel::removeEntries(const QString& folder, const QVector<QPair<int, QString>>& gone)
{
    QModelIndex parent;
    Node* node = gone.isEmpty() ? nullptr : listedNode(*this, folder, parent);
    if (!node)
        return 0;
    QList<QString>& shown = node->visibleChildren;
    std::vector<int> rows;
    QSet<QString> moved;
    for (const auto& g : gone) {
        const Node* child = node->children.value(g.second);
        if (!child || !child->isVisible)
            continue;
        if (g.first >= 0 && g.first < shown.size() && shown.at(g.first) == g.second)
            rows.push_back(g.first);
        else
            moved.insert(g.second);
    }
    for (int r = 0; !moved.isEmpty() && r < shown.size(); ++r)
        if (moved.remove(shown.at(r)))
            rows.push_back(r);
    if (rows.empty())
        return 0;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (batchGoing)
        batchGoing(parent, rows);

    // Told in runs from the last (rows before a run keep their numbers) while the list still holds
    // every row: Qt moves the persistent indexes after a run through index(), which stays valid
    // there. Then the rows go in one pass (one removal at a time would move the rows after it each
    // time), and the indexes Qt moved are pointed at the entries now at their rows.
    QStringList names;
    names.reserve(static_cast<int>(rows.size()));
    for (const int r : rows)
        names << shown.at(r);
    size_t end = rows.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        beginRemoveRows(parent, rows[begin], rows[end - 1]);
        endRemoveRows();
        end = begin;
    }
    int kept = rows.front();
    size_t next = 0;
    for (int r = rows.front(); r < shown.size(); ++r) {
        if (next < rows.size() && rows[next] == r) {
            ++next;
            continue;
        }
        shown[kept++] = std::move(shown[r]);
    }
    shown.erase(shown.begin() + kept, shown.end());
    repointPersistent(node, parent, rows.front());
    auto* d = static_cast<QFileSystemModelPrivate*>(d_ptr.data());
    for (const QString& name : qAsConst(names)) {
        Node* child = node->children.take(name);
        d->bypassFilters.remove(child);
        for (int k = d->toFetch.size() - 1; k >= 0; --k)
            if (d->toFetch.at(k).node == child)
                d->toFetch.removeAt(k);
        delete child;
    }
    if (batchGone)
        batchGone();
    return static_cast<int>(rows.size());
}

int FolderTreeModel::addEntries(const QString& folder, const QVector<QPair<QString, QFileInfo>>& entries)
{
    QModelIndex parent;
    const Node* node = entries.isEmpty() ? nullptr : listedNode(*this, folder, parent);
    if (!node)
        return 0;
    QVector<QPair<QString, QFileInfo>> fresh;
    for (const auto& e : entries) {
        const Node* child = node->children.value(e.first);
        if (!child || !child->isVisible)
            fresh << e;
    }
    if (fresh.isEmpty())
        return 0;
    if (!QMetaObject::invokeMethod(this, "_q_fileSystemChanged", Qt::DirectConnection, Q_ARG(QString, folder),
                                   QGenericArgument("QVector<QPair<QString,QFileInfo> >", &fresh))) {
        logError("FolderTreeModel: $ entries of '$' did not reach the model", fresh.size(), folder);
        return 0;
    }
    return fresh.size();
}

void FolderTreeModel::setBatchListener(BatchGoing going, BatchGone gone)
{
    batchGoing = std::move(going);
    batchGone = std::move(gone);
}

void FolderTreeModel::setStaleListTaker(std::function<bool(const QString&)> taker)
{
    if (listerQueue)
        listerQueue->setListTaker(std::move(taker));
}

bool FolderTreeModel::takesEntriesInPieces() const
{
    return listerQueue != nullptr;
}

void FolderTreeModel::setEntryFilter(QDir::Filters filters)
{
    if (filters == filter())
        return;
    filterChanged = true;
    setFilter(filters);
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    const bool unlisted = canFetchMore(parent);
    QFileSystemModel::fetchMore(parent);
    // the model lists nothing before it has a root path
    if (unlisted && !canFetchMore(parent))
        filling.insert(filePath(parent));
}

void FolderTreeModel::sort(int column, Qt::SortOrder order)
{
    if (!filterChanged)
        return;
    filterChanged = false;
    QFileSystemModel::sort(column, order);
}

} // namespace orv
