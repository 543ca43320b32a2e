#ifndef ORV_LUMEX_XTREEVIEWFILES_H
#define ORV_LUMEX_XTREEVIEWFILES_H

#include <orv/XAtomic.h>
#include <orv/lumex/FolderTreeModel.h>
#include <orv/lumex/ProxyView_FS_Model.h>
#include <orv/lumex/XTreeView.h>

#include <QColor>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPersistentModelIndex>

namespace orv {

struct XNode;

// The folder tree: a QFileSystemModel behind the sorting and filtering proxy, reporting files
// (QFileInfo) and paths to its listeners. Its root is "/"; /proc, /sys, /dev and /run are excluded
// until the owner sets another filter.
class ORV_LUMEX_EXPORT XTreeViewFiles : public XTreeView
{
public:
    XTreeViewFiles();
    ~XTreeViewFiles() override;

    using FileListener = XEventListener<std::function<void(const QFileInfo&)>>;
    using PathListener = XEventListener<std::function<void(const QString&)>>;

    FileListener listenerSelectedFile;
    FileListener listenerClickedFile;
    FileListener listenerPressedFile;
    FileListener listenerDoubleClickedFile;
    FileListener listenerEnteredFile;
    FileListener listenerContextMenuFile;
    FileListener listenerExpandedFile;
    PathListener listenerRootPathChanged;
    PathListener listenerDirectoryLoaded;
    // a folder whose entries the tree showed is gone from the disk
    PathListener listenerFolderGone;

    // /proc, /sys, /dev and /run
    static FileInfoSet defaultExclusions();

    bool isDebug() const { return debug; }
    void setDebug(bool on) { debug = on; }

    void set_root_path(const QString& path);
    QString rootPath() const;
    bool is_root_path() const { return wholeFileSystem; }

    void selectFile(const QString& path, bool expandLast);
    void selectFile(const QFileInfo& file, bool expandLast);
    void openDir(const QString& path);
    void async_scrollToPath(const QString& path, unsigned long long ms);
    QFileInfo selectedFile() const;
    QModelIndex selected_ModelIndex() const;
    void selectFirstFile();
    QFileInfo fileFromModelIndex(const QModelIndex& proxyIndex) const;
    QModelIndex indexFromDir(const QString& path) const;
    bool isValidPath(const QString& path) const;
    QFileInfo current_hoover() const;

    void setDirOnly(bool on);
    bool isDirOnly() const;
    void set_filter(const FileInfoSet& excluded);
    void remove_filter();
    void invalidateModel();
    void set_hidden_files(bool on);
    bool is_hidden_files() const;
    void set_read_only(bool on);
    bool is_read_only() const;
    void showHeaderDetails(bool show);
    bool isShowHeaderDetails() const;
    // folders first, names ascending without regard to case
    void sortFoldersFirst();

    void saveStates(XNode* node) const;
    void restoreStates(XNode* node);

    QColor colorHoover() const { return hoverColor; }
    void setColorHoover(const QColor& c) { hoverColor = c; }

    QFileSystemModel* get_model_FS() { return &modelFS; }
    ProxyView_FS_Model* get_model_Proxy() { return &proxy; }

protected:
    void openDir_sel_File(const QString& path, bool select, bool expandLast);
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // a selection in sight stays in sight when the view gets smaller
    void resizeEvent(QResizeEvent* event) override;
    // a removed current row hands the current row to its parent and selects nothing in its place
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

public:
    // a selection that was in sight before the rows changed is scrolled back into sight once they
    // are laid out
    void doItemsLayout() override;

private:
private:
    void setModel(QAbstractItemModel* model) override;
    void wireEvents();
    void fireFile(const FileListener& listener, const QModelIndex& proxyIndex, const char* label);

    XAtomic<bool> debug{false};
    XAtomic<bool> wholeFileSystem{true};
    FolderTreeModel modelFS;
    ProxyView_FS_Model proxy;
    QColor hoverColor{120, 120, 120, 50};
    QPersistentModelIndex hovered;
    QFileInfo hoveredFile;
};

} // namespace orv

#endif
