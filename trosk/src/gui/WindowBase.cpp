#include "WindowBase.h"

#include "WinTray.h"

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <QCloseEvent>
#include <QFileInfo>

namespace troskar {

WindowBase::WindowBase(QWidget* parent) : orv::XMainWindow(parent, Qt::WindowFlags())
{
    setDeleteOnClose(true);
}

WindowBase::~WindowBase()
{
    orv::logDebug("WindowBase::~WindowBase");
    removeTrayEntry();
}

QFileInfo WindowBase::currentFile() const
{
    return QFileInfo();
}

QString WindowBase::trayText() const
{
    const QFileInfo fi = currentFile();
    return windowKey() + QLatin1Char(' ') + (fi.filePath().isEmpty() ? QString() : fi.absoluteFilePath());
}

QString WindowBase::programPage()
{
    const QString page = QStringLiteral(":/tro/html/index.$.html").replace(QLatin1Char('$'), orv::XTools::lang);
    // English when the chosen language has no page
    return QFileInfo::exists(page) ? page : QStringLiteral(":/tro/html/index.en.html");
}

void WindowBase::aboutProgram()
{
    const auto& show = helpWindow();
    if (!show) {
        orv::logWarning("WindowBase::aboutProgram, no help window available for '$'", programPage());
        return;
    }
    show(this, programPage(), programPage());
}

void WindowBase::helpProgram()
{
    const auto& show = helpWindow();
    if (!show) {
        orv::logWarning("WindowBase::helpProgram, no help window available for '$'", programPage());
        return;
    }
    show(this, programPage(), QString());
}

void WindowBase::setupTray()
{
    orv::logDebug("WindowBase::setupTray");
    if (actionShow) {
        orv::logError("WindowBase::setupTray, actionShow already exists");
        return;
    }
    WinTray* tray = WinTray::instance();
    actionShow = tray->addWindowEntry();

    QPointer<WindowBase> self(this);
    actionShow->listener.set([self]() {
        if (self)
            self->toggleFromTray();
    });
    listenerShown.add([self]() {
        if (!self || !self->actionShow || !WinTray::has())
            return;
        self->actionShow->setText(self->trayText());
        self->actionShow->setIcon(WinTray::instance()->iconHide());
    });
    listenerHidden.add([self]() {
        if (!self || !self->actionShow || !WinTray::has())
            return;
        self->actionShow->setText(self->trayText());
        self->actionShow->setIcon(WinTray::instance()->iconShow());
    });
    tray->listenerTrigger.set([]() { orv::logDebug("WindowBase::setupTray, trigger"); });
    if (!tray->isVisible() && WinTray::canHideToTray())
        tray->setVisible(true);
}

void WindowBase::hideToTray()
{
    if (actionShow && WinTray::canHideToTray())
        hide();
    else
        showMinimized();
}

void WindowBase::toggleFromTray()
{
    if (WinTray::canHideToTray()) {
        setVisible(!isVisible());
        return;
    }
    // no tray to come back from: minimise instead of hiding
    if (isMinimized() || !isVisible()) {
        showNormal();
        raise();
        activateWindow();
    } else {
        showMinimized();
    }
}

void WindowBase::removeTrayEntry()
{
    if (!actionShow)
        return;
    if (WinTray::has())
        WinTray::instance()->removeWindowEntry(actionShow.data());
    actionShow.clear();
}

bool WindowBase::isLastWindow() const
{
    for (orv::AbstractWindow* w : orv::XTools::getAbstractWindows(false, true)) {
        if (w != this && !w->isToolWindow())
            return false;
    }
    return true;
}

void WindowBase::closeEvent(QCloseEvent* e)
{
    // the last window's close ends the program: its quit saves, and asks about a save that failed,
    // while the window is still there, so that a cancel leaves it open
    orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull();
    if (kernel && kernel->quitProgramHook && !kernel->isQuitting() && isLastWindow() && !kernel->quitProgram(false)) {
        e->ignore();
        return;
    }
    orv::XMainWindow::closeEvent(e);
    // a close the owner refused keeps the entry
    if (e->isAccepted())
        removeTrayEntry();
}

} // namespace troskar
