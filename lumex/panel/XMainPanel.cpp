/*
 * Provides the top panel of a window, which getContentPanel() looks for when it climbs up from a
 * nested panel. It can find the panel under a global point and repaint the widgets below it. In
 * debug mode, a press with Control and Alt held makes the panel under the mouse flicker for a
 * second. Debug mode is read once, in the constructor.
 */
#include <orv/lumex/XMainPanel.h>

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QCursor>

namespace orv {

XMainPanel::XMainPanel(QLayout* layout) : XPanel(layout)
{
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug())
        setupDebugMethods();
}

XMainPanel::XMainPanel(bool vertical) : XPanel(vertical)
{
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug())
        setupDebugMethods();
}

XMainPanel::~XMainPanel() = default;

QString XMainPanel::toString()
{
    return QStringLiteral("XMainPanel");
}

void XMainPanel::setupDebugMethods()
{
    listenerMousePress += [this](const XMouseEvent& e) {
        if (!e.isControl() || !e.isAlt())
            return;
        XPanel* p = getPanelByZOrder(e.posGlobal());
        if (p && p != this)
            p->flickerBackround(colFlickerDebug, 1000);
    };
}

// Each hit overwrites the result, so the containing panel visited last wins. Starting with this
// panel means the result is never null, even for a point outside.
XPanel* XMainPanel::getPanelByZOrder(const QPoint& global)
{
    XPanel* result = this;
    walkPanelHierarchy(
        0,
        [&result, global](XPanel* p, unsigned int) {
            if (p->containsPointGlobal(global))
                result = p;
            return false;
        },
        ~0u);
    return result;
}

void XMainPanel::refreshGUI()
{
    logTest("XContenPanel::refreshGUI");
    walkWidgetHierarchy(
        0,
        [](QWidget* w, unsigned int) {
            // update() only schedules a repaint, so several calls in a row can be merged by Qt.
            w->update();
            return false;
        },
        ~0u);
}

} // namespace orv
