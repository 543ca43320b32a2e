#ifndef ORV_LUMEX_FOLDERTREEMODEL_H
#define ORV_LUMEX_FOLDERTREEMODEL_H

#include <orv/lumex/lumex_export.h>

#include <QFileSystemModel>

namespace orv {

// The file system model of the folder tree. Its rows stay in the order they were listed: the
// proxy in front of it sorts them. (The model's own sort, run after every batch of a folder being
// listed, compares every name of the folder with a collator each time.)
class ORV_LUMEX_EXPORT FolderTreeModel : public QFileSystemModel
{
public:
    FolderTreeModel();
    ~FolderTreeModel() override;

    // nothing: the order of the source rows is not shown
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
};

} // namespace orv

#endif
