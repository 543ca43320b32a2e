#ifndef ORV_LUMEX_PROXYVIEW_FS_MODEL_H
#define ORV_LUMEX_PROXYVIEW_FS_MODEL_H

#include <orv/XFileFilter.h>
#include <orv/lumex/lumex_export.h>

#include <QAbstractProxyModel>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class QFileSystemModel;

namespace orv {
class FolderTreeModel;
}

namespace orv {

using FileInfoSet = std::unordered_set<QFileInfo, QHashFileInfo>;

// The proxy of the file tree: hides excluded entries, optionally shows folders only, and sorts
// folders before files by name without regard to case (QString::compare without case; equal
// names keep the source's order). The order is the one of the descending indicator of column 0,
// the indicator the tree keeps; the ascending indicator lists it backwards. The filter is applied
// to rows as they come and to all rows at invalidate(). Each row's sort key is made once, when the
// row arrives (with its name's first units folded, so most comparisons never read the name), and no
// source index is looked up per comparison. Rows the source adds wait, sorted among themselves, and
// are shown in pieces merged into their folder's order: the proxy appends a piece (one insert) and
// moves it to its places (one layout change). A folder of up to ROWS_PER_TURN rows is shown at once;
// a larger one gets at most a piece per event-loop turn, and a piece waits until it holds
// ROWS_PER_TURN rows or 1/PIECE_OF_SHOWN of the rows shown, until the source reports the folder
// loaded or until no rows came for QUIET_MS. The pieces of a fill grow with the folder: a few
// merges and layouts of the whole per doubling, the work of a fill n log n. Waiting rows are not
// shown (as if filtered out); a row asked for by mapFromSource is shown at once with the rest of
// its folder's waiting rows.
class ORV_LUMEX_EXPORT ProxyView_FS_Model : public QAbstractProxyModel
{
public:
    // a folder of up to this many rows is shown at once; the least rows of a piece
    static constexpr int ROWS_PER_TURN = 8192;
    // a piece of a filling folder is at least its shown rows over this
    static constexpr size_t PIECE_OF_SHOWN = 4;
    // waiting rows of a folder where none came for this long are shown, whatever their number (a
    // file system model's lister sends a batch a second; a folder reported loaded is shown at once)
    static constexpr int QUIET_MS = 1500;

    ProxyView_FS_Model();
    ~ProxyView_FS_Model() override;

    // the source must be a QFileSystemModel
    void setSourceModel(QAbstractItemModel* source) override;

    QFileInfo fileInfo(const QModelIndex& proxyIndex) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(const QString& path, int column) const;
    QModelIndex indexFromDir(const QString& path) const;
    QString rootPath() const;
    // not supported: logs an error and changes nothing
    void setRootPath(const QString& path);

    void set_filter(const FileInfoSet& excluded);
    const FileInfoSet& filter() const { return exclusions; }
    bool isDirOnly() const { return dirOnly; }
    void setDirOnly(bool on) { dirOnly = on; }
    // filters and sorts every row again (after the filter or the folders-only switch changed)
    void invalidate();

    int sortColumn() const { return column; }
    Qt::SortOrder sortOrder() const { return order; }
    // only column 0 sorts; another column is logged and keeps the order
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // the source's flags; a file never has children (a view's layout asks this of every row)
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // the source's data; a name is shown with its invisible format characters written out
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

protected:
    // Connects the source's signals; setSourceModel checks the source's kind first.
    void attachSource(QAbstractItemModel* source);
    // a row of the source shown: not excluded, a folder when only folders are shown
    virtual bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const;
    // the entry's name and whether it is a folder
    virtual void sourceEntry(const QModelIndex& sourceIndex, QString& name, bool& folder) const;

private:
    struct Row;
    struct RowOrder;
    struct Mapping;

    Mapping* mappingOf(const QModelIndex& sourceParent, bool create) const;
    Mapping* childMapping(Mapping* m, int proxyRow, bool create) const;
    void build(Mapping* m) const;
    void makeRows(const Mapping* m, const std::vector<int>& sourceRows, std::vector<Row>& out) const;
    QModelIndex proxyParentOf(const Mapping* m) const;
    // rows sorted among themselves shown and merged into the mapping's order
    void addRows(Mapping* m, std::vector<Row> added);
    // the source's rows from first on moved by count
    void shiftRows(Mapping* m, int first, int count);
    // rows of a mapping just built taken out again, unseen
    void forgetRows(Mapping* m, int first, int last);
    // sorted rows put to wait
    void pushWaiting(Mapping* m, std::vector<Row> run);
    void mergeLastRuns(Mapping* m) const;
    // waiting rows among the source's rows first..last get their keys again
    void renewWaiting(Mapping* m, int first, int last);
    static size_t pieceOf(const Mapping* m);
    // shows up to `most` waiting rows of the mapping
    void addWaiting(Mapping* m, size_t most);
    // a piece of every mapping's waiting rows that is due; true when rows still wait
    bool addWaitingPieces(Mapping* m, bool& shown);
    void removeProxyRows(Mapping* m, std::vector<int> proxyRows);
    // reorder returns the first row it moved
    void moveToPlaces(Mapping* m, const std::function<size_t()>& reorder);
    void saveLayout();
    void restoreLayout();

    // rows of a source parent going in one batch: all taken out of the proxy at once (the source's
    // runs that follow are not looked at one by one)
    void onBatchGoing(const QModelIndex& parent, const std::vector<int>& sourceRows);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onLoaded(const QString& path);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);

    QFileSystemModel* model_fs = nullptr;
    FolderTreeModel* model_tree = nullptr; // the tree's own model: indexes made without look-ups
    bool dirOnly = false;
    FileInfoSet exclusions;
    int column = 0;
    Qt::SortOrder order = Qt::DescendingOrder;
    mutable std::unique_ptr<Mapping> root;
    QModelIndexList savedProxy;
    QList<QPersistentModelIndex> savedSource;
    int layoutDepth = 0;
    Mapping* batch = nullptr; // the mapping whose source rows go in a batch now
    QTimer piecesTimer;
    QElapsedTimer clock;
};

} // namespace orv

#endif
