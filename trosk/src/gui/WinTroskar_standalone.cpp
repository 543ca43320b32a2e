// The stand-alone windows of the main window: the detail view and the properties of a file.
#include "gui/WinTroskar.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XTools.h>

#include "gui/WinDetails.h"
#include "gui/properties/WinProperties.h"

namespace troskar {

namespace {

// Opens a file in a window of its own, as a detail view or as properties. The overload of
// on_open_stand_alone_preview with a result adds the current search's content filter and opens the
// detail view; the one with only a file opens the properties. Each kind of window works on its own
// node below "GUI", which is created when absent.
orv::XNode* guiNode(const QString& child)
{
    orv::XNode* nApp = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!nApp)
        ORV_FATAL_NULL(QStringLiteral("nApp == NULL"));
    return nApp->getCreateNode(QStringLiteral("GUI"), QString())->getCreateNode(child, QString());
}

} // namespace

void WinTroskar::open_stand_alone_preview(const QFileInfo& fi, const FileResult& fResult,
                                          const orv::dadi::XContentFilter& filter)
{
    orv::logDebug("WinTroskar::open_stand_alone_preview, * <<<$>>>, fResult:$", fi.absoluteFilePath(),
                  fResult.hits_as_string());
    // A directory or a file that is gone opens no window.
    if (!fi.isFile())
        return;
    // Created without a parent, so the window is not destroyed along with the main window, and no
    // pointer to it is kept here.
    auto* win = new WinDetails(nullptr);
    win->setup(guiNode(QStringLiteral("View")), true);
    win->setTitleFromFile(fi);
    win->set_file(fi, false);
    win->setupTray();
    // The hits refer to the file's content, so they are handed over after the file is set.
    if (fResult.hasHits())
        win->set_file_result(fResult, filter);
    orv::XTools::centerOnScreen(win, QSize(800, 500));
    win->show();
}

void WinTroskar::open_stand_alone_preview(const QFileInfo& fi)
{
    // A default result carries no hits to mark.
    open_stand_alone_preview(fi, FileResult(), orv::dadi::XContentFilter());
}

void WinTroskar::on_open_stand_alone_preview(const QFileInfo& fi, const FileResult& fResult)
{
    orv::logDebug("WinTroskar::on_open_stand_alone_preview, * <<<$>>>, fResult:$", fi.absoluteFilePath(),
                  fResult.hits_as_string());
    open_stand_alone_preview(fi, fResult, flow.filter().contentFilter);
}

void WinTroskar::on_open_stand_alone_preview(const QFileInfo& fi)
{
    orv::logDebug("WinTroskar::on_open_stand_alone_preview, ** <<<$>>>", fi.absoluteFilePath());
    if (!fi.isFile())
        return;
    auto* win = new WinProperties(nullptr);
    win->setup(guiNode(QStringLiteral("Properties")), true);
    win->setTitleFromFile(fi);
    win->set_file(fi);
    orv::XTools::centerOnScreen(win, QSize(900, 500));
    win->show();
}

} // namespace troskar
