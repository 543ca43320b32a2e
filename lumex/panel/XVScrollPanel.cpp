/*
 * A panel that shows one content panel in a scroll area and fires listenerViewChanged when the
 * visible part may have changed, at once after a scroll and 50 ms after a resize. Jumps to the
 * start or the end wait as flags until the scroll bar's range next changes, because only then is
 * the new end known.
 */
#include <orv/lumex/XVScrollPanel.h>

#include <orv/lumex/XScrollArea.h>

#include <QScrollBar>
#include <QTimer>

namespace orv {

XVScrollPanel::XVScrollPanel(XPanel* contentPanel) : XPanel(true), area(new XScrollArea(nullptr)), content(contentPanel)
{
    setMargins(0, 0, 0, 0);
    area->setWidgetResizable(true);
    add(area, true);
    if (!content)
        content = new XPanel(true);
    area->setWidget(content);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this](int min, int max) { onRangeChanged(min, max); });
    // bound to the panel: a report still pending when it is deleted is dropped
    listenerResize +=
        [this](const XResizeEvent&) { QTimer::singleShot(50, this, [this]() { listenerViewChanged.fire(); }); };
    area->listenerScroll += [this]() { listenerViewChanged.fire(); };
}

XVScrollPanel::~XVScrollPanel() = default;

void XVScrollPanel::onRangeChanged(int min, int max)
{
    QScrollBar* bar = area->verticalScrollBar();
    // The flag falls before setValue, so a request is served once. With both raised, the end is
    // set first and the start wins.
    if (lastRequested) {
        lastRequested = false;
        bar->setValue(max);
    }
    if (firstRequested) {
        firstRequested = false;
        bar->setValue(min);
    }
}

std::vector<QWidget*> XVScrollPanel::get_visible_components() const
{
    std::vector<QWidget*> out;
    // The search covers the whole tree below the area, so its viewport and scroll bars can be
    // listed too.
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->visibleRegion().isEmpty())
            out.push_back(w);
    }
    return out;
}

unsigned XVScrollPanel::betweenEvents() const
{
    return area->betweenEvents();
}

void XVScrollPanel::setBetweenEvents(unsigned ms)
{
    area->setBetweenEvents(ms);
}

XVScrollPanel* XVScrollPanel::set_args(XGrowable g)
{
    if (g == GROWABLE)
        setGrowable();
    return this;
}

void XVScrollPanel::set_no_frame_scroll_area()
{
    area->setFrameShape(QFrame::NoFrame);
}

QString XVScrollPanel::toString()
{
    return QStringLiteral("XVScrollPanel");
}

} // namespace orv
