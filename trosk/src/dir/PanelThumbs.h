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
class WinTroskar;

// A folder's entries as thumbnail tiles in a flowing, vertically scrolled panel. The tiles that
// become visible are reported through the scroll panel's view-changed listener (scrolls at most every 500 ms).
class PanelThumbs : public orv::XPanel
{
public:
    // opens the main window's context menu for an entry; set by the main window's code
    using ContextMenuOpener = std::function<void(WinTroskar*, const QFileInfo&)>;

    PanelThumbs();
    ~PanelThumbs() override;

    void set_dir(WinTroskar* window, const QString& path, int size);
    void set_dirs_and_files(WinTroskar* window, const std::vector<QFileInfo>& entries, int size);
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
