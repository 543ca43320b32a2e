/*
 * Runs a progress bar whose value and limits may be set from other threads: the new number is
 * stored in an atomic, and the matching apply method is posted to the GUI thread. In contrast,
 * set_args changes the widget directly and belongs on the GUI thread.
 */
#include <orv/lumex/XProgressBar.h>

#include <orv/lumex/XTools.h>

#include <QPointer>

namespace orv {

XProgressBar::XProgressBar(int minimum, int maximum, int value, Qt::Orientation orientation)
    : QProgressBar(nullptr), XEventPropagation<XProgressBar>(this)
{
    set_args(minimum, maximum, value, orientation);
}

XProgressBar::~XProgressBar() = default;

XProgressBar* XProgressBar::set_args(int minimum, int maximum, int value, Qt::Orientation orientation)
{
    // The range goes first because QProgressBar ignores a value outside it: 150 would be dropped
    // while the maximum is still 100.
    setMinimum(minimum);
    setMaximum(maximum);
    setValue(value);
    atomicValue.store(value);
    atomicMinimum.store(minimum);
    atomicMaximum.store(maximum);
    setOrientation(orientation);
    return this;
}

void XProgressBar::postApply(void (XProgressBar::*apply)())
{
    // the bar may be gone when the GUI thread gets to it
    QPointer<XProgressBar> guard(this);
    XTools::run_in_gui_thread(
        [guard, apply]() {
            if (guard)
                (guard.data()->*apply)();
        },
        0);
}

void XProgressBar::set_the_value(int v)
{
    // Stored before posting, so the number is in place when applyValue runs.
    atomicValue.store(v);
    postApply(&XProgressBar::applyValue);
}

void XProgressBar::set_minimum(int v)
{
    atomicMinimum.store(v);
    postApply(&XProgressBar::applyMinimum);
}

void XProgressBar::set_maximum(int v)
{
    atomicMaximum.store(v);
    postApply(&XProgressBar::applyMaximum);
}

bool XProgressBar::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QProgressBar::event(e);
}

} // namespace orv
