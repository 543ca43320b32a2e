/*
 * Connects a tree of lightweight components to a real QWidget. handle_event() wraps Qt mouse
 * events and passes them to the lw_mouse_* handlers, which convert the position to panel
 * coordinates, collect the hit component and update the hover and press state kept in underMouse
 * and pressed. A click needs a press and a release on the same component. Resize events set the
 * size and offset, either through resizeHandler or by a default placement, and then lay out the
 * tree. Drawing and hit testing both apply offset, so the two must stay in step.
 */
#include <orv/lumex/lwComponents/LWContentPanel.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/event/XMouseEvent.h>

#include <QMouseEvent>
#include <QResizeEvent>

namespace orv {
namespace LW {

ContentPanel::ContentPanel(QWidget* owner) : widgetOwner(owner)
{
    if (!owner)
        ORV_FATAL_NULL("widgetOwner == NULL");
    wBorder = 0;
    colorBackground = Qt::transparent;
}

ContentPanel::~ContentPanel() = default;

QString ContentPanel::toString() const
{
    return hasName() ? xprintF("ContentPanel@$", getName()) : QStringLiteral("ContentPanel");
}

void ContentPanel::draw(XPainter& p)
{
    if (!is_visible())
        return;
    p.save();
    // rect and the children are relative to the panel's own corner, so the painter is moved by
    // offset, the same value that localize() subtracts from mouse positions.
    p.translate(offset);
    p.fillRect(rect, colorBackground);
    drawBorder(p);
    Panel::draw(p);
    p.restore();
}

bool ContentPanel::handle_event(QEvent* event)
{
    if (!is_visible() || !event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const XMouseEvent xev(widgetOwner, static_cast<QMouseEvent*>(event));
        // ev refers to xev, which lives on the stack, so neither may be kept after this case ends.
        // The handlers report back through setConsumed() on xev.
        const LWMouseEvent ev(&xev);
        if (event->type() == QEvent::MouseButtonPress)
            lw_mouse_press(ev);
        else if (event->type() == QEvent::MouseButtonRelease)
            lw_mouse_release(ev);
        else if (event->type() == QEvent::MouseButtonDblClick)
            lw_mouse_double_click(ev);
        else
            lw_mouse_move(ev);
        // Hover, selection or listener code may have changed the look, so a repaint is scheduled
        // after each mouse event that was dispatched.
        if (widgetOwner)
            widgetOwner->update();
        return xev.isConsumed();
    }
    case QEvent::Resize:
        on_resize(static_cast<QResizeEvent*>(event)->size());
        return false;
    default:
        return false;
    }
}

void ContentPanel::on_resize(const QSize& sz)
{
    logDebug("ContentPanel::on_resize, sz_new:$", qt::toString(sz));
    if (resizeHandler) {
        logDebug("resize handler set");
        resizeHandler(this, sz);
    } else {
        const QSize pref = prefSize();
        sizeGiven = pref;
        // Without a handler the panel sits in the bottom right corner with a gap of 10: a 400x300
        // widget and a preferred size of 100x50 give the offset (290, 240).
        offset = QPoint(sz.width() - pref.width() - 10, sz.height() - pref.height() - 10);
    }
    do_layout();
}

void ContentPanel::do_layout()
{
    // The handler runs on every layout pass, also right after on_resize() has called it, so it
    // must cope with repeated calls for the same size.
    if (resizeHandler && widgetOwner)
        resizeHandler(this, widgetOwner->size());
    const QSize pref = prefSize();
    const int growW = count_can_grow_width();
    const int growH = count_can_grow_height();
    const int dw = sizeGiven.width() - pref.width();
    const int dh = sizeGiven.height() - pref.height();
    // Surplus space is split evenly among the growing components, and the remainder of the integer
    // division is dropped: 31 spare pixels and 3 growers give 10 each. A surplus below 2 is
    // ignored.
    const QSize extra(dw >= 2 && growW >= 1 ? dw / growW : 0, dh >= 2 && growH >= 1 ? dh / growH : 0);
    // A size of 1 or less in either direction counts as not set, and the preferred size is used
    // instead.
    if (sizeGiven.width() <= 1 || sizeGiven.height() <= 1)
        rect = QRect(QPoint(0, 0), pref);
    else
        rect = QRect(QPoint(0, 0), sizeGiven);
    Panel::do_layout(extra);
}

bool ContentPanel::localize(const LWMouseEvent& ev, LWMouseEvent& local) const
{
    local = ev;
    // The widget position of the wrapped event takes precedence; ev.localPos matters only when no
    // event is attached.
    local.localPos = (ev.xevent() ? ev.xevent()->pos() : ev.localPos) - offset;
    local.depth = 4;
    return rect.contains(local.localPos);
}

Component* ContentPanel::collect(const LWMouseEvent& local)
{
    HitStack hits;
    lw_mouse_action(hits, local);
    // Hits are pushed from the outside inwards, so the top is the innermost component, and among
    // overlapping siblings the one added last. The panel pushes itself first and so remains the
    // answer where no child reports a hit.
    return hits.empty() ? nullptr : hits.top().component;
}

void ContentPanel::setUnderMouse(Component* c)
{
    // The old component loses its hover flag before the new one gets it, so moving between
    // components leaves one highlighted.
    if (underMouse && underMouse != c)
        underMouse->set_hoover(false);
    underMouse = c;
    if (c)
        c->set_hoover(true);
}

void ContentPanel::lw_mouse_move(const LWMouseEvent& ev)
{
    if (!is_visible())
        return;
    LWMouseEvent local(ev);
    if (!localize(ev, local)) {
        setUnderMouse(nullptr);
        return;
    }
    Component* c = collect(local);
    setUnderMouse(c);
    if (ev.xevent())
        ev.xevent()->setConsumed(c && c->eatsMouseEvents());
}

void ContentPanel::lw_mouse_press(const LWMouseEvent& ev)
{
    LWMouseEvent local(ev);
    if (!localize(ev, local))
        return;
    Component* c = collect(local);
    setUnderMouse(c);
    pressed = c;
    logDebug("ContentPanel::lw_mouse_press, component:$", c ? c->toString() : QString());
    if (ev.xevent())
        ev.xevent()->setConsumed(c && c->eatsMouseEvents());
}

// Qt delivers this event in place of the second press. pressed is not set here, so the release
// that follows does not trigger another clicked().
void ContentPanel::lw_mouse_double_click(const LWMouseEvent& ev)
{
    LWMouseEvent local(ev);
    if (!localize(ev, local))
        return;
    Component* c = collect(local);
    setUnderMouse(c);
    logDebug("ContentPanel::lw_mouse_double_click, component:$", c ? c->toString() : QString());
    if (ev.xevent())
        ev.xevent()->setConsumed(c && c->eatsMouseEvents());
}

void ContentPanel::lw_mouse_release(const LWMouseEvent& ev)
{
    LWMouseEvent local(ev);
    Component* const wasPressed = pressed;
    // Cleared before the bounds check, so a release outside the panel cancels the click instead of
    // leaving a stale press for a later release.
    pressed = nullptr;
    if (!localize(ev, local))
        return;
    Component* c = collect(local);
    // Hover is switched off before clicked() runs, so listeners see the component without it;
    // setUnderMouse() below switches it on again.
    if (underMouse)
        underMouse->set_hoover(false);
    if (c && c == wasPressed)
        c->clicked();
    setUnderMouse(c);
    logDebug("ContentPanel::lw_mouse_release, component:$", c ? c->toString() : QString());
    if (ev.xevent())
        ev.xevent()->setConsumed(c && c->eatsMouseEvents());
}

} // namespace LW
} // namespace orv
