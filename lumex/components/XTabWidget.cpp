/*
 * Wraps QTabWidget for tabs that hold XPanel pages. Qt's tab signals are forwarded to listener
 * lists with the tab index, and a change of tab also reports the panel itself to
 * listenerPanelActivated. Panels are looked up through Qt's own index at each call, so no second
 * list has to be kept in step with the tabs.
 */
#include <orv/lumex/XTabWidget.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XPanel.h>

#include <QIcon>

namespace orv {

namespace {

// Takes the caller's file and line, so that the report points at the method that got the null
// panel.
void requirePanel(const XPanel* pan, const char* file, int line)
{
    if (!pan)
        nullPointerHandling(file, line, QStringLiteral("pan == NULL"));
}

} // namespace

XTabWidget::XTabWidget() : XEventPropagation<XTabWidget>(this)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Index -1 arrives when the last tab goes; this list still gets it, but no panel is
        // reported below.
        listenerCurrentChanged.fire(index);
        if (XPanel* p = panelFromIndex(index))
            listenerPanelActivated.fire(p);
    });
    connect(this, &QTabWidget::tabBarClicked, this, [this](int index) { listenerTabBarClicked.fire(index); });
    connect(this, &QTabWidget::tabBarDoubleClicked, this,
            [this](int index) { listenerTabBarDoubleClicked.fire(index); });
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) { listenerTabCloseRequested.fire(index); });
}

XTabWidget::~XTabWidget()
{
    // pages removed while the widget dies must not reach the lists destroyed here
    disconnect(this, nullptr, this, nullptr);
}

XPanel* XTabWidget::addPanel(const QString& title, XPanel* panel)
{
    requirePanel(panel, __FILE__, __LINE__);
    addTab(panel, title);
    return panel;
}

XPanel* XTabWidget::createPanel(const QString& title, Qt::Orientation o)
{
    auto* panel = new XPanel(o);
    addTab(panel, title);
    return panel;
}

XPanel* XTabWidget::createIconPanel(const QString& iconPath, const QString& title, Qt::Orientation o)
{
    auto* panel = new XPanel(o);
    addTab(panel, QIcon(iconPath), title);
    return panel;
}

void XTabWidget::activate_panel(XPanel* pan)
{
    requirePanel(pan, __FILE__, __LINE__);
    setCurrentWidget(pan);
}

int XTabWidget::indexFromPanel(const XPanel* pan) const
{
    requirePanel(pan, __FILE__, __LINE__);
    // Gives -1 for a panel that is no tab here. indexOf takes a non-const pointer, hence the cast.
    return indexOf(const_cast<XPanel*>(pan));
}

XPanel* XTabWidget::panelFromIndex(int index) const
{
    // Null for an index out of range and also for a page that is not an XPanel.
    auto* pan = dynamic_cast<XPanel*>(QTabWidget::widget(index));
    if (!pan)
        logError("XTabWidget::panelFromIndex, index:$, pan == nullptr", index);
    return pan;
}

void XTabWidget::enable_panel(XPanel* pan, bool on)
{
    requirePanel(pan, __FILE__, __LINE__);
    const int index = indexOf(pan);
    if (index < 0) {
        logDebug("XTabWidget::enable_panel, pan not found !");
        return;
    }
    setTabEnabled(index, on);
}

void XTabWidget::nextTab()
{
    const int current = currentIndex();
    if (current < 0)
        return;
    // Wraps round: with 3 tabs, index 2 goes on to 0.
    setCurrentIndex(current + 1 >= count() ? 0 : current + 1);
}

void XTabWidget::prevTab()
{
    const int current = currentIndex();
    if (current < 0)
        return;
    // Wraps the other way: with 3 tabs, index 0 goes to 2.
    setCurrentIndex(current == 0 ? count() - 1 : current - 1);
}

XTabWidget* XTabWidget::set_args(XGrowable g)
{
    logDebug("XTabWidget::set_args");
    if (g == GROWABLE) {
        logDebug(4, "XTabWidget::set_args, YES");
        XPanel::setGrowable(this);
    } else {
        logDebug(4, "XTabWidget::set_args, NO");
    }
    return this;
}

bool XTabWidget::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QTabWidget::event(e);
}

} // namespace orv
