#ifndef ORV_LUMEX_ABSTRACTWIDGETCONTAINER_H
#define ORV_LUMEX_ABSTRACTWIDGETCONTAINER_H

#include <orv/lumex/lumex_export.h>

#include <QString>

#include <functional>

class QWidget;

namespace orv {

class XPanel;

// A widget that holds child widgets: adding them, its type text and the walks over its children.
class ORV_LUMEX_EXPORT AbstractWidgetContainer
{
public:
    virtual ~AbstractWidgetContainer();

protected:
    virtual QWidget* add_widget(QWidget* w) = 0;

public:
    virtual QString type_as_string();
    virtual void showPanels(unsigned int indent, bool recursive);
    // fn returning true ends the walk at the level where it was called; maxDepth ~0u: no limit
    virtual void walkPanelHierarchy(unsigned int depth, std::function<bool(XPanel*, unsigned int)> fn,
                                    unsigned int maxDepth);
    virtual void walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                                     unsigned int maxDepth);
};

} // namespace orv

#endif
