#ifndef ORV_LUMEX_XTRAY_H
#define ORV_LUMEX_XTRAY_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QSize>
#include <QSystemTrayIcon>

#include <functional>

namespace orv {

// A system-tray icon whose activations are split into four listener lists.
class ORV_LUMEX_EXPORT XTray : public QSystemTrayIcon
{
public:
    explicit XTray(QObject* parent = nullptr);
    ~XTray() override;

    XEventListener<std::function<void()>> listenerTrigger;
    XEventListener<std::function<void()>> listenerDoubleClick;
    XEventListener<std::function<void()>> listenerMiddleClick;
    XEventListener<std::function<void()>> listenerContext;

    // logs every activation
    static XAtomic<bool> atomicFlagDebug;

    // the icon from an image or SVG file drawn at the size; false when it cannot be read
    bool set_icon(const QString& path, const QSize& size);

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
};

} // namespace orv

#endif
