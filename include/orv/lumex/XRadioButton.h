/*
 * Extends Qt's radio button with a list of click callbacks, and takes event propagation and text
 * setting from base templates parameterised with the class itself.
 */
#ifndef ORV_LUMEX_XRADIOBUTTON_H
#define ORV_LUMEX_XRADIOBUTTON_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QRadioButton>

#include <functional>

namespace orv {

// The framework's radio button with a clicked list.
class ORV_LUMEX_EXPORT XRadioButton : public QRadioButton,
                                      public XEventPropagation<XRadioButton>,
                                      public StringSetter<XRadioButton>
{
public:
    // XPanel::create<T> builds with this constructor, then passes any arguments to set_args, so
    // both must stay callable.
    XRadioButton();
    XRadioButton(const QString& text, const QString& toolTip);
    ~XRadioButton() override;

    XRadioButton* set_args(const QString& text, bool on, const QString& toolTip);

    // Callbacks receive no checked state; one that needs it must ask isChecked().
    XEventListener<std::function<void()>> listenerClicked;

protected:
    bool event(QEvent* e) override;
};

} // namespace orv

#endif
