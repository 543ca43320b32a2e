/*
 * Passes a slider's value, press and release signals on to listeners.
 */
#include <orv/lumex/SliderEvents.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QAbstractSlider>

namespace orv {

SliderEvents::SliderEvents(QAbstractSlider* sl) : slider(sl)
{
    // A null slider is allowed here and leaves the connecting to a later setupListener call, which
    // refuses null.
    if (sl)
        setupListener(sl);
}

SliderEvents::~SliderEvents() = default;

void SliderEvents::setupListener(QAbstractSlider* sl)
{
    if (!sl)
        ORV_FATAL_NULL(QStringLiteral("sl == NULL"));
    slider = sl;
    // The slider is the context, so the connections end with it. The lambdas use this object,
    // which must stay alive while the slider can emit.
    QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [this](int v) {
        if (XTools::isDebug())
            logDebug("AbstractSlider::AbstractSlider, valueChanged:$", v);
        listenerValueChanged.fire(v);
    });
    QObject::connect(sl, &QAbstractSlider::sliderPressed, sl, [this]() {
        if (XTools::isDebug())
            logDebug("AbstractSlider::AbstractSlider, QSlider::pressed");
        listenerPressed.fire();
    });
    QObject::connect(sl, &QAbstractSlider::sliderReleased, sl, [this]() {
        if (XTools::isDebug())
            logDebug("AbstractSlider::AbstractSlider, QSlider::released");
        listenerReleased.fire();
    });
}

} // namespace orv
