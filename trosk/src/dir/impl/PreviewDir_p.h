#ifndef TROSKAR_PREVIEWDIR_P_H
#define TROSKAR_PREVIEWDIR_P_H

#include "dir/FolderListing.h"
#include "dir/PreviewDir.h"
#include "dir/ThumbLoader.h"
#include "dir/ContextPreviews.h"

#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QDir>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace orv {
class XNode;
class XPanel;
class XPanelStacked;
class XSplitter;
} // namespace orv

namespace troskar {

class FolderTable;
class LimitedPreviewContainer;
class PanelThumbs;

// The private part of the directory preview (log name private_PreviewDir).
class PreviewDir::Impl
{
public:
    Impl();
    ~Impl();

    void ini();
    void setFilepath(QWidget* window, const QString& path);
    // the listing options of the current sort column and hidden flag
    FolderListing::Options listingOptions() const;
    // the visible tiles go to the loader; clicks on a tile select its entry
    void onTilesVisible();
    void onHeaderClicked(int column);
    void showView(int view);
    // the entry of a table row, false for a row outside the entries
    bool entryAt(int row, QFileInfo& out) const;
    // the preview of an entry in the limited container
    void showEntry(const QFileInfo& fi);
    // the folder itself is shown, no file is clicked: a Control still counted from a view key
    // (Ctrl+1, Ctrl+2) must not start a drag, whose loop would take every key after it
    void showFolder(const QString& path);
    static QDir::SortFlags sortFlags(int sortKey, bool ascending);
    static StandAloneOpener& standAloneOpener();

    QPointer<orv::XPanel> top;
    QString folderPath;
    orv::XNode* stateNode = nullptr;
    // counts the listings: a listing that comes back after a newer one started is dropped, one
    // still running stops (also when this part goes)
    std::shared_ptr<std::atomic<unsigned long long>> listing = std::make_shared<std::atomic<unsigned long long>>(0);
    orv::XSplitter* splitter = nullptr;
    LimitedPreviewContainer* containerLimited = nullptr;
    int sortKey = 0; // 0 name, 1 time, 2 size
    int sortColumn = 0;
    std::vector<bool> ascending;
    bool hiddenFiles = false;
    QFileInfo currentEntry;
    ThumbLoader loader;
    int thumbSize = 128;
    ContextPreviews context;
    orv::XPanelStacked* stacked = nullptr;
    FolderTable* table = nullptr;
    PanelThumbs* thumbs = nullptr;
    QPointer<QWidget> window;
    int currentView = PreviewDir::VIEW_TABLE;

    orv::XEventListener<std::function<void(orv::Preview*)>> listenerWillAppear;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerDoubleClicked;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerHovered;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerSelected;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerContextMenu;
};

} // namespace troskar

#endif
