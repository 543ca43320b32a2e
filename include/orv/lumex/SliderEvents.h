#ifndef ORV_LUMEX_SLIDEREVENTS_H
#define ORV_LUMEX_SLIDEREVENTS_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <functional>

class QAbstractSlider;

namespace orv {

// The value-changed, pressed and released signals of a Qt slider as listener lists.
class ORV_LUMEX_EXPORT SliderEvents
{
public:
    explicit SliderEvents(QAbstractSlider* slider);
    virtual ~SliderEvents();
    SliderEvents(const SliderEvents&) = delete;
    SliderEvents& operator=(const SliderEvents&) = delete;

    // connects the slider's signals (again: every callback then fires once more per signal)
    void setupListener(QAbstractSlider* sl);
    QAbstractSlider* getSlider() const { return slider; }

protected:
    QAbstractSlider* slider;

public:
    XEventListener<std::function<void(int)>> listenerValueChanged;
    XEventListener<std::function<void()>> listenerPressed;
    XEventListener<std::function<void()>> listenerReleased;
};

} // namespace orv

#endif
