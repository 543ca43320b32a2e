/*
 * Gives a top-level widget the services its window classes share: standard actions, icon, title,
 * placement on the screen, full-screen switching, key remapping and a help page. Saved state goes
 * through nodeWin: getCreateNodeConfigWin sets it, setBounds and showWindow prefer its values to
 * their arguments, and saveStateToXml writes it, so the node has to be set before the window is
 * placed and shown. Placement takes two steps because the real frame is known only after showing:
 * setBounds works with an expected frame, keepFrameOnScreen corrects the result with the real one.
 */
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/dialogs/DiaAbout.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/XNode.h>
#include <orv/lumex/AbstractWindowActions.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XStandardActions.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/log/LogActions.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMargins>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <map>

namespace orv {

namespace {

// The static inside the function is built on first use, so a factory can be installed during
// static initialisation of another source file without depending on the order of the two.
AbstractWindow::ContentPanelFactory& panelFactory()
{
    static AbstractWindow::ContentPanelFactory factory;
    return factory;
}

// Writes what rectFromText reads: a 300 by 200 rectangle at 10,20 becomes "10,20,300,200". The
// text is stored under "bounds", so a change of format needs both functions.
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// "x,y,w,h" (commas or blanks); false unless four tokens give a rectangle with a size
bool rectFromText(const QString& text, QRect& out)
{
    // Runs of separators count as one and empty parts are dropped, so " 10, 20 300,200" also gives
    // four tokens.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    // toInt gives 0 for text that is no number. A bad width or height therefore fails the size
    // test below, while a bad x or y is taken as 0.
    const QRect r(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    out = r;
    return true;
}

// the frame of a shown window: what lies between its frame and its inner area; null when the
// window manager has not framed it (yet)
QMargins shownFrameMargins(const QWidget* w)
{
    // windowHandle() is null until the native window exists, so it has to be tested before its
    // margins are read.
    if (!w || !w->isVisible() || !w->windowHandle())
        return QMargins();
    return w->windowHandle()->frameMargins();
}

// a frame for a window not framed yet: its own once shown, else that of another shown window (the
// same window manager frames them alike), else none
QMargins expectedFrameMargins(const QWidget* w)
{
    const QMargins own = shownFrameMargins(w);
    if (!own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // Popups, tooltips and frameless windows carry no ordinary frame, so their margins say
        // nothing about the one w will get.
        if (other == w || !other->isWindow() || other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip
            || other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QMargins m = shownFrameMargins(other);
        if (!m.isNull())
            return m;
    }
    return QMargins();
}

// Tries the screen under the centre of r, then the widget's own, then the primary one. A rectangle
// stored for a monitor that is now unplugged thus still ends up on an existing screen. Null is
// left only when there is no screen at all.
QScreen* screenFor(const QRect& r, const QWidget* w)
{
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen && w)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

// r: the frame's top left and the inner size. The rectangle whose frame lies in the available area
// of the screen it is on: moved and, when too large, shrunk. A minimum size larger than the area (large
// fonts on a small screen) is lowered to the area, so the whole window stays reachable.
QRect fitToScreen(const QRect& r, QWidget* w, const QMargins& frame)
{
    QSize inner = r.size();
    // Qt would hold the later resize to these limits anyway; applying them first makes the fit
    // work with the size the window will really have.
    if (w)
        inner = inner.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    QScreen* screen = screenFor(QRect(r.topLeft(), inner), w);
    if (!screen)
        return QRect(r.topLeft(), inner);
    const QRect area = screen->availableGeometry();
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The inner size that still leaves space for the frame: an area of 1920x1040 with a frame of 8
    // left, right and below and 31 on top gives 1904x1001. The lower limit of 1x1 keeps the size
    // positive when the frame alone fills the area.
    const QSize room = (area.size() - extra).expandedTo(QSize(1, 1));
    if (w) {
        const QSize minimum = w->minimumSize();
        if (minimum.width() > room.width() || minimum.height() > room.height()) {
            logDebug("AbstractWindow, minimum size $x$ lowered to the screen's $x$", minimum.width(), minimum.height(),
                     room.width(), room.height());
            // Without this the widget would refuse the smaller size and stick out of the screen
            // again.
            w->setMinimumSize(minimum.boundedTo(room));
        }
    }
    inner = inner.boundedTo(room);
    // By now the minimum is no larger than room, so growing to it cannot exceed the area.
    if (w)
        inner = inner.expandedTo(w->minimumSize());
    // Tested with the outer size, as the frame has to fit too. With an area from 0 to 1919, an
    // outer width of 500 at x 1600 ends at 2099 and is moved to start at 1420. Left and top are
    // corrected last, so they win if both sides cannot fit, which keeps the title bar in view.
    QRect fitted(r.topLeft(), inner + extra);
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    // Mixes the frame's position with the inner size on purpose: these are what QWidget::move and
    // QWidget::resize expect.
    return QRect(fitted.topLeft(), inner);
}

// Takes the caller's file and line so that the report points to the failing method and not to this
// helper. Callers use the result without a test of their own.
QWidget* requireWidget(QWidget* w, const char* file, int line, const char* text)
{
    if (!w)
        nullPointerHandling(file, line, QString::fromLatin1(text));
    return w;
}

} // namespace

// Replaces the factory for the whole process, not for a single window.
void AbstractWindow::setContentPanelFactory(const ContentPanelFactory& factory)
{
    panelFactory() = factory;
}

const AbstractWindow::ContentPanelFactory& AbstractWindow::contentPanelFactory()
{
    return panelFactory();
}

// Returned by reference so that a help viewer is installed by assigning to it. It is called with
// the parent widget, the page and the home page; while it is empty, helpProgram only logs a
// warning.
std::function<void(QWidget*, const QString&, const QString&)>& AbstractWindow::helpWindow()
{
    static std::function<void(QWidget*, const QString&, const QString&)> fn;
    return fn;
}

// Installed by assignment like helpWindow. ActionMenuOrvControl tests it and does nothing while it
// is empty.
std::function<void(QWidget*)>& AbstractWindow::controlDialog()
{
    static std::function<void(QWidget*)> fn;
    return fn;
}

// A null window is accepted: setStandardActions and set_icon test for it and the remaining actions
// are skipped. timeCreated is the start of the span that afterShownCommon reports to
// listenerFirstShown.
AbstractWindow::AbstractWindow(QWidget* window) : NameAble(), widgetWindow(window), timeCreated(getMicrosecondsSteady())
{
    setStandardActions();
    set_icon(QStringLiteral(":/res/icons/ov_64x64.png"), QSize(64, 64));
    if (!widgetWindow)
        return;
    const QList<QAction*> more{new ActionLog(widgetWindow),        new ActionLogClearMessages(widgetWindow),
                               new ActionAbout(widgetWindow),      new ActionOrvEnv(widgetWindow),
                               new ActionHelp(widgetWindow),       new ActionMenuOrvControl(widgetWindow),
                               new ActionWindowDebug(widgetWindow)};
    // Adding the actions to the widget makes their shortcuts work there and lets actionByName find
    // them. QWidget::addActions takes no ownership.
    widgetWindow->addActions(more);
}

AbstractWindow::~AbstractWindow() = default;

QString AbstractWindow::toString()
{
    return NameAble::toString();
}

// The constructor has already called this once. Another call would add a second set, and two
// actions with Ctrl+Shift+F in one window make that shortcut ambiguous for Qt.
void AbstractWindow::setStandardActions()
{
    if (!widgetWindow)
        return;
    QWidget* w = widgetWindow;
    const QList<QAction*> actions{
        new ActionLineDebug(w),           new ActionLineInfo(w),
        new ActionShowStats(w),           new ActionShowPanelDebugLines(w),
        new ActionAppenderConsole(w),     new ActionPauseLogGuiAppender(w),
        new ActionQuitApplication(w),     new ActionWindowClose(w),
        new ActionHardQuitApplication(w), new ActionFullScreen(w, QKeySequence(QStringLiteral("Ctrl+Shift+F")))};
    w->addActions(actions);
}

// ---------------------------------------------------------------- content panel

XMainPanel* AbstractWindow::createContentPanel(bool vertical)
{
    return create_main_panel(vertical ? Qt::Vertical : Qt::Horizontal);
}

// Turns a null result into an ORV_FATAL_NULL report, so callers can use the reference without a
// test.
XMainPanel& AbstractWindow::create_main_panelRef(Qt::Orientation orientation)
{
    XMainPanel* panel = create_main_panel(orientation);
    if (!panel)
        ORV_FATAL_NULL(QStringLiteral("panMain == NULL"));
    return *panel;
}

// Needs panContent to be set; a call before the content panel exists ends in ORV_FATAL_NULL.
XMainPanel& AbstractWindow::main_panel()
{
    if (!panContent)
        ORV_FATAL_NULL(QStringLiteral("panMain == NULL"));
    return *panContent;
}

// ---------------------------------------------------------------- widget and names

bool AbstractWindow::isWindow() const
{
    // Goes by the runtime type, so it gives false while the AbstractWindow constructor or
    // destructor runs, when the derived part does not exist. The same holds for isDialog.
    return dynamic_cast<const XMainWindow*>(this) != nullptr;
}

bool AbstractWindow::isDialog() const
{
    return dynamic_cast<const XDialog*>(this) != nullptr;
}

// The name is the widget's objectName, not a copy kept here, so a change made directly on the
// widget shows at once in hasName and isName.
QString AbstractWindow::getName() const
{
    return requireWidget(widgetWindow, __FILE__, __LINE__, "mainWidget() == NULL")->objectName();
}

void AbstractWindow::setName(const QString& name)
{
    requireWidget(widgetWindow, __FILE__, __LINE__, "mainWidget() == NULL")->setObjectName(name);
}

bool AbstractWindow::hasName() const
{
    return !getName().isEmpty();
}

bool AbstractWindow::isName(const QString& name) const
{
    return getName() == name;
}

// Unlike the name methods, the title methods tolerate a missing widget: reading gives an empty
// string and setting does nothing.
QString AbstractWindow::title() const
{
    return widgetWindow ? widgetWindow->windowTitle() : QString();
}

void AbstractWindow::setTitle(const QString& text)
{
    if (widgetWindow)
        widgetWindow->setWindowTitle(text);
}

// When on, Qt deletes the widget after an accepted close, so pointers to it must not be used past
// that point.
void AbstractWindow::setDeleteOnClose(bool on)
{
    if (widgetWindow)
        widgetWindow->setAttribute(Qt::WA_DeleteOnClose, on);
}

bool AbstractWindow::isDeleteOnClose() const
{
    return widgetWindow && widgetWindow->testAttribute(Qt::WA_DeleteOnClose);
}

// The widget's close event may be ignored, so the window can still be open when this returns.
void AbstractWindow::closeAbstractWindow()
{
    if (widgetWindow)
        widgetWindow->close();
}

void AbstractWindow::update()
{
    // QWidget::update only queues a paint event; several calls before the event loop runs again
    // are merged into one repaint.
    requireWidget(widgetWindow, __FILE__, __LINE__, "mainWidget() == NULL")->update();
}

void AbstractWindow::updateAll()
{
    for (AbstractWindow* w : XTools::getAbstractWindows(true, false))
        w->update();
}

bool AbstractWindow::updateInGuiThread()
{
    listenerUpdateInGuiThread.fire();
    return true;
}

// False leaves the window's present icon untouched.
bool AbstractWindow::set_icon(const QString& path, const QSize& size)
{
    const QIcon icon(path);
    if (icon.isNull()) {
        logWarning("AbstractWindow::set_icon, icon.isNull(), path '$'", path);
        return false;
    }
    // A QIcon made from a path is not null even if the file is missing, so the size it can deliver
    // is the real test. An invalid size is replaced by 64x64; size serves this test alone, and the
    // window gets the whole icon.
    const QSize actual = icon.actualSize(size.isValid() ? size : QSize(64, 64));
    if (actual.width() == -1 || actual.isEmpty()) {
        logWarning("AbstractWindow::set_icon, icon not valid, '$'", path);
        return false;
    }
    if (widgetWindow)
        widgetWindow->setWindowIcon(icon);
    return true;
}

// ---------------------------------------------------------------- geometry and state

QRect AbstractWindow::getBounds() const
{
    const QWidget* w = requireWidget(widgetWindow, __FILE__, __LINE__, "widgetWindow == NULL");
    // x() and y() include the frame, width() and height() do not. setBounds takes the same mix, so
    // a window that is saved and restored does not shift by the thickness of its frame.
    return QRect(w->x(), w->y(), w->width(), w->height());
}

// A valid stored rectangle wins over the requested one: with "50,40,1024,768" in the node, a
// request for 0,0,800,600 is ignored. The request is written to the node only when nothing usable
// is there. A zero width or height is refused before the node is touched.
void AbstractWindow::setBounds(const QRect& requested)
{
    if (requested.width() == 0 || requested.height() == 0) {
        logWarning("AbstractWindow::setBounds, :$", rectText(requested));
        return;
    }
    QRect r = requested;
    if (nodeWin) {
        QRect stored;
        if (nodeWin->hasKey(QStringLiteral("bounds"))
            && rectFromText(nodeWin->getString(QStringLiteral("bounds")), stored))
            r = stored;
        else
            nodeWin->setString(QStringLiteral("bounds"), rectText(requested));
    }
    QWidget* w = requireWidget(widgetWindow, __FILE__, __LINE__, "widgetWindow == NULL");
    // the minimum size of the content is known once its layout is active
    if (QLayout* layout = w->layout())
        layout->activate();
    r = fitToScreen(r, w, expectedFrameMargins(w));
    w->move(r.topLeft());
    w->resize(r.size());
    // nodeWin can be null here, so an implementation of restore_state has to cope with that.
    restore_state(nodeWin);
}

// Does its work once. The early returns leave frameOnScreenChecked unset, so a call that comes
// before the window is framed can be repeated later.
void AbstractWindow::keepFrameOnScreen()
{
    QWidget* w = widgetWindow;
    if (frameOnScreenChecked || !w || !w->isVisible())
        return;
    // In these states position and size are not the window's normal ones, and moving it would
    // disturb the state.
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QMargins frame = shownFrameMargins(w);
    // a window without frame (none yet, or none at all) fits as it was placed
    if (frame.isNull())
        return;
    // Set even when nothing has to move, so that a window the user later drags partly off the
    // screen is not pulled back.
    frameOnScreenChecked = true;
    const QRect placed(w->pos(), w->size());
    const QRect fitted = fitToScreen(placed, w, frame);
    if (fitted == placed)
        return;
    logDebug("AbstractWindow::keepFrameOnScreen, $ -> $", rectText(placed), rectText(fitted));
    w->move(fitted.topLeft());
    w->resize(fitted.size());
}

bool AbstractWindow::is_full_screen() const
{
    return requireWidget(widgetWindow, __FILE__, __LINE__, "widget == NULL")->isFullScreen();
}

void AbstractWindow::show_full_screen()
{
    requireWidget(widgetWindow, __FILE__, __LINE__, "widget == NULL")->showFullScreen();
}

// Listeners get the new state, true for full screen, which is also the result. showNormal clears
// the maximized state too, so a window that was maximized before comes back at its normal size.
// show_full_screen fires no listener.
bool AbstractWindow::toggle_full_screen()
{
    QWidget* w = requireWidget(widgetWindow, __FILE__, __LINE__, "widget == NULL");
    if (w->isFullScreen()) {
        w->showNormal();
        listenerFullScreen.fire(false);
        return false;
    }
    w->showFullScreen();
    listenerFullScreen.fire(true);
    return true;
}

void AbstractWindow::showWindow(bool fullScreen)
{
    if (!widgetWindow)
        return;
    bool full = fullScreen;
    // A stored value overrides the argument, which then serves only as the default.
    if (nodeWin && nodeWin->hasKey(QStringLiteral("fullScreen")))
        full = nodeWin->getBool(QStringLiteral("fullScreen"), fullScreen);
    if (full)
        widgetWindow->showFullScreen();
    else
        widgetWindow->show();
}

// Besides returning the node it keeps it in nodeWin, which switches on the saving and restoring in
// the other methods.
XNode* AbstractWindow::getCreateNodeConfigWin(XNode* parent, const QString& type, const QString& name)
{
    if (!parent)
        ORV_FATAL_NULL(QStringLiteral("nParent == NULL"));
    nodeWin = parent->getCreateNode(type, name);
    return nodeWin;
}

void AbstractWindow::saveStateToXml()
{
    logDebug("AbstractWindow::saveStateToXml");
    if (!nodeWin || !widgetWindow)
        return;
    const bool full = widgetWindow->isFullScreen();
    nodeWin->setBool(QStringLiteral("fullScreen"), full);
    // In full screen the size is that of the screen, so the stored bounds stay as they are and the
    // normal rectangle survives.
    if (!full)
        nodeWin->setString(QStringLiteral("bounds"), rectText(getBounds()));
    save_state(nodeWin);
}

void AbstractWindow::restoreStateFromXml()
{
    if (XTools::isDebug())
        logDebug("AbstractWindow::restoreStateFromXml");
    if (nodeWin)
        restore_state(nodeWin);
}

// listenerShown fires at each call, listenerFirstShown just once with the microseconds since
// construction. The focus is set last, so widgetFirstFocus overrides a focus set by a listener.
void AbstractWindow::afterShownCommon()
{
    listenerShown.fire();
    if (!flagShownOnce) {
        flagShownOnce = true;
        listenerFirstShown.fire(getMicrosecondsSteady() - timeCreated);
    }
    if (widgetFirstFocus)
        widgetFirstFocus->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- actions and keys

XAction* AbstractWindow::actionByName(const QString& id) const
{
    // Unnamed actions have an empty objectName, so an empty id would otherwise match the first of
    // them.
    if (id.isEmpty() || !widgetWindow)
        return nullptr;
    for (QAction* a : widgetWindow->actions()) {
        // The widget may also hold plain QActions; the cast gives null for those and they are
        // passed over. Of several actions with the same id the first one added is found.
        auto* xa = dynamic_cast<XAction*>(a);
        if (xa && xa->objectName() == id)
            return xa;
    }
    return nullptr;
}

QStringList AbstractWindow::listActionNames() const
{
    QStringList names;
    if (!widgetWindow)
        return names;
    for (QAction* a : widgetWindow->actions()) {
        auto* xa = dynamic_cast<XAction*>(a);
        if (xa && !xa->objectName().isEmpty())
            names << xa->objectName();
    }
    return names;
}

// False means that no action has this id. Whether key is a usable sequence is not reported.
bool AbstractWindow::replaceActionKey(const QString& id, const QString& key)
{
    XAction* a = actionByName(id);
    if (!a)
        return false;
    a->setHotKey(key);
    return true;
}

bool AbstractWindow::replaceActionKey(const QString& id, int key)
{
    XAction* a = actionByName(id);
    if (!a)
        return false;
    a->setHotKey(key);
    return true;
}

XAction* AbstractWindow::addHotKeyMethod(int key, std::function<void()> fn)
{
    return XTools::addHotKey(widgetWindow, key, std::move(fn));
}

void AbstractWindow::remapActionKeys()
{
    if (XTools::isDebug())
        logDebug("AbstractWindow::remapActionKeys");
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    XNode* app = kernel ? kernel->getNodeApp() : nullptr;
    if (!app) {
        logWarning("AbstractWindow::remapActionKeys, nApp == nullptr");
        return;
    }
    XNode* actions = app->query(QStringLiteral("ActionsGlobal"));
    if (!actions) {
        logWarning("AbstractWindow::remapActionKeys, nActions == nullptr");
        return;
    }
    // Each child is named after an action id: a child "orv.win.help" with keySequence "F2" moves
    // help to F2. Names without a match are skipped, since this window need not have every action
    // listed.
    for (XNode* child : actions->children()) {
        if (XAction* a = actionByName(child->getName()))
            a->setHotKey(child->getString(QStringLiteral("keySequence")));
    }
}

void AbstractWindow::showActions(unsigned int indent) const
{
    std::map<QString, XAction*> sorted;
    if (widgetWindow) {
        for (QAction* a : widgetWindow->actions()) {
            auto* xa = dynamic_cast<XAction*>(a);
            // The map sorts by name and keeps one action per name, so the total counts distinct
            // names and can be smaller than the list from listActionNames.
            if (xa && !xa->objectName().isEmpty())
                sorted[xa->objectName()] = xa;
        }
    }
    logDebug(indent, "AbstractWindow, XActions-total:$", static_cast<unsigned int>(sorted.size()));
    for (const auto& entry : sorted)
        logDebug(indent + 4, entry.second->toString(true));
}

// ---------------------------------------------------------------- help and about

void AbstractWindow::setHtmlHelpPage(const QString& page, const QString& home)
{
    strHtmlHelp = page;
    strHtmlHelpHome = home.isEmpty() ? page : home;
    if (XTools::isDebug()) {
        logTest("AbstractWindow::setHtmlHelpPage, str_html_help:$", strHtmlHelp);
        logTest("AbstractWindow::setHtmlHelpPage, str_html_help_home:$", strHtmlHelpHome);
    }
}

void AbstractWindow::helpProgram()
{
    if (XTools::isDebug())
        logDebug("AbstractWindow::helpProgram, '$'", strHtmlHelp);
    // Having no page set is normal and passes silently; a page without a viewer to show it is
    // worth a warning.
    if (strHtmlHelp.isEmpty())
        return;
    const auto& show = helpWindow();
    if (!show) {
        logWarning("AbstractWindow::helpProgram, no help window available for '$'", strHtmlHelp);
        return;
    }
    show(widgetWindow, strHtmlHelp, strHtmlHelpHome);
}

void AbstractWindow::aboutProgram()
{
    DiaAbout::show(widgetWindow, QStringLiteral(":/res/html/about.html"), QStringLiteral("About"), QString());
}

} // namespace orv
