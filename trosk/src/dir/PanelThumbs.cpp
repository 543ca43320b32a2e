#include "dir/PanelThumbs.h"

#include "dir/PanThumb.h"

#include <orv/Log.h>
#include <orv/XDirInfo.h>
#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XScrollArea.h>
#include <orv/lumex/XVScrollPanel.h>

#include <QPointer>

namespace troskar {

namespace {

PanelThumbs::ContextMenuOpener& contextMenuOpener()
{
    static PanelThumbs::ContextMenuOpener opener;
    return opener;
}

} // namespace

PanelThumbs::PanelThumbs() : orv::XPanel(true)
{
    scroll = new orv::XVScrollPanel(nullptr);
    scroll->setBetweenEvents(500);
    scroll->set_no_frame_scroll_area();
    add(scroll, true);
    tiles = scroll->panelChildren();
    tiles->set_flow_layout();
}

PanelThumbs::~PanelThumbs() = default;

void PanelThumbs::setContextMenuOpener(ContextMenuOpener opener)
{
    contextMenuOpener() = std::move(opener);
}

void PanelThumbs::set_dir(QWidget* window, const QString& path, int size)
{
    const QFileInfoList list = orv::XDirInfo::get_flat_directory_info(path);
    set_dirs_and_files(window, std::vector<QFileInfo>(list.begin(), list.end()), size);
}

void PanelThumbs::set_dirs_and_files(QWidget* window, const std::vector<QFileInfo>& entries, int size)
{
    tiles->removeAll(true);
    orv::logDebug("PanelThumbs::set_dirs_and_files, ar:$, width/thumb:$", entries.size(), size);
    for (const QFileInfo& fi : entries) {
        auto* tile = new PanThumb();
        tiles->add(tile, false);
        tile->set(fi, QSize(size, size));
        QPointer<PanThumb> guard(tile);
        tile->thumb()->listenerLoaded = [guard]() {
            if (!guard)
                return;
            guard->thumb()->update();
            if (!guard->is_directory() && guard->label()) {
                const QSize real = guard->thumb()->get_real_size();
                guard->label()->setText(
                    QStringLiteral("%1x%2\n%3").arg(real.width()).arg(real.height()).arg(guard->file().fileName()));
            }
        };
        if (window) {
            const QFileInfo entry = fi;
            tile->glass()->listenerMousePressRight = [window, entry](const orv::XMouseEvent&) {
                orv::logDebug("PanelThumbs::set_dirs_and_files - context, ......");
                if (contextMenuOpener())
                    contextMenuOpener()(window, entry);
            };
        } else {
            orv::logDebug("NO WINDOW");
        }
    }
}

void PanelThumbs::trigger_thumbs_appear_event()
{
    orv::logDebug("PanelThumbs::trigger_thumbs_appear_event");
    QPointer<orv::XVScrollPanel> area(scroll);
    orv::XTools::run_in_gui_thread(
        [area]() {
            if (area)
                area->scrollArea()->listenerScroll.fire();
        },
        100);
}

std::vector<PanThumb*> PanelThumbs::thumbs() const
{
    std::vector<PanThumb*> out;
    for (int i = 0; i < tiles->countChildren(); i++) {
        if (auto* t = dynamic_cast<PanThumb*>(tiles->widgetAt(i)))
            out.push_back(t);
    }
    return out;
}

} // namespace troskar
