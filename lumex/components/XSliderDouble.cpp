/*
 * Maps a range of doubles onto the integer positions 0 to range - 1 of a slider. Setters turn a
 * double into a position, and a changed position comes back through listenerValueChanged, which
 * the constructor forwards to listenerValue as a double. Listeners thus get the value of the
 * position, not the exact number that was set.
 */
#include <orv/lumex/XSliderDouble.h>

#include <orv/Log.h>

#include <cmath>

namespace orv {

XSliderDouble::XSliderDouble()
{
    setMinimum(0);
    setMaximum(range - 1);
    listenerValueChanged += [this](int) { listenerValue.fire(val_current()); };
}

XSliderDouble::~XSliderDouble() = default;

double XSliderDouble::value_of_position(int p) const
{
    // Both ends are returned as stored, so rounding in factor() cannot miss valMin or valMax.
    if (p <= 0)
        return valMin;
    if (p >= range - 1)
        return valMax;
    return factor() * p + valMin;
}

int XSliderDouble::position_of_value(double x) const
{
    const double p = (x - valMin) / factor();
    // not a number lands at 0
    if (!(p > 0.0))
        return 0;
    if (p >= range)
        return range - 1;
    // The cast drops the fraction, so 2.9 becomes position 2.
    return static_cast<int>(p);
}

double XSliderDouble::val_current() const
{
    return value_of_position(value());
}

void XSliderDouble::set_current(double x, bool withEvents)
{
    if (x < valMin || x > valMax) {
        logError("XSliderDouble::set_current, x:$, range $ .... $", x, valMin, valMax);
        return;
    }
    setValue(position_of_value(x), withEvents);
}

void XSliderDouble::set_values(double newMin, double newMax, double current, bool fire)
{
    // Written as a negation so that NaN limits are refused along with equal or swapped ones.
    if (!(newMin < newMax)) {
        logError("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$", newMin, newMax, current);
        return;
    }
    logDebug("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$", newMin, newMax, current);
    valMin = newMin;
    valMax = newMax;
    // Silent, so that listenerValue is fired at most once, below.
    set_current(current, false);
    if (fire)
        listenerValue.fire(val_current());
}

XSliderDouble* XSliderDouble::set_args(Qt::Orientation orientation, double newMin, double newMax, double current)
{
    setOrientation(orientation);
    valMin = newMin;
    valMax = newMax;
    set_current(current, true);
    return this;
}

} // namespace orv
