#ifndef ORV_XTHREADPOOL_H
#define ORV_XTHREADPOOL_H

#include <orv/base_export.h>

#include <QThreadPool>

#include <functional>

namespace orv {

class XFunctionRunner;
class XLightweightThread;

// A thread pool of its own; the statics start work on Qt's global pool.
class ORV_BASE_EXPORT XThreadPool : public QThreadPool
{
public:
    XThreadPool();
    ~XThreadPool() override;

    XFunctionRunner* start(const std::function<void()>& fn);
    XLightweightThread* start_lwThread(XLightweightThread* task, bool autoDelete);

    static XLightweightThread* start_global(XLightweightThread* task, bool autoDelete);
    static XFunctionRunner* start_function_global(const std::function<void()>& fn);
    static void wait_for_all(int ms);

    // The base library's own pool (the logger's consumer runs on it).
    static XThreadPool& basePool();
};

} // namespace orv

#endif
