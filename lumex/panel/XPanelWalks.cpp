/*
 * Walks the tree of nested panels and writes it to the debug log, indented by depth. One walk
 * follows sub-panels only, the other the widgets in the layouts, descending into XPanel and
 * XSplitter. Both call fn on an entry before going below it.
 */
#include <orv/lumex/XPanel.h>

#include <orv/Log.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>

#include <QLayout>

namespace orv {

namespace {

// numbers the dumps of dump_component_tree
unsigned int dumpCounter = 0;

} // namespace

QString XPanel::type_as_string()
{
    return QStringLiteral("XPanel");
}

// A panel named "left" with two children, for example, gives "XPanel@left,{@left}, children:2".
QString XPanel::toString()
{
    QString s = type_as_string();
    const QString n = objectName();
    if (!n.isEmpty())
        s += QLatin1Char('@') + n + xprintF(",{@$}", n);
    return s + xprintF(", children:$", countChildren());
}

void XPanel::showPanels(unsigned int indent, bool recursive)
{
    logDebug(indent, toString());
    for (XPanel* p : subPanels()) {
        if (recursive)
            p->showPanels(indent + 4, true);
        else
            logDebug(indent + 4, p->toString());
    }
}

void XPanel::showContentPanel(unsigned int indent, bool recursive)
{
    XMainPanel* main = getContentPanel();
    if (!main) {
        logError("XPanel::showContentPanel, panContent == nullptr");
        return;
    }
    main->showPanels(indent, recursive);
}

// Starting at depth 0 with maxDepth 2 visits children and grandchildren. The limit is tested for
// equality, so depth must not start above it. When fn returns true, only the loop at that level
// ends.
void XPanel::walkPanelHierarchy(unsigned int depth, std::function<bool(XPanel*, unsigned int)> fn,
                                unsigned int maxDepth)
{
    if (depth == maxDepth) {
        logDebug("XPanel::walkPanelHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    const std::vector<XPanel*> panels = subPanels();
    for (XPanel* p : panels) {
        if (fn(p, depth))
            return;
        // The panel is used again after fn returned false, so fn must leave it alive in that case.
        p->walkPanelHierarchy(depth + 1, fn, maxDepth);
    }
}

void XPanel::walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                                 unsigned int maxDepth)
{
    if (depth == maxDepth) {
        logDebug("XPanel::walkWidgetHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    for (int i = 0; i < countChildren(); ++i) {
        QWidget* w = lay->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are skipped.
        if (!w)
            continue;
        if (fn(w, depth))
            return;
        if (auto* p = dynamic_cast<XPanel*>(w))
            p->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        else if (auto* s = dynamic_cast<XSplitter*>(w))
            s->walkWidgetHierarchy(depth + 1, fn, maxDepth);
    }
}

void XPanel::dump_component_tree(unsigned int indent)
{
    ++dumpCounter;
    logDebug(indent, xprintF("#Dump-no:$", dumpCounter));
    logDebug(indent + 1, xprintF(">>>$<<<", XTools::widgetInfo(this)));
    walkWidgetHierarchy(
        0,
        [indent](QWidget* w, unsigned int d) {
            // With indent 0, direct children appear at 4 and grandchildren at 8.
            logDebug(indent + 4 * d + 4, xprintF(">>>$<<<", XTools::widgetInfo(w)));
            return false;
        },
        ~0u);
    logDebug(indent, "#~Dump");
}

} // namespace orv
