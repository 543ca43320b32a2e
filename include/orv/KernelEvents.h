#ifndef ORV_KERNELEVENTS_H
#define ORV_KERNELEVENTS_H

#include <orv/base_export.h>

#include <QEvent>

#include <atomic>
#include <functional>
#include <utility>

namespace orv {

// Base of the events that carry work to the GUI thread.
struct ORV_BASE_EXPORT KernelEvents : public QEvent
{
    static const QEvent::Type EV_TYPE_NEVIC = static_cast<QEvent::Type>(9000);
    static const QEvent::Type EV_TYPE_LAMBDA = static_cast<QEvent::Type>(9100);

    static std::atomic<bool> atomicFlagDebug;

    explicit KernelEvents(QEvent::Type type);
    ~KernelEvents() override;

    virtual void runMethod() = 0;

    static bool isDebug();
    static void setDebug(bool on);
    static bool is_event_Nevic(const QEvent* event);
    static bool is_event_lambda(const QEvent* event);
    static bool is_kernel_event(const QEvent* event);

    // log helpers for the event templates
    static void logDebugLine(const char* text);
    static void logErrorLine(const char* text);
};

// A function to run in the GUI thread (type 9100).
struct ORV_BASE_EXPORT XLambda_GUI_Event : public KernelEvents
{
    explicit XLambda_GUI_Event(const std::function<void()>& fn);
    XLambda_GUI_Event(const XLambda_GUI_Event& other);
    XLambda_GUI_Event& operator=(const XLambda_GUI_Event& other);
    ~XLambda_GUI_Event() override;

    void runMethod() override;

    std::function<void()> functionGUI;
    unsigned long long msWait = 0;
};

// A payload moved to the GUI thread together with the function that receives it (type 9000).
template <typename T>
struct OrvKernelEvent : public KernelEvents
{
    OrvKernelEvent(T&& data, const std::function<void(T&&)>& fn)
        : KernelEvents(EV_TYPE_NEVIC), payload(std::move(data)), fuData(fn)
    {}
    ~OrvKernelEvent() override
    {
        if (isDebug())
            logDebugLine("OrvKernelEvent::~OrvKernelEvent");
    }

    void runMethod() override
    {
        if (!fuData) {
            logErrorLine("OrvKernelEvent::runMethod, fuData == nullptr");
            return;
        }
        fuData(std::move(payload));
        if (isDebug())
            logDebugLine("OrvKernelEvent::~runMethod");
    }

    T payload;
    std::function<void(T&&)> fuData;
};

} // namespace orv

#endif
