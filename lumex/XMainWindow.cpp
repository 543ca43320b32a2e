/*
 * Builds a main window around one factory-made content panel, with menu and status bars made on
 * first request, and turns Qt events into listener calls. A listener can consume a resize, which
 * keeps it from QMainWindow. A close request may be refused by closeQuestion; otherwise the
 * closing listeners save the state, flagGoingToBeDeleted is set and the tool windows are checked.
 * These steps depend on their order, since the last one reads the flag.
 */
#include <orv/lumex/XMainWindow.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XStandardActions.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/log/XLogWindow.h>
#include <orv/lumex/stats/XStatsWindow.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

namespace orv {

namespace {

QString boundsText(const AbstractWindow& w)
{
    const QRect r = w.getBounds();
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

XMainWindow::XMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), AbstractWindow(this), XEventPropagation<XMainWindow>(this)
{
    if (XTools::isDebug())
        logDebug("XMainWindow::XMainWindow");
    setObjectName(QStringLiteral("DefaultMain"));
    listenerMoved += [this]() {
        if (XTools::isDebug())
            logDebug("XMainWindow::XMainWindow, MOVE, bounds:$", boundsText(*this));
    };
    listenerResized += [this]() {
        if (XTools::isDebug())
            logDebug("XMainWindow::XMainWindow, RESIZE, bounds:$", boundsText(*this));
    };
    // Reached from closeEvent through cleanupBeforeFinalClose, after the close question has been
    // passed, so a refused close saves nothing.
    listenerClosing += [this]() { saveStateToXml(); };
}

XMainWindow::~XMainWindow()
{
    if (XTools::isDebug())
        logDebug("XMainWindow::~XMainWindow");
}

QString XMainWindow::toString()
{
    QString s = orvType();
    if (hasName())
        s += QLatin1Char('@') + getName();
    return s;
}

XMainPanel* XMainWindow::create_main_panel(Qt::Orientation orientation)
{
    if (XTools::isDebug())
        logDebug("XMainWindow::create_main_panel");
    const ContentPanelFactory& factory = contentPanelFactory();
    if (!factory.create || !factory.widget) {
        logError("XMainWindow::create_main_panel, no content panel factory registered");
        return nullptr;
    }
    XMainPanel* panel = factory.create(orientation == Qt::Vertical);
    // QMainWindow takes ownership of the widget and deletes the central widget set before it, so
    // no pointer to an earlier one may be kept.
    setCentralWidget(factory.widget(panel));
    setContentPanel(panel);
    return panel;
}

XMenuBar* XMainWindow::getCreateMenuBar()
{
    // QMainWindow::menuBar() would create a plain QMenuBar; look at the widget that is set instead
    if (auto* bar = dynamic_cast<XMenuBar*>(menuWidget()))
        return bar;
    // Reached when no menu widget is set or when it has another type; setMenuBar takes ownership
    // and replaces the old one. Later calls find this bar and return it.
    auto* bar = new XMenuBar(this);
    setMenuBar(bar);
    return bar;
}

XStatusBar* XMainWindow::get_status_bar()
{
    // statusBar() gives the set bar, or a plain one that setStatusBar below replaces and deletes
    if (auto* bar = dynamic_cast<XStatusBar*>(statusBar()))
        return bar;
    auto* bar = new XStatusBar();
    setStatusBar(bar);
    return bar;
}

void XMainWindow::refreshGUI()
{
    logTest(4, "XMainWindow::refreshGUI");
    XMainPanel* panel = contentPanel();
    if (!panel) {
        logTest(8, "XMainWindow::refreshGUI , panContent == nullptr");
        return;
    }
    if (const auto& refresh = contentPanelFactory().refreshGUI)
        refresh(panel);
}

void XMainWindow::re_Layout()
{
    if (XMainPanel* panel = contentPanel()) {
        if (const auto& reLayout = contentPanelFactory().reLayout)
            reLayout(panel);
    }
    updateGeometry();
    adjustSize();
}

void XMainWindow::setCloseOnKeyEscape()
{
    // addAction does not take ownership of the action; it makes the action's shortcut work in this
    // window. Each call adds a new action.
    addAction(new ActionEscapeClose(this));
}

void XMainWindow::refreshAllWindows()
{
    logTest("XMainWindow::refreshAllWindows");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // The cast goes across from QWidget to AbstractWindow, so dialogs derived from both are
        // refreshed too, while plain Qt windows are skipped.
        if (auto* win = dynamic_cast<AbstractWindow*>(w))
            win->refreshGUI();
    }
}

bool XMainWindow::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    // the main window's own handling keeps dock separators, tool bars and status tips working
    return QMainWindow::event(e);
}

void XMainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // the first-show work sees the size the window keeps
    keepFrameOnScreen();
    afterShownEvent();
}

void XMainWindow::afterShownEvent()
{
    if (XTools::isDebug())
        logDebug("XMainWindow::afterShownEvent");
    afterShownCommon();
}

void XMainWindow::hideEvent(QHideEvent* e)
{
    QMainWindow::hideEvent(e);
    listenerHidden.fire();
}

void XMainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (XTools::isDebug())
        logDebug("XMainWindow::moveEvent, posMemory:$", qt::toString(e->pos()));
    listenerMoved.fire();
    // the window manager's frame shows in the first moves and resizes after the show
    keepFrameOnScreen();
}

void XMainWindow::resizeEvent(QResizeEvent* e)
{
    if (XTools::isDebug())
        logDebug("XMainWindow::resizeEvent, size:$", qt::toString(e->size()));
    listenerResized.fire();
    // The wrapper lets a listener consume the event. listenerResized has already fired by then, so
    // consuming it skips the QMainWindow handling but not the frame check.
    XResizeEvent wrapped(this, e);
    listenerResizeEvent.fire(wrapped);
    if (!wrapped.isConsumed())
        QMainWindow::resizeEvent(e);
    keepFrameOnScreen();
}

void XMainWindow::closeEvent(QCloseEvent* e)
{
    // An unset closeQuestion lets the window close. An answer of false ends here, before a closing
    // listener has run or the flag has changed.
    if (closeQuestion && !closeQuestion(this)) {
        e->ignore();
        return;
    }
    cleanupBeforeFinalClose();
    e->accept();
}

void XMainWindow::cleanupBeforeFinalClose()
{
    listenerClosing.fire();
    // Must be set before the next call, which leaves the tool windows alone while the flag is
    // false.
    flagGoingToBeDeleted = true;
    checkKillToolWindows();
}

void XMainWindow::checkKillToolWindows()
{
    if (XTools::isDebug())
        logDebug("XMainWindow::checkKillToolWindows");
    if (!KernelGUI::kernelGuiOrNull()) {
        logError("XMainWindow::checkKillToolWindows - no KernelGUI!");
        return;
    }
    int ordinary = 0;
    bool logVisible = false;
    bool statsVisible = false;
    for (AbstractWindow* w : XTools::getAbstractWindows(true, false)) {
        if (!w->isToolWindow()) {
            ++ordinary;
            continue;
        }
        // XLogWindow is recognised by its class, XStatsWindow by its type name, so that string has
        // to match what orvType returns.
        if (dynamic_cast<XLogWindow*>(w))
            logVisible = true;
        else if (w->orvType() == QLatin1String("XStatsWindow"))
            statsVisible = true;
    }
    // The tool windows are put away when the list holds exactly one ordinary window and the close
    // is final. With two main windows open the count is 2 and they stay.
    if (ordinary != 1 || !flagGoingToBeDeleted)
        return;
    if (logVisible)
        XLogWindow::showLog(false, false);
    // logVisible was read before showLog was called, so the value passed on tells whether the log
    // was listed before it was put away.
    XLogWindow::saveStateToXML(logVisible);
    // A window that is not shown needs no hiding; then just its node is marked as not visible.
    if (statsVisible && XStatsWindow::isShown())
        XStatsWindow::hideWin();
    else
        XStatsWindow::setNodeVisibleFalse();
}

} // namespace orv
