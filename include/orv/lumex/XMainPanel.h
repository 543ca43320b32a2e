#ifndef ORV_LUMEX_XMAINPANEL_H
#define ORV_LUMEX_XMAINPANEL_H

#include <orv/lumex/XPanel.h>

namespace orv {

// The content panel of a window; the window's panels are nested inside it.
class ORV_LUMEX_EXPORT XMainPanel : public XPanel
{
public:
    explicit XMainPanel(QLayout* layout);
    explicit XMainPanel(bool vertical);
    ~XMainPanel() override;

    // the innermost panel (the later one among siblings) whose global rectangle holds the point;
    // the main panel itself when no sub-panel does
    XPanel* getPanelByZOrder(const QPoint& global);
    // update() on every widget of the tree
    void refreshGUI();
    QString toString() override;

private:
    void setupDebugMethods();
};

} // namespace orv

#endif
