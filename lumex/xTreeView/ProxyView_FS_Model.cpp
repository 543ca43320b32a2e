#include <orv/lumex/ProxyView_FS_Model.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QFileSystemModel>

namespace orv {

ProxyView_FS_Model::ProxyView_FS_Model() = default;

ProxyView_FS_Model::~ProxyView_FS_Model() = default;

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel* source)
{
    QSortFilterProxyModel::setSourceModel(source);
    model_fs = qobject_cast<QFileSystemModel*>(source);
    if (!model_fs)
        ORV_FATAL_NULL(QStringLiteral("model_fs == NULL"));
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
    const QFileInfo l = model_fs->fileInfo(left);
    const QFileInfo r = model_fs->fileInfo(right);
    const bool lDir = l.isDir();
    const bool rDir = r.isDir();
    if (rDir && !lDir)
        return true;
    if (lDir && !rDir)
        return false;
    // for the descending indicator: names come out ascending
    return r.fileName().toLower() < l.fileName().toLower();
}

} // namespace orv
