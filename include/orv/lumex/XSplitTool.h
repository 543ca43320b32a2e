#ifndef ORV_LUMEX_XSPLITTOOL_H
#define ORV_LUMEX_XSPLITTOOL_H

#include <orv/lumex/lumex_export.h>

#include <functional>

class QWidget;

namespace orv {

// Splits a widget in place into a two-pane splitter with a newly created widget, and undoes it.
class ORV_LUMEX_EXPORT XSplitTool
{
public:
    using WidgetCreator = std::function<QWidget*(XSplitTool&)>;

    XSplitTool();
    XSplitTool(const XSplitTool& other);
    XSplitTool& operator=(const XSplitTool& other);
    virtual ~XSplitTool();

    void setWidgetCreator(const WidgetCreator& creator);
    // what the creator makes for this tool; without a creator the program ends
    virtual QWidget* createWidget();

    // the new widget beside widget (left/top of it stays widget), or nullptr when it cannot be placed
    QWidget* splitWidget(QWidget* widget, bool flagVertical);
    // deletes widget; a splitter holding it gives its place to the other widget
    void removeWidget(QWidget* widget);

private:
    WidgetCreator _widgetCreator;
};

} // namespace orv

#endif
