#include <orv/lumex/FolderTreeModel.h>

namespace orv {

FolderTreeModel::FolderTreeModel() = default;

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::sort(int, Qt::SortOrder) {}

} // namespace orv
