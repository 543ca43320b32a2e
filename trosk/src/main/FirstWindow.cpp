/*
 * Forwards each request to WinTroskar, so that callers handle the main window as a plain QWidget.
 */
#include "FirstWindow.h"

#include "gui/WinTroskar.h"

#include <QWidget>

namespace troskar {

namespace FirstWindow {

void connectProgramOutput()
{
    WinTroskar::connect_program_output();
}

QWidget* create(orv::XNode* nWindow, const QString& startPath)
{
    auto* win = new WinTroskar();
    win->ini(nWindow);
    win->setupTray();
    win->setUp(startPath);
    return win;
}

void cyclePreviews(QWidget* focus)
{
    // The climb starts at the focus widget itself; a null focus, or one outside any WinTroskar,
    // does nothing.
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<WinTroskar*>(w)) {
            win->key_cycle_previews(focus);
            return;
        }
    }
}

void deleteTray()
{
    WinTroskar::delete_tray();
}

bool quit()
{
    return WinTroskar::quit_the_app();
}

} // namespace FirstWindow

} // namespace troskar
