#ifndef ORV_XLIGHTWEIGHTTHREAD_H
#define ORV_XLIGHTWEIGHTTHREAD_H

#include <orv/AbstractThread.h>
#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QRunnable>

#include <functional>
#include <memory>

namespace orv {

class LifeToken;

// A reusable task for a thread pool; subclasses override runCustom.
// With prepareListener(true) and enableListener(true) the started and finished
// listeners run in the GUI thread. Queued calls are dropped once the task is gone.
class ORV_BASE_EXPORT XLightweightThread : public QRunnable, public AbstractThread
{
public:
    XLightweightThread();
    XLightweightThread(XLightweightThread&& other);
    XLightweightThread& operator=(XLightweightThread&& other);
    ~XLightweightThread() override;

    virtual void reuse();

    void enableListener(bool on);
    void prepareListener(bool on);

    QString toString() const override;

    XEventListener<std::function<void()>> listenerStarted;
    XEventListener<std::function<void()>> listenerFinished;

protected:
    virtual void runCustom();

private:
    void run() override;
    void relay();

    unsigned int relayId = 0;
    std::shared_ptr<LifeToken> lifeToken;
};

} // namespace orv

#endif
