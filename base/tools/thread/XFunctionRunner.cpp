/*
 * Wraps a function as a QRunnable for a thread pool. run keeps the function, so a runner without
 * auto-delete can be started again.
 */
#include <orv/XFunctionRunner.h>

#include <orv/TsanHooks.h>

namespace orv {

XFunctionRunner::XFunctionRunner(const std::function<void()>& fn) : function(fn) {}

XFunctionRunner::XFunctionRunner(const XFunctionRunner& other) : QRunnable(), function(other.function)
{
    // The base is built fresh, so the auto-delete setting it holds has to be carried over by hand.
    setAutoDelete(other.autoDelete());
}

XFunctionRunner& XFunctionRunner::operator=(const XFunctionRunner& other)
{
    if (this != &other) {
        function = other.function;
        setAutoDelete(other.autoDelete());
    }
    return *this;
}

XFunctionRunner::~XFunctionRunner() = default;

void XFunctionRunner::run()
{
    tsanAcquire(static_cast<QRunnable*>(this)); // started on a pool
    function();
    tsanPoolRunEnded();
}

} // namespace orv
