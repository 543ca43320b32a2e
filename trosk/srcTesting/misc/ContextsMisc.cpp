// Run contexts of the browsing side of the program:
//   ORVTESTING=1 troskar testThumbs --open FOLDER            thumbnails, loaded as the tiles become visible
//   ORVTESTING=1 troskar misc.dir_preview_simple [--select PATH] [--openDir FOLDER]
//   ORVTESTING=1 troskar misc.showShelp                     the English help page

#include "ContextSupport.h"
#include "misc/prev_simple/WinPreview.h"

#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"
#include "dir/ThumbLoader.h"

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XVScrollPanel.h>
#include <orv/lumex/help/XBrowserWindow.h>

#include <vector>

namespace testTroskar {

namespace {

// hands the visible tiles to the loader; tiles never shown are never loaded
void loadVisibleTiles(troskar::PanelThumbs& panel, troskar::ThumbLoader& loader)
{
    // Picks out the thumbnail tiles first, since the scroll area returns plain widgets and the
    // cast drops those of another type. The count logged next is therefore of tiles only.
    std::vector<troskar::PanThumb*> visible;
    for (QWidget* w : panel.scrollArea()->get_visible_components()) {
        if (auto* tile = dynamic_cast<troskar::PanThumb*>(w))
            visible.push_back(tile);
    }
    orv::logDebug("scroll contents, ar:$", visible.size());
    for (troskar::PanThumb* tile : visible)
        loader.add(tile);
    // Started after all visible tiles are queued. This function runs at every view change, so the
    // loader is given tiles and started again as the user scrolls.
    loader.start();
    orv::logDebug("    all scroll contents, ar:$", loader.count());
}

int test_thumbs(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("open"), QString(), QStringLiteral("--open /data/myData")))
        return RESULT_USAGE;
    const QString folder = optionText(kernel, QStringLiteral("open"));
    orv::XTestWindow win(nullptr, Qt::WindowFlags());
    setTestingStandard(win, kernel);
    win.setTitle(folder);
    orv::XMainPanel* content = win.createContentPanel(true);
    auto* panel = content->add(new troskar::PanelThumbs(), true);
    orv::XPanel::setGrowable(panel);
    panel->set_dir(nullptr, folder, 180);
    // declared after the window: ends its loading before the tiles go
    troskar::ThumbLoader loader;
    // The loader is captured by reference, so this listener must not run once the loader is gone.
    panel->scrollArea()->listenerViewChanged += [panel, &loader] { loadVisibleTiles(*panel, loader); };

    orv::XPanel* row = content->createPanelHorizontal(false);
    row->createLabel(orv::xt(QStringLiteral("thumbs")), false);
    row->createSpacer();
    row->createButton(orv::xt(QStringLiteral("&end")), QString())->listenerClicked += [&win] { win.close(); };
    win.listenerFirstShown += [](unsigned long long) { orv::logDebug("win appeared!"); };
    win.setBounds(50, 50, 800, 500);
    win.show();
    const int rc = kernel.execute();
    // Locals are destroyed in reverse order, the loader before the window. A view change while the
    // window is torn down would otherwise reach the dead loader through the listener.
    panel->scrollArea()->listenerViewChanged.clear();
    return rc;
}

int test_dir_preview_simple(orv::KernelGUI& kernel)
{
    // Both options may be left out, so they are registered as optional keys before being read, and
    // there is no usage check as in test_thumbs.
    kernel.addOptionalKeys(QStringLiteral("select,openDir"));
    const QString select = optionText(kernel, QStringLiteral("select"));
    const QString openDir = optionText(kernel, QStringLiteral("openDir"));
    // Lives on the stack until the event loop has ended, so setUp, show and execute all have to
    // happen in this function.
    testLumex::showPreview::WinPreview win;
    setTestingStandard(win, kernel);
    win.setUp(select, openDir);
    win.setBounds(50, 50, 840, 600);
    win.show();
    return kernel.execute();
}

int test_showShelp(orv::KernelGUI& kernel)
{
    // The help window is created inside this call, with no parent given and no pointer kept here;
    // execute() then runs the event loop for it.
    orv::XBrowserWindow::showHelp(nullptr, QStringLiteral(":/tro/html/index.en.html"), QString(), QString(),
                                  orv::XBrowserWindow::BUTTONS_NONE, true);
    return kernel.execute();
}

// Registration happens while these objects are constructed, before main. If this code moves into a
// static library, the linker may drop it when nothing refers to it, and the contexts would vanish
// without an error.
const orv::TestGuiContextAdder addThumbs(&test_thumbs, QStringLiteral("testThumbs"), QString());
const orv::TestGuiContextAdder addDirPreview(&test_dir_preview_simple, QStringLiteral("misc.dir_preview_simple"),
                                             QString());
const orv::TestGuiContextAdder addHelp(&test_showShelp, QStringLiteral("misc.showShelp"), QString());

} // namespace

} // namespace testTroskar
