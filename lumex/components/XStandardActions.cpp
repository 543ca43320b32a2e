/*
 * Ready-made actions for closing windows, full screen, quitting, marker lines in the log and debug
 * views. Most constructors just set an object name and a shortcut through initAction; the work
 * happens in doAction. Three actions call a static std::function that is handed out by reference,
 * so a program can replace it: terminator() has a default, while panelDebugToggle() and
 * statsToggle() start empty and lead to a warning until they are set.
 */
#include <orv/lumex/XStandardActions.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/TimeTools.h>
#include <orv/XPrint.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XTools.h>

#include <QPointer>
#include <QWidget>

#include <vector>

#include <unistd.h>

namespace orv {

// Shared by all instances of the action, so the numbering goes on across windows; atomic, so that
// two threads cannot draw the same number.
std::atomic<int> ActionLineDebug::counter{0};
std::atomic<int> ActionLineInfo::counter{0};

namespace {

void initAction(XAction* a, const QString& id, const QKeySequence& keys)
{
    a->setObjectName(id);
    // ActionFullScreen takes its keys from the caller, who may pass an empty sequence; no shortcut
    // is set then.
    if (!keys.isEmpty())
        a->setShortcut(keys);
}

} // namespace

ActionEscapeClose::ActionEscapeClose(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.win.close"), QKeySequence(Qt::Key_Escape));
}

void ActionEscapeClose::doAction()
{
    if (QWidget* w = getActionWidgetOwner())
        w->close();
}

ActionWindowClose::ActionWindowClose(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.win.close2"), QKeySequence(Qt::CTRL + Qt::Key_W));
}

void ActionWindowClose::doAction()
{
    if (QWidget* w = getActionWidgetOwner())
        w->close();
}

ActionFullScreen::ActionFullScreen(QWidget* parent, const QKeySequence& keys) : XAction(parent), widget(parent)
{
    initAction(this, QStringLiteral("orv.win.fullScreen.toggle"), keys);
}

void ActionFullScreen::doAction()
{
    if (!widget)
        return;
    // An AbstractWindow switches itself; the plain Qt calls below serve widgets whose window is of
    // another type.
    if (auto* win = dynamic_cast<AbstractWindow*>(widget->window())) {
        win->toggle_full_screen();
        return;
    }
    if (widget->isFullScreen()) {
        widget->showNormal();
        logInfo("ActionFullScreen::doAction - to NORMAL");
    } else {
        widget->showFullScreen();
        logInfo("ActionFullScreen::doAction - to FULLSCREEN");
    }
}

ActionHardQuitApplication::ActionHardQuitApplication(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.hardQuit"), QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_Q));
}

// The static is built at the first call, and doAction fetches it anew, so a function assigned
// before the end of the countdown is the one that runs.
std::function<void(int)>& ActionHardQuitApplication::terminator()
{
    // no exit handlers, no saving and no core dump
    static std::function<void(int)> fn = [](int code) { ::_exit(code); };
    return fn;
}

void ActionHardQuitApplication::doAction()
{
    Logger::printToCout("Hard quit application");
    Logger::printToCout("Without saving config");
    // Three sleeps, announced as 3, 2 and 1, hold up the calling thread before the process ends.
    for (int n = 3; n >= 1; --n) {
        Logger::printToCout(xprintF("    ActionHardQuitApplication::doAction, waiting $ sec now...", n));
        xSleep(1000);
    }
    terminator()(1);
}

ActionLineDebug::ActionLineDebug(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.tools.log.line.debug"), QKeySequence(Qt::CTRL + Qt::Key_D));
}

void ActionLineDebug::doAction()
{
    const int n = ++counter;
    logAtLevel(0x80u, 0, "-------------------------[ command 'debug line' $ ]---------------------------------", n);
}

ActionLineInfo::ActionLineInfo(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.tools.log.line.info"), QKeySequence(Qt::CTRL + Qt::Key_I));
}

void ActionLineInfo::doAction()
{
    const int n = ++counter;
    logAtLevel(0x10u, 0, "-------------------------[info line $]---------------------------------", n);
}

ActionQuitApplication::ActionQuitApplication(QWidget* parent) : XAction(parent) {}

// Quits by closing windows and calls no exit itself, so a window that refuses its close event
// stays open while the others are still asked. The list is complete before the first close, and a
// QPointer turns null when its widget is deleted.
void ActionQuitApplication::doAction()
{
    // a window's close may ask a question, and windows may go while it runs
    std::vector<QPointer<QWidget>> widgets;
    for (AbstractWindow* w : XTools::getAbstractWindows(true, false))
        widgets.emplace_back(w->mainWidget());
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget)
            widget->close();
    }
}

ActionShowPanelDebugLines::ActionShowPanelDebugLines(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.win.panel.drawLines"), QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_P));
}

std::function<bool()>& ActionShowPanelDebugLines::panelDebugToggle()
{
    static std::function<bool()> fn;
    return fn;
}

void ActionShowPanelDebugLines::doAction()
{
    const auto& toggle = panelDebugToggle();
    if (!toggle) {
        logWarning("ActionShowPanelDebugLines::doAction, no panels to draw frames for");
        return;
    }
    const bool on = toggle();
    logTest("ActionShowPanelDebugLines::doAction, XPanel::atomicFlagDrawDebugRect:$", on ? 1 : 0);
    // Has to follow the toggle, so that the windows are drawn with the new setting.
    XMainWindow::refreshAllWindows();
}

ActionShowStats::ActionShowStats(QWidget* parent) : XAction(parent)
{
    initAction(this, QStringLiteral("orv.tools.stats"), QKeySequence(Qt::CTRL + Qt::Key_P));
}

std::function<void()>& ActionShowStats::statsToggle()
{
    static std::function<void()> fn;
    return fn;
}

void ActionShowStats::doAction()
{
    logDebug("Profile - Time - Statistics");
    // Calling an empty std::function throws, hence the test.
    if (const auto& toggle = statsToggle())
        toggle();
    else
        logWarning("ActionShowStats::doAction, no statistics window available");
}

} // namespace orv
