#ifndef ORV_LUMEX_LWCOMPONENTS_LWCONTENTPANEL_H
#define ORV_LUMEX_LWCOMPONENTS_LWCONTENTPANEL_H

#include <orv/lumex/event/XEventDispatcher.h>
#include <orv/lumex/lwComponents/LWPanel.h>

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class QEvent;

namespace orv {
namespace LW {

// The root panel inside one owner widget: drawn by the owner, fed with the owner's mouse and
// resize events as an event dispatcher; press and release on the same component is a click.
class ORV_LUMEX_EXPORT ContentPanel : public Panel, public XEventDispatcher
{
public:
    explicit ContentPanel(QWidget* owner);
    ~ContentPanel() override;

    QString toString() const override;
    QString type() const override { return QStringLiteral("ContentPanel"); }
    void draw(XPainter& p) override;
    bool dispatchEvent(QWidget* widget, QEvent* event) override
    {
        (void)widget;
        return handle_event(event);
    }

    bool handle_event(QEvent* event);
    void on_resize(const QSize& size);
    void do_layout();
    using Panel::do_layout;
    void lw_mouse_press(const LWMouseEvent& ev);
    void lw_mouse_release(const LWMouseEvent& ev);
    void lw_mouse_double_click(const LWMouseEvent& ev);
    void lw_mouse_move(const LWMouseEvent& ev);

    QWidget* owner() const { return widgetOwner; }
    Component* componentUnderMouse() const { return underMouse; }
    Component* componentPressed() const { return pressed; }

    std::function<void(ContentPanel*, const QSize&)> resizeHandler;
    // where the panel is drawn in the owner
    QPoint offset;
    // the size given to the panel; invalid until set
    QSize sizeGiven;

private:
    // the event in panel coordinates, or false when outside the panel
    bool localize(const LWMouseEvent& ev, LWMouseEvent& local) const;
    Component* collect(const LWMouseEvent& local);
    void setUnderMouse(Component* c);

    QPointer<QWidget> widgetOwner;
    Component* underMouse = nullptr;
    Component* pressed = nullptr;
};

} // namespace LW
} // namespace orv

#endif
