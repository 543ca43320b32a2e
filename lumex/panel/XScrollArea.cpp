/*
 * Reports scrolling through listenerScroll, at once while the timer is stopped, otherwise gathered
 * so that a timeout fires once for all scrolling since the last report.
 */
#include <orv/lumex/XScrollArea.h>

#include <orv/Log.h>

#include <climits>

namespace orv {

XScrollArea::XScrollArea(QWidget* parent) : QScrollArea(parent) {}

XScrollArea::~XScrollArea() = default;

void XScrollArea::setBetweenEvents(unsigned ms)
{
    m_betweenEvents = ms;
    timer.setInterval(static_cast<int>(std::min<unsigned>(ms, INT_MAX)));
    timer.listenerTimeout.set([this]() {
        if (!scrolled)
            return;
        // Cleared before firing, so scrolling caused by a listener counts towards the next
        // timeout.
        scrolled = false;
        listenerScroll.fire();
    });
    if (ms != 0)
        timer.start();
    else
        timer.stop();
}

void XScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    scrolled = true;
    if (timer.isActive())
        return;
    logDebug("XScrollArea::scrollContentsBy");
    scrolled = false;
    listenerScroll.fire();
}

} // namespace orv
