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

    // Sets the filter and lets the model's next own sort run: that sort is what shows and hides
    // the rows of the folders listed already.
    void setEntryFilter(QDir::Filters filters);

    // The index of a shown entry from its row and its index's internal pointer, without the
    // look-up by name that index() makes. The entry must be in that row.
    QModelIndex entryIndex(int row, int column, void* entry) const { return createIndex(row, column, entry); }

    // nothing, but after a filter change: the order of the source rows is not shown
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool filterChanged = false;
};

} // namespace orv

#endif
