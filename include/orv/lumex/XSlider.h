#ifndef ORV_LUMEX_XSLIDER_H
#define ORV_LUMEX_XSLIDER_H

#include <orv/lumex/SliderEvents.h>
#include <orv/lumex/lumex_export.h>

#include <QSlider>

namespace orv {

// Integer slider with range-checked setters that can leave the value listeners silent.
class ORV_LUMEX_EXPORT XSlider : public QSlider, public SliderEvents
{
public:
    XSlider();
    explicit XSlider(Qt::Orientation orientation);
    ~XSlider() override;

    // out of [minimum, maximum]: nothing changes (ERROR line); without events the value
    // listeners stay silent and get back the enabled state they had before
    void setValue(int value, bool withEvents);
    // sets maximum - value
    void set_value_revers(int value, bool withEvents);
    XSlider* set_args(Qt::Orientation orientation, int minimum, int maximum, int value);

    using QSlider::setValue;
};

} // namespace orv

#endif
