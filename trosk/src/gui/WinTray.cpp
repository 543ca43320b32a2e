/*
 * Runs one process-wide tray icon whose menu entries and half-second window check lead to a shared
 * table of command functions. The table is read at the moment a command is due, and an empty slot
 * falls back to a built-in action, so the check and a confirmed reset end in the same quit
 * routine. The first instance() call creates the tray; destroying it clears the shared pointer, so
 * a later instance() call would build a new one.
 */
#include "WinTray.h"

#include "IconPath.h"

#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace troskar {

namespace {

WinTray* theTray = nullptr;

// The static lives inside the function, so a check can be set before a tray exists and whatever
// the order of static initialisation.
std::function<bool()>& trayCheck()
{
    static std::function<bool()> check;
    return check;
}

// what the window check waits for pool threads when the main window has not installed its quit
constexpr int QUIT_WAIT_MS = 5000;

// The order matters: windows close first, then pool jobs get up to 5000 ms to finish, and the
// event loop is left last. Without a GUI kernel the plain Qt exit is used.
void defaultQuitTheApp()
{
    orv::logDebug("WinTray, quit the app");
    orv::XTools::closeAllAbstractWindows(true, false);
    QThreadPool::globalInstance()->waitForDone(QUIT_WAIT_MS);
    if (orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull())
        kernel->quitAfterSaving(0);
    else
        QCoreApplication::exit(0);
}

void runQuitTheApp()
{
    if (const auto& fn = WinTray::commands().quitTheApp)
        fn();
    else
        defaultQuitTheApp();
}

} // namespace

const char* WinTray::RESET_TITLE = "Reset Config";
const char* WinTray::RESET_TEXT =
    "Reset Troskar Configuration\nConfirm to bring Troskar\nto initial state and restart program";

WinTray::Commands& WinTray::commands()
{
    static Commands cmds;
    return cmds;
}

WinTray::WinTray() : orv::XTray(nullptr)
{
    trayMenu = new orv::XMenu();
    setContextMenu(trayMenu);
    set_icon(QStringLiteral(":/tro/icons/dadi3.svg"), QSize(32, 32));

    icoShow = QIcon(iconPath(QStringLiteral("show.svg")));
    icoHide = QIcon(iconPath(QStringLiteral("hide.svg")));

    actQuit = trayMenu->createAction(QIcon(QStringLiteral(":/tro/icons/close.svg")), QStringLiteral("Quit"), false,
                                     false, true, 200);
    // The command is looked up on the click, not here, so commands installed after the tray was
    // created still take effect.
    actQuit->listener.set([]() {
        if (const auto& fn = commands().quitApplication)
            fn();
        else
            runQuitTheApp();
    });

    trayMenu->addSeparator();
    actNewWindow = trayMenu->createAction(QIcon(iconPath(QStringLiteral("dadi.svg"))), QStringLiteral("New Window"),
                                          false, false, true, 200);
    actNewWindow->listener.set([]() {
        if (const auto& fn = commands().newWindow)
            fn();
        else
            orv::logWarning("WinTray, New Window: no main window registered");
    });

    trayMenu->addSeparator();
    actReset = trayMenu->createAction(QIcon(QStringLiteral(":/tro/icons/reset.svg")),
                                      QStringLiteral("Reset Configuration"), false, false, true, 200);
    // The guarded pointer turns null when the tray is deleted, so a listener that runs late does
    // nothing.
    QPointer<WinTray> self(this);
    actReset->listener.set([self]() {
        if (self)
            self->confirmReset();
    });

    // Together with the 1000 ms start delay below, the first check comes after about 1.5 s.
    // Without the delay a check before the first window exists would quit the program.
    timer.setInterval(500);
    timer.listenerTimeout.set([self]() {
        if (self)
            self->checkWindows();
    });
    // bound to the timer: nothing starts once the tray is gone
    QTimer::singleShot(1000, &timer, [this]() { timer.start(); });

    trayMenu->addSeparator();
}

WinTray::~WinTray()
{
    orv::logDebug("WinTray::~WinTray");
    // The constructor is public, so a tray made outside instance() must leave the shared pointer
    // alone.
    if (theTray == this)
        theTray = nullptr;
    timer.stop();
    // the context menu has no parent; the tray frees it
    delete trayMenu;
}

WinTray* WinTray::instance()
{
    if (!theTray)
        theTray = new WinTray();
    return theTray;
}

bool WinTray::has()
{
    return theTray != nullptr;
}

void WinTray::destroy()
{
    delete theTray;
    theTray = nullptr;
}

bool WinTray::canHideToTray()
{
    const std::function<bool()>& check = trayCheck();
    return check ? check() : QSystemTrayIcon::isSystemTrayAvailable();
}

void WinTray::setTrayCheck(std::function<bool()> check)
{
    trayCheck() = std::move(check);
}

orv::XAction* WinTray::addWindowEntry()
{
    return trayMenu->createAction(icoHide, QString(), false, false, true, 200);
}

void WinTray::removeWindowEntry(orv::XAction* action)
{
    if (!action)
        return;
    trayMenu->removeAction(action);
    // Deletion waits for the event loop, so an action whose own click led here outlives its
    // handler.
    action->deleteLater();
}

bool WinTray::checkWindows()
{
    if (!orv::XTools::getAbstractWindows(false, true).empty())
        return false;
    runQuitTheApp();
    return true;
}

void WinTray::confirmReset()
{
    const auto answer = orv::XBox::ask_yes_no(nullptr, QString::fromUtf8(RESET_TITLE), QString::fromUtf8(RESET_TEXT));
    if (answer != orv::XBox::YES)
        return;
    // With the tray as context, a pending reset is dropped if the tray goes within that second.
    QTimer::singleShot(1000, this, []() {
        if (const auto& fn = commands().resetAndRestart)
            fn();
        else
            resetAndRestart();
    });
}

void WinTray::resetAndRestart()
{
    // the mark makes the next start begin from the initial configuration; the quit path saves as usual
    orv::Orvane::set_config_to_initial_state();
    // The restart request must be in place before the quit routine runs, as that one may leave the
    // event loop.
    orv::Kernel::setRebootProgram(true);
    runQuitTheApp();
}

} // namespace troskar
