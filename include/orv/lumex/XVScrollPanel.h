#ifndef ORV_LUMEX_XVSCROLLPANEL_H
#define ORV_LUMEX_XVSCROLLPANEL_H

#include <orv/XEventListener.h>
#include <orv/lumex/XGrowable.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>

#include <functional>
#include <vector>

namespace orv {

class XScrollArea;

// A panel around a scroll area that holds a vertical content panel. listenerViewChanged fires
// when the visible part may have changed: after a reported scroll and 50 ms after a resize.
class ORV_LUMEX_EXPORT XVScrollPanel : public XPanel
{
public:
    // content null: a new vertical panel
    explicit XVScrollPanel(XPanel* content);
    ~XVScrollPanel() override;

    XPanel* panelChildren() { return content; }
    const XPanel* panelChildren() const { return content; }
    XScrollArea* scrollArea() const { return area; }
    // the widgets below the scroll area whose visible region is not empty
    std::vector<QWidget*> get_visible_components() const;
    // one-shot: the next range change of the vertical bar scrolls to the start / the end
    void setFirstElementVisible() { firstRequested = true; }
    void setLastElementVisible() { lastRequested = true; }
    unsigned betweenEvents() const;
    void setBetweenEvents(unsigned ms);
    XVScrollPanel* set_args(XGrowable g);
    void set_no_frame_scroll_area();

    QString toString() override;

    XEventListener<std::function<void()>> listenerViewChanged;

private:
    void onRangeChanged(int min, int max);

    XScrollArea* area;
    bool lastRequested = false;
    bool firstRequested = false;
    XPanel* content;
};

} // namespace orv

#endif
