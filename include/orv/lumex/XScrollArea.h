#ifndef ORV_LUMEX_XSCROLLAREA_H
#define ORV_LUMEX_XSCROLLAREA_H

#include <orv/XEventListener.h>
#include <orv/XTimer.h>
#include <orv/lumex/lumex_export.h>

#include <QScrollArea>

#include <functional>

namespace orv {

// A scroll area that reports scrolling: at once, or with an interval at most once per interval
// and only when something was scrolled.
class ORV_LUMEX_EXPORT XScrollArea : public QScrollArea
{
public:
    explicit XScrollArea(QWidget* parent);
    ~XScrollArea() override;

    unsigned betweenEvents() const { return m_betweenEvents; }
    // 0 reports every scroll at once
    void setBetweenEvents(unsigned ms);

    XEventListener<std::function<void()>> listenerScroll;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    bool scrolled = false;
    unsigned m_betweenEvents = 0;
    XTimer timer;
};

} // namespace orv

#endif
