#include <orv/lumex/FolderTreeModel.h>

namespace orv {

FolderTreeModel::FolderTreeModel() = default;

FolderTreeModel::~FolderTreeModel() = default;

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
