#ifndef ORV_LUMEX_XVSCROLLPANEL_H
#define ORV_LUMEX_XVSCROLLPANEL_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QScrollArea>

#include <functional>
#include <vector>

class QTimer;

namespace orv {

class XPanel;

// A vertically scrolled panel: children go into panelChildren(); the scroll listener fires at most once
// per interval while the view scrolls or its range changes.
class ORV_LUMEX_EXPORT XVScrollPanel : public QScrollArea
{
public:
    // added to parent as growable when parent is given
    explicit XVScrollPanel(XPanel* parent);
    ~XVScrollPanel() override;

    XPanel* panelChildren() const { return inner; }
    // the descendants of the inner panel with a non-empty visible region
    std::vector<QWidget*> get_visible_components() const;
    void setScrollInterval(int ms);

    XEventListener<std::function<void()>> listenerScroll;

private:
    void scrolled();

    XPanel* inner;
    QTimer* throttle;
};

} // namespace orv

#endif
