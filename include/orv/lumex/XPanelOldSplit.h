#ifndef ORV_LUMEX_XPANELOLDSPLIT_H
#define ORV_LUMEX_XPANELOLDSPLIT_H

#include <orv/XEventListener.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitPanelEvent.h>
#include <orv/lumex/event/XMouseDelta.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>

#include <functional>
#include <vector>

namespace orv {

class SplitLayout;
class Splitter;
class XMenu;

// Two components side by side (vertical bar) or one above the other, divided by a bar that the
// left mouse button drags; a double click on the bar turns the arrangement, its context menu swaps
// the components or turns the arrangement.
class ORV_LUMEX_EXPORT XPanelOldSplit : public XPanel
{
public:
    explicit XPanelOldSplit(bool vertical);
    ~XPanelOldSplit() override;

    // a new split panel in the place of current, holding current and newComponent; null on failure
    static XPanelOldSplit* split(QWidget* current, QWidget* newComponent, bool vertical);
    // takes component out of its split panel and puts the other component in the split panel's
    // place; answers that other component, or null
    static QWidget* removeComponent(QWidget* component, bool deleteComponent);
    // whether the widget is a split panel (or a subclass)
    static bool isPanelSplit(const QWidget* w);

    void setWidgets(QWidget* w1, QWidget* w2, float percent);
    void setWidget1(QWidget* w);
    void setWidget2(QWidget* w);
    QWidget* getWidget1();
    const QWidget* getWidget1() const;
    QWidget* getWidget2();
    const QWidget* getWidget2() const;
    bool isWidget1(const QWidget* w) const;
    bool isWidget2(const QWidget* w) const;
    QWidget* getWidgetOpposite(const QWidget* w);
    const QWidget* getWidgetOpposite(const QWidget* w) const;
    // layout items, the bar included
    int countComponents() const;

    float getPercentDevider() const;
    // kept within the limits; the geometry follows
    void setPercentDevider(float percent);
    float getPercentMin() const { return percentMin; }
    void setPercentMin(float p) { percentMin = p; }
    float getPercentMax() const { return percentMax; }
    void setPercentMax(float p) { percentMax = p; }
    int getDimDevider() const;
    bool isFlagVert() const;
    void setFlagVert(bool vertical);

    QColor colorSplitter() const { return colSplitter; }
    QColor colorHighlightSplitter() const { return colHighlight; }
    // used by the next bar made and the next enter or leave
    void setColorSplitter(const QColor& c) { colSplitter = c; }
    void setColorHighlightSplitter(const QColor& c) { colHighlight = c; }

    void swapWidgets();
    // puts wNew where wOld was
    virtual bool replaceWidget(QWidget* wNew, QWidget* wOld);
    // puts wNew where wOld was
    bool widgetReplace(QWidget* wOld, QWidget* wNew);
    int widgetsFromLayout(std::vector<QWidget*>& out);
    // deletes both components and the bar
    void removeAll();
    // with one component and the bar left, drops the bar
    void checkSplitterLogic();

    Splitter* getSplitter() const { return splitter; }
    SplitLayout* splitLayout() const { return layoutSplit; }
    // the bar's context menu (swap, orientation); owned by the caller
    XMenu* createContextMenu();

    QString toString() override;

    XEventListener<std::function<void(XSplitPanelEvent)>> listenerSplitEvent;

private:
    friend class SplitMouse;

    SplitLayout* layoutSplit;
    Splitter* splitter = nullptr;
    XMouseDelta delta;
    QColor colSplitter;
    QColor colHighlight;
    float percentMin = 5.0f;
    float percentMax = 95.0f;
};

} // namespace orv

#endif
