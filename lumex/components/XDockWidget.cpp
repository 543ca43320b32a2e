/*
 * Forwards a dock widget's floating, visibility and area changes to listeners, fills the dock with
 * a newly made panel on request, and reads or sets its place as one rectangle.
 */
#include <orv/lumex/XDockWidget.h>

#include <orv/lumex/XPanel.h>

namespace orv {

XDockWidget::XDockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { listenerTopLevel.fire(floating); });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) { listenerVisibility.fire(visible); });
    connect(this, &QDockWidget::dockLocationChanged, this,
            [this](Qt::DockWidgetArea area) { listenerArea.fire(area); });
}

XDockWidget::~XDockWidget() = default;

XPanel* XDockWidget::createPanelHorizontal()
{
    auto* panel = new XPanel(Qt::Horizontal);
    // The dock becomes the panel's parent and deletes it along with itself, so the returned
    // pointer is for use and not for the caller to delete.
    setWidget(panel);
    return panel;
}

XPanel* XDockWidget::createPanelVertical()
{
    auto* panel = new XPanel(Qt::Vertical);
    setWidget(panel);
    return panel;
}

QRect XDockWidget::getBounds() const
{
    return QRect(x(), y(), width(), height());
}

void XDockWidget::setBounds(const QRect& r)
{
    move(r.topLeft());
    resize(r.size());
}

void XDockWidget::setBounds(int x, int y, int width, int height)
{
    setBounds(QRect(x, y, width, height));
}

} // namespace orv
