/*
 * Defines the program's own Qt events, recognised by type number, and one that carries a function
 * to be run on delivery. Kernel::filterOrvEvents asks is_kernel_event first and then calls
 * runMethod. The debug flag is shared by these events and the kernel's logging.
 */
#include <orv/KernelEvents.h>

#include <orv/Log.h>

namespace orv {

// Atomic because events can be created on one thread and run on another, and both sides read the
// flag.
std::atomic<bool> KernelEvents::atomicFlagDebug{false};

KernelEvents::KernelEvents(QEvent::Type type) : QEvent(type) {}

KernelEvents::~KernelEvents() = default;

bool KernelEvents::isDebug()
{
    return atomicFlagDebug.load();
}

void KernelEvents::setDebug(bool on)
{
    atomicFlagDebug.store(on);
}

bool KernelEvents::is_event_Nevic(const QEvent* event)
{
    return event != nullptr && event->type() == EV_TYPE_NEVIC;
}

bool KernelEvents::is_event_lambda(const QEvent* event)
{
    return event != nullptr && event->type() == EV_TYPE_LAMBDA;
}

bool KernelEvents::is_kernel_event(const QEvent* event)
{
    return is_event_Nevic(event) || is_event_lambda(event);
}

void KernelEvents::logDebugLine(const char* text)
{
    logDebug(text);
}

void KernelEvents::logErrorLine(const char* text)
{
    logError(text);
}

XLambda_GUI_Event::XLambda_GUI_Event(const std::function<void()>& fn) : KernelEvents(EV_TYPE_LAMBDA), functionGUI(fn)
{
    if (isDebug())
        logDebug("XLamdaGUIEvent::XLambda_GUI_Event, msWait:$", msWait);
}

XLambda_GUI_Event::XLambda_GUI_Event(const XLambda_GUI_Event& other)
    : KernelEvents(EV_TYPE_LAMBDA), functionGUI(other.functionGUI), msWait(other.msWait)
{}

// The QEvent base is not assigned, so the target keeps its own event type and accepted state.
XLambda_GUI_Event& XLambda_GUI_Event::operator=(const XLambda_GUI_Event& other)
{
    functionGUI = other.functionGUI;
    msWait = other.msWait;
    return *this;
}

XLambda_GUI_Event::~XLambda_GUI_Event() = default;

void XLambda_GUI_Event::runMethod()
{
    // Calling an empty std::function would throw std::bad_function_call, so that case is logged
    // and skipped.
    if (!functionGUI) {
        logError("XLamdaGUIEvent::runMethod functionGUI == null");
        return;
    }
    if (isDebug())
        logDebug("XLamdaGUIEvent::runMethod, msWait:$", msWait);
    functionGUI();
    if (isDebug())
        logDebug("XLamdaGUIEvent::~runMethod");
}

} // namespace orv
