#ifndef TROSKAR_PANELTHUMBS_H
#define TROSKAR_PANELTHUMBS_H

#include <orv/lumex/XPanel.h>

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace orv {
class XVScrollPanel;
}

namespace troskar {

class FolderListing;
class PanThumb;

// A folder's entries as thumbnail tiles in a flowing, vertically scrolled panel. The tiles that
// become visible are reported through the scroll panel's view-changed listener (scrolls at most every 500 ms).
// Tiles are made a page at a time: the first page at once, the next when the view nears the end of
// the tiles made. A large folder is listed on a worker.
class PanelThumbs : public orv::XPanel
{
public:
    // opens the context menu of the window holding the tiles for an entry; set by the window's code
    using ContextMenuOpener = std::function<void(QWidget*, const QFileInfo&)>;

    PanelThumbs();
    ~PanelThumbs() override;

    // the number of tiles made in one go
    static constexpr int TILES_PER_PAGE = 200;

    // without a window a right click on a tile opens nothing
    void set_dir(QWidget* window, const QString& path, int size);
    void set_dirs_and_files(QWidget* window, const std::vector<QFileInfo>& entries, int size);
    // a listing under way stops and shows nothing
    void cancelListing();
    // fires the scroll listener 100 ms later, as a scroll would
    void trigger_thumbs_appear_event();

    orv::XVScrollPanel* scrollArea() const { return scroll; }
    orv::XPanel* tilePanel() const { return tiles; }
    std::vector<PanThumb*> thumbs() const;
    // the number of entries shown, tiles made or not
    int entryCount() const { return total; }

    static void setContextMenuOpener(ContextMenuOpener opener);

private:
    void showEntries(QWidget* window, int count, std::function<QFileInfo(int)> entryAt, int size);
    // the next page of tiles, when the view is near the end of the tiles made
    void addPageWhenNearTheEnd();
    void addPage();

    orv::XVScrollPanel* scroll;
    orv::XPanel* tiles;
    // the window that holds the panel (a right click opens its context menu)
    QWidget* owner = nullptr;
    std::function<QFileInfo(int)> entry;
    int total = 0;
    int made = 0;
    int tileSize = 128;
    bool pageAsked = false;
    // counts the folders shown: a listing that comes back after another folder was shown is dropped
    std::shared_ptr<std::atomic<unsigned long long>> shown = std::make_shared<std::atomic<unsigned long long>>(0);
};

} // namespace troskar

#endif
