/*
 * Splits the place of one widget in two and reverses such a split. splitWidget gets the second
 * widget from the creator callback, puts a new XSplitter where the old widget was, in a panel or
 * in another splitter, and moves both widgets into it; repeated splits therefore nest.
 * removeWidget lifts the remaining widget into the splitter's place and deletes the splitter. The
 * creator must be set before the first split.
 */
#include <orv/lumex/XSplitTool.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>

#include <QWidget>

namespace orv {

namespace {

bool explicitlyHidden(const QWidget* w)
{
    // isHidden is also true for a widget that was never shown, so the attribute is needed to tell
    // a deliberate hide from a show that is still to come.
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

XSplitTool::XSplitTool() = default;

XSplitTool::XSplitTool(const XSplitTool& other) = default;

XSplitTool& XSplitTool::operator=(const XSplitTool& other) = default;

XSplitTool::~XSplitTool() = default;

void XSplitTool::setWidgetCreator(const WidgetCreator& creator)
{
    _widgetCreator = creator;
}

QWidget* XSplitTool::createWidget()
{
    if (!_widgetCreator)
        ORV_FATAL_NULL(QStringLiteral("_widgetCreator == NULL"));
    return _widgetCreator(*this);
}

QWidget* XSplitTool::splitWidget(QWidget* widget, bool flagVertical)
{
    if (XTools::isDebug())
        logDebug("XSplitTool::splitWidget, widget:$, flagVertical:$", XTools::widgetInfo(widget), flagVertical);
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent) {
        logError("parent == nullptr");
        return nullptr;
    }
    // Created only once a parent is known, so the early return above leaves no widget behind.
    QWidget* widgetNew = _widgetCreator(*this);
    if (!widgetNew)
        ORV_FATAL_NULL(QStringLiteral("widgetNew == NULL"));
    // a new widget nobody owns is deleted when it cannot be placed
    auto dropNew = [widgetNew]() -> QWidget* {
        if (!widgetNew->parent())
            delete widgetNew;
        return nullptr;
    };

    if (auto* panel = dynamic_cast<XPanel*>(parent)) {
        auto* splitter = new XSplitter(flagVertical);
        // The panel looks for widget as the one to swap out, so this comes before add_widget moves
        // it into the splitter.
        panel->replace(widget, splitter, true);
        splitter->add_widget(widget);
        splitter->add_widget(widgetNew);
        panel->re_Layout(true);
        return widgetNew;
    }
    if (auto* parentSplitter = dynamic_cast<XSplitter*>(parent)) {
        const int index = parentSplitter->indexOf(widget);
        if (index < 0) {
            logError("XSplitTool::splitWidget, index < 0");
            return dropNew();
        }
        auto* splitter = new XSplitter(flagVertical);
        // Read before the swap, because replaceWidget takes widget out of its parent and its state
        // may change with that.
        const bool hidden = explicitlyHidden(widget);
        parentSplitter->replaceWidget(index, splitter);
        // the splitter copies a hidden state that may only wait for a pending show
        splitter->setHidden(hidden);
        splitter->add_widget(widget);
        splitter->add_widget(widgetNew);
        return widgetNew;
    }
    return dropNew();
}

void XSplitTool::removeWidget(QWidget* widget)
{
    if (!widget)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    if (XTools::isDebug())
        logDebug("XSplitTool::removeWidget:$", XTools::widgetInfo(widget));
    QWidget* parent = widget->parentWidget();

    if (auto* panel = dynamic_cast<XPanel*>(parent)) {
        panel->remove(widget, true);
        panel->re_Layout(true);
        return;
    }
    auto* splitter = dynamic_cast<XSplitter*>(parent);
    if (!splitter)
        return;
    // With a third widget inside, deleting the splitter at the end would destroy that one too, so
    // nothing but a pair is collapsed.
    if (splitter->count() != 2) {
        logError("XSplitTool::removeWidget, strange, size_range widgets in splitter:$", splitter->count());
        return;
    }
    QWidget* other = splitter->widget_the_other(widget);
    if (!other)
        return;
    QWidget* outer = splitter->parentWidget();
    // The other widget has to leave the splitter before the delete below, since a QWidget deletes
    // its children. If the outer parent is neither a panel nor a splitter, everything stays as it
    // was.
    if (auto* panel = dynamic_cast<XPanel*>(outer))
        panel->replace(splitter, other, false);
    else if (auto* outerSplitter = dynamic_cast<XSplitter*>(outer)) {
        // The remaining widget inherits the splitter's place and also its hidden state: a visible
        // widget in a deliberately hidden splitter stays out of sight after the move.
        const bool hidden = explicitlyHidden(splitter) || explicitlyHidden(other);
        outerSplitter->replace(splitter, other);
        other->setHidden(hidden);
    } else
        return;
    // takes widget with it
    delete splitter;
}

} // namespace orv
