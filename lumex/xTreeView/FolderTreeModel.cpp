#include <orv/lumex/FolderTreeModel.h>

#include "FolderListerQueue_p.h"

#include <orv/Log.h>

#include <QtGlobal>

// the one source that reaches into the model's private part: its lister thread
#include <QtWidgets/private/qfilesystemmodel_p.h>

#include <cstring>

namespace orv {

FolderTreeModel::FolderTreeModel()
{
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

void FolderTreeModel::sort(int column, Qt::SortOrder order)
{
    if (!filterChanged)
        return;
    filterChanged = false;
    QFileSystemModel::sort(column, order);
}

} // namespace orv
