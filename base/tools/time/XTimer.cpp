/*
 * Passes a QTimer's timeout on to a list of listeners, and wraps a single-shot timer that gets its
 * interval and one callback at construction.
 */
#include <orv/XTimer.h>

#include <orv/Log.h>

namespace orv {

XTimer::XTimer(QObject* parent) : QTimer(parent)
{
    // Being direct, the connection runs the listeners inside the timeout signal itself.
    connect(
        this, &QTimer::timeout, this, [this] { listenerTimeout.fire(); }, Qt::DirectConnection);
}

XTimer::~XTimer() = default;

XTimerOneTimeShot::XTimerOneTimeShot(int ms, std::function<void()> fn)
{
    timer.setInterval(ms);
    timer.setSingleShot(true);
    timer.listenerTimeout.add(std::move(fn));
}

XTimerOneTimeShot::~XTimerOneTimeShot()
{
    logTest("XTimerOneTimeShot::~XTimerOneTimeShot()");
}

} // namespace orv
