#ifndef ORV_LUMEX_XTABWIDGET_H
#define ORV_LUMEX_XTABWIDGET_H

#include <orv/XEventListener.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/XGrowable.h>
#include <orv/lumex/lumex_export.h>

#include <QTabWidget>

#include <functional>

namespace orv {

class XPanel;

// A tab widget whose pages are panels; the tab bar's signals reach listener lists.
class ORV_LUMEX_EXPORT XTabWidget : public QTabWidget, public XEventPropagation<XTabWidget>
{
public:
    XTabWidget();
    ~XTabWidget() override;

    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerTabBarClicked;
    XEventListener<std::function<void(int)>> listenerTabBarDoubleClicked;
    XEventListener<std::function<void(int)>> listenerTabCloseRequested;
    // after listenerCurrentChanged, when the new page is a panel
    XEventListener<std::function<void(XPanel*)>> listenerPanelActivated;

    XPanel* addPanel(const QString& title, XPanel* panel);
    XPanel* createPanel(const QString& title, Qt::Orientation o);
    XPanel* createIconPanel(const QString& iconPath, const QString& title, Qt::Orientation o);
    void activate_panel(XPanel* pan);
    int indexFromPanel(const XPanel* pan) const;
    XPanel* panelFromIndex(int index) const;
    void enable_panel(XPanel* pan, bool on);
    // the next (previous) tab, wrapping at the ends
    void nextTab();
    void prevTab();
    XTabWidget* set_args(XGrowable g);

protected:
    bool event(QEvent* e) override;
};

} // namespace orv

#endif
