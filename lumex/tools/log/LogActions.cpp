/*
 * Menu and shortcut actions that control logging. The base class sets the object name and the
 * shortcut, and each derived action passes its own. Apart from clearing, the actions are toggles
 * that keep no state themselves: they read the current state from the logger or the log window and
 * set the opposite.
 */
#include <orv/lumex/log/LogActions.h>

#include <orv/Logger.h>
#include <orv/lumex/log/XLogWindow.h>

namespace orv {

XLogAction::XLogAction(QWidget* parent, const QString& id, const QKeySequence& keys) : XAction(parent)
{
    setObjectName(id);
    // An empty sequence, as the clear action passes, leaves the action without a shortcut.
    if (!keys.isEmpty())
        setShortcut(keys);
}

XLogAction::~XLogAction() = default;

ActionAppenderConsole::ActionAppenderConsole(QWidget* parent)
    : XLogAction(parent, QStringLiteral("orv.tools.log.console"), QKeySequence(QStringLiteral("Ctrl+K")))
{}

void ActionAppenderConsole::doAction()
{
    // Linux has no console window: only the appender is switched
    Logger& logger = Logger::getLogger();
    logger.enableConsoleAppender(!logger.IsConsoleAppenderEnabled());
}

ActionLog::ActionLog(QWidget* parent)
    : XLogAction(parent, QStringLiteral("orv.tools.log.window.toggle"), QKeySequence(QStringLiteral("Ctrl+L")))
{}

void ActionLog::doAction()
{
    // Without a GUI appender the window is left alone and a note goes to standard output.
    if (Logger::getLogger().hasAppenderGUI())
        XLogWindow::showLog(!XLogWindow::isLogShown(), true);
    else
        Logger::printToCout("AppenderGui is not enabled!");
}

ActionLogClearMessages::ActionLogClearMessages(QWidget* parent)
    : XLogAction(parent, QStringLiteral("orv.tools.log.clear"), QKeySequence())
{}

void ActionLogClearMessages::doAction()
{
    XLogWindow::clearMessages();
}

ActionPauseLogGuiAppender::ActionPauseLogGuiAppender(QWidget* parent)
    : XLogAction(parent, QStringLiteral("orv.tools.log.window.pause"), QKeySequence(QStringLiteral("Ctrl+Space")))
{}

void ActionPauseLogGuiAppender::doAction()
{
    XLogWindow::setPause(!XLogWindow::isPause());
}

} // namespace orv
