/*
 * Wraps a std::function as a QRunnable, so that a QThreadPool can call it through run(); the
 * runner holds its own function object, not a reference to the caller's.
 */
#ifndef ORV_XFUNCTIONRUNNER_H
#define ORV_XFUNCTIONRUNNER_H

#include <orv/base_export.h>

#include <QRunnable>

#include <functional>

namespace orv {

// A runnable that calls one function.
class ORV_BASE_EXPORT XFunctionRunner : public QRunnable
{
public:
    explicit XFunctionRunner(const std::function<void()>& fn);
    XFunctionRunner(const XFunctionRunner& other);
    XFunctionRunner& operator=(const XFunctionRunner& other);
    ~XFunctionRunner() override;

    void run() override;

private:
    std::function<void()> function;
};

} // namespace orv

#endif
