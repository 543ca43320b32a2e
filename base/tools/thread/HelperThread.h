#ifndef ORV_HELPERTHREAD_H
#define ORV_HELPERTHREAD_H

#include <QThread>

namespace orv {

class XThread;

// The Qt thread that runs an XThread.
class HelperThread : public QThread
{
public:
    explicit HelperThread(XThread* owner);
    ~HelperThread() override;

protected:
    void run() override;

private:
    XThread* owner;
};

} // namespace orv

#endif
