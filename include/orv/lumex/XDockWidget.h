#ifndef ORV_LUMEX_XDOCKWIDGET_H
#define ORV_LUMEX_XDOCKWIDGET_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QDockWidget>
#include <QRect>

#include <functional>

namespace orv {

class XPanel;

// Dock widget whose three signals reach listener lists, with operations on its bounds.
class ORV_LUMEX_EXPORT XDockWidget : public QDockWidget
{
public:
    XDockWidget(const QString& title, QWidget* parent);
    ~XDockWidget() override;

    // a new panel of that orientation that becomes the dock's widget
    XPanel* createPanelHorizontal();
    XPanel* createPanelVertical();

    QRect getBounds() const;
    void setBounds(const QRect& r);
    void setBounds(int x, int y, int width, int height);

    XEventListener<std::function<void(bool)>> listenerTopLevel;
    XEventListener<std::function<void(bool)>> listenerVisibility;
    XEventListener<std::function<void(Qt::DockWidgetArea)>> listenerArea;
};

} // namespace orv

#endif
