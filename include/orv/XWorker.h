#ifndef ORV_XWORKER_H
#define ORV_XWORKER_H

#include <orv/XAtomic.h>
#include <orv/base_export.h>

namespace orv {

// A piece of work that a worker thread calls again and again while it is set.
class ORV_BASE_EXPORT XWorker
{
public:
    XWorker();
    XWorker(const XWorker& other);
    XWorker& operator=(const XWorker& other);
    virtual ~XWorker();

    // One pass of work; a worker with nothing to do must wait or sleep itself.
    virtual int work();

    static XAtomic<bool> atomicDebugFlag;
};

} // namespace orv

#endif
