#ifndef ORV_LUMEX_XPANELGRID_H
#define ORV_LUMEX_XPANELGRID_H

#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

// A panel on a grid layout; in single-widget mode a frame around exactly one widget at cell
// (0, 0) that can be swapped for another.
class ORV_LUMEX_EXPORT XPanelGrid : public XPanel
{
public:
    explicit XPanelGrid(bool singleWidget = true);
    ~XPanelGrid() override;

    // growable: fills its cell with the growable policy; else centred with its size hint.
    // A second widget in single-widget mode is fatal.
    QWidget* addWidget(QWidget* w, int row, int column, bool growable);
    QWidget* widgetOne() const;
    bool hasOneWidget() const;
    bool isEmpty() const;
    // takes the widget out of the layout; it stays a child of the panel
    QWidget* removeWidgetOne();
    // puts w at (0, 0) and answers the old widget, which stays a child of the panel
    QWidget* replaceWidgetOne(QWidget* w);
    bool isSingleWidget() const { return singleWidget; }

    QString toString() override;

private:
    bool singleWidget;
};

} // namespace orv

#endif
