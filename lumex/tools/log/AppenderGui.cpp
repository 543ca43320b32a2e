/*
 * Takes log messages from the logger and hands them to the model behind the log window. Until a
 * view is attached, copies wait in a bounded list; the first append after that moves them into the
 * model ahead of the new message.
 */
#include <orv/lumex/log/AppenderGui.h>

#include <orv/ErrorHandling.h>
#include <orv/LogMessage.h>
#include <orv/ThreadTools.h>
#include <orv/lumex/log/RendererModelLogMessages.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QMutex>
#include <QMutexLocker>

namespace orv {

XAtomic<bool> AppenderGui::atomicFlagReady(false);

AppenderGui::AppenderGui()
{
    setName(QStringLiteral("gui"));
}

AppenderGui::~AppenderGui()
{
    for (LogMessage* msg : earlyMessages)
        delete msg;
}

void AppenderGui::setRendererModel(RendererModelLogMessages* view)
{
    rendererModel.store(view);
    attached.store(true);
}

void AppenderGui::append(LogMessage* msg)
{
    if (!msg)
        ORV_FATAL_NULL(QStringLiteral("logMsg == NULL"));
    // Once the limit is reached, later messages are dropped and the earliest ones survive.
    if (!attached.load()) {
        // copies: the logger may delete its record after this call
        if (earlyMessages.size() < static_cast<size_t>(MAX_EARLY_MESSAGES))
            earlyMessages.push_back(msg->createCopy());
        return;
    }
    if (!earlyMessages.empty()) {
        for (LogMessage* early : earlyMessages)
            model.append(early);
        // The model owns these copies now, so the list is emptied without deleting them.
        earlyMessages.clear();
    }
    const int before = model.countVisible();
    model.append(msg->createCopy());
    if (!atomicFlagReady.load() || model.isPause())
        return;
    // A message that the filter hides adds no row and needs no refresh.
    if (model.countVisible() == before)
        return;
    // one refresh in flight is enough: it scrolls to the end of whatever has arrived by then
    if (refreshPending.exchange(true))
        return;
    qt::run_in_Gui_Thread(
        [this]() {
            // Cleared before scrolling, so that a message arriving during the scroll can queue
            // another refresh.
            refreshPending.store(false);
            XLogWindow* window = XLogWindow::get_LogWindow();
            RendererModelLogMessages* view = rendererModel.load();
            if (window && view && window->getLoggerComponent()
                && window->getLoggerComponent()->getScrollLogger() == view)
                view->scrollToEnd();
        },
        0);
}

Appender* createAppenderGui()
{
    static QMutex mutex;
    static AppenderGui* single = nullptr;
    QMutexLocker lock(&mutex);
    if (!single)
        single = new AppenderGui();
    return single;
}

} // namespace orv
