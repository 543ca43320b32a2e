#ifndef ORV_XTIMER_H
#define ORV_XTIMER_H

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QObject>
#include <QTimer>

#include <functional>

namespace orv {

// A QTimer whose time-outs fire a listener list (in the timer's thread).
class ORV_BASE_EXPORT XTimer : public QTimer
{
public:
    explicit XTimer(QObject* parent = nullptr);
    ~XTimer() override;

    XEventListener<std::function<void()>> listenerTimeout;
};

// A single-shot timer with one callback; started by its owner through getTimer().start().
class ORV_BASE_EXPORT XTimerOneTimeShot
{
public:
    XTimerOneTimeShot(int ms, std::function<void()> fn);
    virtual ~XTimerOneTimeShot();
    XTimerOneTimeShot(const XTimerOneTimeShot&) = delete;
    XTimerOneTimeShot& operator=(const XTimerOneTimeShot&) = delete;

    XTimer& getTimer() { return timer; }
    void start() { timer.start(); }

private:
    XTimer timer;
};

} // namespace orv

#endif
