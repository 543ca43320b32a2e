#ifndef ORV_LUMEX_LWTHREAD_KEY_PRESS_H
#define ORV_LUMEX_LWTHREAD_KEY_PRESS_H

#include <orv/XLightweightThread.h>

#include <QMutex>

#include <atomic>
#include <vector>

namespace orv {

// Coalesces the key events of one 10 ms window into one firing of a kernel key list.
class LWThread_Key_Press : public XLightweightThread
{
public:
    enum Which { PRESS, RELEASE };

    explicit LWThread_Key_Press(Which which);
    ~LWThread_Key_Press() override;

    // appends one entry; starts a worker run when none is running
    void push(unsigned int modifiers);
    bool isBusy() const { return running.load(); }

    static LWThread_Key_Press& pressWorker();
    static LWThread_Key_Press& releaseWorker();

protected:
    void runCustom() override;

private:
    Which which;
    std::vector<unsigned int> queue;
    QMutex mutex;
    std::atomic<bool> running{false};
};

} // namespace orv

#endif
