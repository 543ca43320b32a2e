/*
 * Wraps QSlider with range-checked setters that can keep listenerValueChanged quiet; a value out
 * of range is logged and leaves the slider as it was.
 */
#include <orv/lumex/XSlider.h>

#include <orv/Log.h>

namespace orv {

XSlider::XSlider() : QSlider(nullptr), SliderEvents(this) {}

XSlider::XSlider(Qt::Orientation orientation) : QSlider(orientation, nullptr), SliderEvents(this) {}

XSlider::~XSlider() = default;

void XSlider::setValue(int value, bool withEvents)
{
    if (value < minimum() || value > maximum()) {
        logError("XSlider::setValue, val:$ out of bounds $....$", value, minimum(), maximum());
        return;
    }
    // The former state is put back afterwards, so a listener the caller had disabled stays
    // disabled even with withEvents true.
    const bool wasEnabled = listenerValueChanged.isEnabled();
    if (!withEvents)
        listenerValueChanged.enable(false);
    QSlider::setValue(value);
    listenerValueChanged.enable(wasEnabled);
}

void XSlider::set_value_revers(int value, bool withEvents)
{
    if (value < minimum() || value > maximum()) {
        logError("XSlider::set_value_revers, val:$ out of bounds $....$", value, minimum(), maximum());
        return;
    }
    // With a range of 0 to 100, 30 is set as 70.
    setValue(maximum() - value, withEvents);
}

XSlider* XSlider::set_args(Qt::Orientation orientation, int minimum, int maximum, int value)
{
    setOrientation(orientation);
    setMinimum(minimum);
    setMaximum(maximum);
    // The range has to be set first, because setValue checks against it.
    setValue(value, true);
    return this;
}

} // namespace orv
