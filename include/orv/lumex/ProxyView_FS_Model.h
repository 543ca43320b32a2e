#ifndef ORV_LUMEX_PROXYVIEW_FS_MODEL_H
#define ORV_LUMEX_PROXYVIEW_FS_MODEL_H

#include <orv/XFileFilter.h>
#include <orv/lumex/lumex_export.h>

#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <unordered_set>

class QFileSystemModel;

namespace orv {

using FileInfoSet = std::unordered_set<QFileInfo, QHashFileInfo>;

// The proxy of the file tree: hides excluded entries, optionally shows folders only, and sorts
// folders before files by name without regard to case. The comparison is written for a column-0
// sort in descending order, the indicator the tree keeps.
// Rows the source adds are appended and sorted in with one sort of the proxy: at the next
// sortAdded(), at the latest when the event loop runs again. (Sorting each row in as it comes
// costs a pass over the whole folder per place rows are inserted at: a large folder listed in
// batches would take time growing with the square of its entries.)
class ORV_LUMEX_EXPORT ProxyView_FS_Model : public QSortFilterProxyModel
{
public:
    ProxyView_FS_Model();
    ~ProxyView_FS_Model() override;

    // the source must be a QFileSystemModel
    void setSourceModel(QAbstractItemModel* source) override;

    QFileInfo fileInfo(const QModelIndex& proxyIndex) const;
    using QSortFilterProxyModel::index;
    QModelIndex index(const QString& path, int column) const;
    QModelIndex indexFromDir(const QString& path) const;
    QString rootPath() const;
    // not supported: logs an error and changes nothing
    void setRootPath(const QString& path);

    void set_filter(const FileInfoSet& excluded);
    const FileInfoSet& filter() const { return exclusions; }
    bool isDirOnly() const { return dirOnly; }
    void setDirOnly(bool on) { dirOnly = on; }
    // sorts the rows added since the last sort in; nothing when there are none
    void sortAdded();
    bool hasUnsortedRows() const { return unsorted; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QFileSystemModel* model_fs = nullptr;
    bool dirOnly = false;
    FileInfoSet exclusions;
    bool unsorted = false;
    int changing = 0;
    QTimer sortTimer;
};

} // namespace orv

#endif
