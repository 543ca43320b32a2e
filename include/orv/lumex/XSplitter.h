#ifndef ORV_LUMEX_XSPLITTER_H
#define ORV_LUMEX_XSPLITTER_H

#include <orv/XEventListener.h>
#include <orv/lumex/AbstractWidgetContainer.h>
#include <orv/lumex/lumex_export.h>

#include <QSplitter>
#include <QString>

#include <functional>

namespace orv {

struct XNode;

// Splitter with a divider-move listener, child replacement, a hierarchy walk and its state
// kept in a configuration node (child "XSplitter" of the given name, attribute "splitState").
class ORV_LUMEX_EXPORT XSplitter : public AbstractWidgetContainer, public QSplitter
{
public:
    explicit XSplitter(bool horizontal);
    ~XSplitter() override;

    // a new splitter, not added anywhere
    static XSplitter* createSplitter(bool horizontal);
    // a new panel of that orientation, appended as the last child
    XPanel* createPanelHorizontal();
    XPanel* createPanelVertical();

    int deviderPos() const { return lastDeviderPos; }
    void moveDevider(int pos, int index);
    bool isEmpty() const { return count() == 0; }
    QWidget* widget_first() const;
    QWidget* widget_second() const;
    // the other child of a two-child splitter; null (with an ERROR line) for a widget that is no child
    QWidget* widget_the_other(QWidget* w) const;
    bool replace(QWidget* oldWidget, QWidget* newWidget);
    // growable 1: expanding, stretch 1
    XSplitter* set_args(Qt::Orientation orientation, int growable);

    void stateToNode(XNode* node, QString name);
    void nodeToState(const XNode* node, QString name);

    // visits the children in order and descends into panels and splitters
    void walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                             unsigned int maxDepth) override;
    virtual QString toString() const;

    XEventListener<std::function<void(int, int)>> listenerSplitterMoved;

    // appends w as the last child; returns the splitter
    QWidget* add_widget(QWidget* w) override;

private:
    int lastDeviderPos = -1;
};

} // namespace orv

#endif
