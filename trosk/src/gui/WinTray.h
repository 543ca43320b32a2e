#ifndef TROSKAR_WINTRAY_H
#define TROSKAR_WINTRAY_H

#include <orv/XTimer.h>
#include <orv/lumex/XTray.h>

#include <QIcon>
#include <QString>

#include <functional>

namespace orv {
class XAction;
class XMenu;
} // namespace orv

namespace troskar {

// The program's one tray icon with its menu: Quit, New Window, Reset Configuration, then one
// show/hide entry per window. It ends the program when no framework main window is left.
// Where the desktop has no tray the icon stays hidden and a window's entry minimises it instead
// of hiding it, so no window is ever out of reach.
class WinTray : public orv::XTray
{
public:
    // What the menu entries and the window check do; the main window installs its own commands.
    // Empty ones fall back to: quit = quitTheApp, quitTheApp = close windows, bounded wait, exit(0),
    // resetAndRestart = WinTray::resetAndRestart.
    struct Commands
    {
        std::function<void()> quitApplication; // "Quit" (may ask first)
        std::function<void()> newWindow;       // "New Window"
        std::function<void()> quitTheApp;      // the window check, when no window is left
        std::function<void()> resetAndRestart; // a confirmed "Reset Configuration"
    };
    static Commands& commands();

    WinTray();
    ~WinTray() override;

    // the process-wide tray: created on the first call; has() tells whether it exists
    static WinTray* instance();
    static bool has();
    // deletes the process-wide tray (the exit saver)
    static void destroy();

    // whether windows may be hidden to the tray (false where the desktop shows no tray)
    static bool canHideToTray();
    // what canHideToTray asks; empty (the default): whether the desktop shows a tray
    static void setTrayCheck(std::function<bool()> check);

    orv::XMenu* menu() const { return trayMenu; }
    const QIcon& iconShow() const { return icoShow; }
    const QIcon& iconHide() const { return icoHide; }
    orv::XAction* actionQuit() const { return actQuit; }
    orv::XAction* actionNewWindow() const { return actNewWindow; }
    orv::XAction* actionReset() const { return actReset; }

    // the show/hide entry of a window, appended after the last separator
    orv::XAction* addWindowEntry();
    void removeWindowEntry(orv::XAction* action);

    // quits (through commands().quitTheApp) when no framework main window exists, shown or hidden
    // (the log window not counted); answers whether it quit
    bool checkWindows();
    // asks whether to reset the configuration and restart; on Yes resets one second later
    void confirmReset();
    // the reset itself: marks the configuration as initial, requests a restart, leaves the event loop
    static void resetAndRestart();

    static const char* RESET_TITLE;
    static const char* RESET_TEXT;

private:
    orv::XTimer timer;
    orv::XMenu* trayMenu = nullptr;
    QIcon icoShow;
    QIcon icoHide;
    orv::XAction* actQuit = nullptr;
    orv::XAction* actNewWindow = nullptr;
    orv::XAction* actReset = nullptr;
};

} // namespace troskar

#endif
