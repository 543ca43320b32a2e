#ifndef ORV_LUMEX_XSLIDERDOUBLE_H
#define ORV_LUMEX_XSLIDERDOUBLE_H

#include <orv/XEventListener.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/lumex_export.h>

#include <functional>

namespace orv {

// A floating-point range [valMin, valMax] over an integer slider of `range` positions.
class ORV_LUMEX_EXPORT XSliderDouble : public XSlider
{
public:
    XSliderDouble();
    ~XSliderDouble() override;

    double val_current() const;
    // value of a position and position of a value, as the slider maps them
    double value_of_position(int p) const;
    int position_of_value(double x) const;

    void set_current(double x, bool withEvents);
    void set_values(double valMin, double valMax, double current, bool fire);
    XSliderDouble* set_args(Qt::Orientation orientation, double valMin, double valMax, double current);

    void set_min(double v) { valMin = v; }
    void set_max(double v) { valMax = v; }
    void set_range(int r) { range = r; }
    double get_min() const { return valMin; }
    double get_max() const { return valMax; }
    int get_range() const { return range; }

    XEventListener<std::function<void(double)>> listenerValue;

protected:
    double factor() const { return (valMax - valMin) / range; }
    double range_real() const { return valMax - valMin; }
    double range_pixel() const { return range; }

private:
    double valMin = 0.0;
    double valMax = 100.0;
    int range = 100000;
};

} // namespace orv

#endif
