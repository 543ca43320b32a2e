/*
 * Wraps QSplitter for layouts of nested panels and splitters. Children enter through addWidget,
 * which makes the splitter their parent, and widget_the_other works on the first two slots. A
 * moved divider is recorded in lastDeviderPos and passed to listenerSplitterMoved. The divider
 * layout can be saved to an XNode and read back under the same name.
 */
#include <orv/lumex/XSplitter.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>

namespace orv {

XSplitter::XSplitter(bool horizontal) : QSplitter(horizontal ? Qt::Horizontal : Qt::Vertical, nullptr)
{
    connect(this, &QSplitter::splitterMoved, this, [this](int pos, int index) {
        lastDeviderPos = pos;
        listenerSplitterMoved.fire(pos, index);
    });
}

XSplitter::~XSplitter() = default;

XPanel* XSplitter::createPanelHorizontal()
{
    auto* panel = new XPanel(Qt::Horizontal);
    addWidget(panel);
    return panel;
}

XPanel* XSplitter::createPanelVertical()
{
    auto* panel = new XPanel(Qt::Vertical);
    addWidget(panel);
    return panel;
}

// Unlike the createPanel methods, this does not add the new splitter to this one; the caller has
// to place it.
XSplitter* XSplitter::createSplitter(bool horizontal)
{
    return new XSplitter(horizontal);
}

QWidget* XSplitter::add_widget(QWidget* w)
{
    addWidget(w);
    return this;
}

void XSplitter::moveDevider(int pos, int index)
{
    // Emits splitterMoved as well, so a move made from code reaches lastDeviderPos and the
    // listener too.
    moveSplitter(pos, index);
}

QWidget* XSplitter::widget_first() const
{
    return count() > 0 ? widget(0) : nullptr;
}

QWidget* XSplitter::widget_second() const
{
    return count() > 1 ? widget(1) : nullptr;
}

QWidget* XSplitter::widget_the_other(QWidget* w) const
{
    // Without this check a null w would match an empty slot below.
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    QWidget* first = widget_first();
    QWidget* second = widget_second();
    QWidget* other = nullptr;
    if (w == first)
        other = second;
    else if (w == second)
        other = first;
    else {
        logDebug(4u, "widget1:$", XTools::widgetInfo(first));
        logDebug(4u, "widget2:$", XTools::widgetInfo(second));
        logDebug(4u, "widget :$", XTools::widgetInfo(w));
        // a caller's mistake: logged, and the running program goes on
        logError("XSplitter::widget_the_other, WRONG PLACE HERE");
        return nullptr;
    }
    // This is null when w is the only child.
    if (!other)
        ORV_FATAL_NULL(QStringLiteral("widgetOther == NULL"));
    return other;
}

bool XSplitter::replace(QWidget* oldWidget, QWidget* newWidget)
{
    if (!oldWidget)
        ORV_FATAL_NULL(QStringLiteral("widgetOld == NULL"));
    if (!newWidget)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    const int index = indexOf(oldWidget);
    if (index < 0) {
        logError("XSplitter::replace, widgetOld not within XSplitter");
        return false;
    }
    // On success QSplitter leaves oldWidget without a parent, so the caller has to look after it.
    // If newWidget is already a child of this splitter, nothing is replaced and the result is
    // false.
    return replaceWidget(index, newWidget) == oldWidget;
}

XSplitter* XSplitter::set_args(Qt::Orientation orientation, int growable)
{
    setOrientation(orientation);
    if (growable == 1) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    return this;
}

void XSplitter::stateToNode(XNode* node, QString name)
{
    if (!node)
        return;
    XNode* n = node->getCreateNode(QStringLiteral("XSplitter"), name);
    n->setQByteArray(QStringLiteral("splitState"), saveState());
}

void XSplitter::nodeToState(const XNode* node, QString name)
{
    if (!node)
        return;
    // Has to ask for the same type and name that stateToNode wrote; without such a node the
    // current layout stays.
    const XNode* n = node->query(xprintF("XSplitter@$", name));
    if (!n)
        return;
    restoreState(n->getQByteArray(QStringLiteral("splitState")));
}

void XSplitter::walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                                    unsigned int maxDepth)
{
    // Compared for equality, so a walk must not start beyond maxDepth. From depth 0 with maxDepth
    // 2, directly nested splitters hand fn the depths 0 and 1.
    if (depth == maxDepth) {
        logDebug("XSplitter::walkWidgetHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        QWidget* child = widget(i);
        // A true from fn ends this splitter's loop before the child is entered.
        if (fn(child, depth))
            return;
        if (auto* panel = dynamic_cast<XPanel*>(child))
            panel->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        else if (auto* splitter = dynamic_cast<XSplitter*>(child))
            splitter->walkWidgetHierarchy(depth + 1, fn, maxDepth);
    }
}

QString XSplitter::toString() const
{
    return xprintF("XSplitter, $ widgets", count());
}

} // namespace orv
