#include <orv/lumex/ProxyView_FS_Model.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QFileSystemModel>

#include <algorithm>

namespace orv {

ProxyView_FS_Model::ProxyView_FS_Model()
{
    setDynamicSortFilter(false);
    sortTimer.setSingleShot(true);
    sortTimer.setInterval(0);
    connect(&sortTimer, &QTimer::timeout, this, [this] { sortAdded(); });
    // a sort waits while the rows are being changed (a listener of a change may ask for one)
    const auto begin = [this] { ++changing; };
    const auto end = [this] { changing = std::max(0, changing - 1); };
    connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(this, &QAbstractItemModel::rowsInserted, this, end);
    connect(this, &QAbstractItemModel::rowsRemoved, this, end);
    connect(this, &QAbstractItemModel::layoutChanged, this, end);
    connect(this, &QAbstractItemModel::modelReset, this, end);
}

ProxyView_FS_Model::~ProxyView_FS_Model() = default;

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel* source)
{
    QSortFilterProxyModel::setSourceModel(source);
    model_fs = qobject_cast<QFileSystemModel*>(source);
    if (!model_fs)
        ORV_FATAL_NULL(QStringLiteral("model_fs == NULL"));
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        unsorted = true;
        if (!sortTimer.isActive())
            sortTimer.start();
    });
    // a folder reported loaded is shown sorted to whoever hears of it
    connect(model_fs, &QFileSystemModel::directoryLoaded, this, [this] { sortAdded(); });
}

void ProxyView_FS_Model::sortAdded()
{
    if (!unsorted)
        return;
    if (changing > 0) {
        sortTimer.start();
        return;
    }
    unsorted = false;
    sortTimer.stop();
    if (sortColumn() >= 0)
        sort(sortColumn(), sortOrder());
}

QFileInfo ProxyView_FS_Model::fileInfo(const QModelIndex& proxyIndex) const
{
    if (!model_fs)
        return QFileInfo();
    return model_fs->fileInfo(mapToSource(proxyIndex));
}

QModelIndex ProxyView_FS_Model::index(const QString& path, int column) const
{
    if (!model_fs)
        return QModelIndex();
    return mapFromSource(model_fs->index(path, column));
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
    exclusions = excluded;
}

bool ProxyView_FS_Model::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!model_fs || sourceRow < 0)
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QModelIndex child = model_fs->index(sourceRow, 0, sourceParent);
    if (!child.isValid())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QFileInfo info = model_fs->fileInfo(child);
    if (dirOnly && !info.isDir())
        return false;
    if (exclusions.count(info) != 0)
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool ProxyView_FS_Model::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (sortColumn() != 0 || !model_fs) {
        logError("ProxyView_FS_Model::lessThan - WHAT ? - should not be here !");
        return QSortFilterProxyModel::lessThan(left, right);
    }
    // called n log n times per sort: the model's cached answers, no file info made
    const bool lDir = model_fs->isDir(left);
    const bool rDir = model_fs->isDir(right);
    if (rDir && !lDir)
        return true;
    if (lDir && !rDir)
        return false;
    // for the descending indicator: names come out ascending
    return QString::compare(model_fs->fileName(right), model_fs->fileName(left), Qt::CaseInsensitive) < 0;
}

} // namespace orv
