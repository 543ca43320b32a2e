#include <orv/XFunctionRunner.h>

namespace orv {

XFunctionRunner::XFunctionRunner(const std::function<void()>& fn) : function(fn) {}

XFunctionRunner::XFunctionRunner(const XFunctionRunner& other) : QRunnable(), function(other.function)
{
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
    function();
}

} // namespace orv
