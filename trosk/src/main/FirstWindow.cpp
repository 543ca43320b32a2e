#include "FirstWindow.h"

#include "DadiApplication.h"

// switched on once the main window class is part of the build
#define TROSKAR_HAS_MAIN_WINDOW 0

#if TROSKAR_HAS_MAIN_WINDOW
#include "gui/WinTroskar.h"
#else
#include <orv/Log.h>

#include <QLabel>
#endif

#include <QWidget>

namespace troskar {

namespace FirstWindow {

#if TROSKAR_HAS_MAIN_WINDOW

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

#else

// Until the main window class is part of the build: a plain window that says so.
void connectProgramOutput() {}

QWidget* create(orv::XNode*, const QString& startPath)
{
    orv::logError("FirstWindow::create, the main window is not built; start path '$'", startPath);
    auto* w = new QLabel(QStringLiteral("Troskar: the main window is not part of this build yet."));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Troskar"));
    w->setAlignment(Qt::AlignCenter);
    w->resize(DadiApplication::WIDTH, DadiApplication::HEIGHT);
    return w;
}

void cyclePreviews(QWidget*) {}

void deleteTray() {}

#endif

} // namespace FirstWindow

} // namespace troskar
