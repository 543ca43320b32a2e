#ifndef TROSKAR_PANELTHUMBS_H
#define TROSKAR_PANELTHUMBS_H

#include <orv/lumex/XPanel.h>

#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

namespace orv {
class XVScrollPanel;
}

namespace troskar {

class PanThumb;

// A folder's entries as thumbnail tiles in a flowing, vertically scrolled panel. The tiles that
// become visible are reported through the scroll panel's view-changed listener (scrolls at most every 500 ms).
class PanelThumbs : public orv::XPanel
{
public:
    // opens the context menu of the window holding the tiles for an entry; set by the window's code
    using ContextMenuOpener = std::function<void(QWidget*, const QFileInfo&)>;

    PanelThumbs();
    ~PanelThumbs() override;

    // without a window a right click on a tile opens nothing
    void set_dir(QWidget* window, const QString& path, int size);
    void set_dirs_and_files(QWidget* window, const std::vector<QFileInfo>& entries, int size);
    // fires the scroll listener 100 ms later, as a scroll would
    void trigger_thumbs_appear_event();

    orv::XVScrollPanel* scrollArea() const { return scroll; }
    orv::XPanel* tilePanel() const { return tiles; }
    std::vector<PanThumb*> thumbs() const;

    static void setContextMenuOpener(ContextMenuOpener opener);

private:
    orv::XVScrollPanel* scroll;
    orv::XPanel* tiles;
};

} // namespace troskar

#endif
