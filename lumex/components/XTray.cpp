/*
 * Routes clicks on the system tray icon to one listener list per kind of click. The activated
 * signal leads to iconActivated, which fires the matching list; atomicFlagDebug adds log lines but
 * does not change what is fired.
 */
#include <orv/lumex/XTray.h>

#include <orv/Log.h>

#include <QIcon>

namespace orv {

XAtomic<bool> XTray::atomicFlagDebug(false);

XTray::XTray(QObject* parent) : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason r) { iconActivated(r); });
}

XTray::~XTray()
{
    logDebug("XTray::~XTray");
}

void XTray::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    const bool debug = atomicFlagDebug;
    switch (reason) {
    case QSystemTrayIcon::Context:
        if (debug)
            logDebug("XTray::iconActivated, Context");
        listenerContext.fire();
        break;
    case QSystemTrayIcon::DoubleClick:
        if (debug)
            logDebug("XTray::iconActivated, DoubleClick");
        listenerDoubleClick.fire();
        break;
    case QSystemTrayIcon::Trigger:
        if (debug)
            logDebug("XTray::iconActivated, Trigger");
        listenerTrigger.fire();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (debug)
            logDebug("XTray::iconActivated, MiddleClick");
        listenerMiddleClick.fire();
        break;
    // Other reasons, such as Unknown, fire no listener.
    default:
        if (debug)
            logTest("XTray::iconActivated, Default");
        break;
    }
}

bool XTray::set_icon(const QString& path, const QSize& size)
{
    const QIcon icon(path);
    // QIcon loads its file on demand, so an unusable path may show only when a pixmap is asked
    // for. On failure the former icon stays.
    if (icon.isNull() || icon.pixmap(size).isNull())
        return false;
    setIcon(QIcon(icon.pixmap(size)));
    return true;
}

} // namespace orv
