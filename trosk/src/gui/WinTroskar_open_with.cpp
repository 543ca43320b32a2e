// The "Open with ..." submenu: the configured external applications for one file.
#include "gui/WinTroskar.h"

#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppManager.h"
#include "gui/apps/XAppRunner.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <QIcon>
#include <QTimer>

#include <memory>

namespace troskar {

namespace {

constexpr unsigned long long kMenuWaitMs = 200;
// Counted from the moment the entry's work runs, which is itself 200 ms after the choice, so a
// program starts about 400 ms after the click.
constexpr int kStartDelayMs = 200;

} // namespace

void WinTroskar::create_open_with_app(QMenu* menu, const QFileInfo& fi)
{
    if (!menu)
        return;
    orv::logInfo("WinTroskar::create_open_with_app ...");
    orv::XMenu* sub = orv::XMenu::createSubMenu(menu, orv::xt(QStringLiteral("Open with ...")));
    const std::vector<XApp*> apps = XAppManager::get_apps();
    for (const XApp* app : apps) {
        if (!app)
            continue;
        // A disabled application is still listed, but its entry cannot be chosen.
        orv::XAction* a = sub->createAction(app->menuText(), false, false, app->flagEnabled(), kMenuWaitMs);
        a->set_icon_file(app->iconPath(true));
        a->setToolTip(app->toolTip(true));
        // a copy: the list may be replaced (applications editor) before the entry runs
        auto record = std::make_shared<const XApp>(*app);
        // The current preview is closed first and the program starts after the second delay.
        // record is shared by the listener and the timer, so it outlives the menu.
        a->listener = [this, record, fi]() {
            if (orv::Preview* p = ContextPreviews::currentPreview())
                p->close_preview();
            // bound to the window: dropped when it closes in between
            QTimer::singleShot(kStartDelayMs, this, [record, fi]() { WinRunProgram::on_exec(*record, fi); });
        };
    }
    // Without applications the separator would stand at the top, so it is left out; the editor
    // entry is there in either case.
    if (!apps.empty())
        sub->addSeparator();
    orv::XAction* editor =
        sub->createAction(QIcon(QStringLiteral(":/tro/icons/app.svg")), orv::xt(QStringLiteral("Application Editor")),
                          false, false, !WinEditorApps::is_open(), kMenuWaitMs);
    editor->listener = []() { open_editor_apps(); };
}

void WinTroskar::open_editor_apps()
{
    // The entry's enabled state dates from when the menu was built, and the button of the search
    // panel calls this method too, so the test is repeated here.
    if (WinEditorApps::is_open())
        return;
    orv::XNode* nApp = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!nApp)
        ORV_FATAL_NULL(QStringLiteral("nApp == NULL"));
    WinEditorApps::open_editor(nApp->getCreateNode(QStringLiteral("GUI"), QString()));
}

} // namespace troskar
