#include <orv/lumex/XRadioButton.h>

namespace orv {

// the default radio button, used inside button groups, is bound and fires like the other one
XRadioButton::XRadioButton() : XRadioButton(QString(), QString()) {}

XRadioButton::XRadioButton(const QString& text, const QString& toolTip)
    : QRadioButton(text, nullptr), XEventPropagation<XRadioButton>(this)
{
    pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    QObject::connect(this, &QRadioButton::clicked, this, [this](bool) { listenerClicked.fire(); });
}

XRadioButton::~XRadioButton() = default;

XRadioButton* XRadioButton::set_args(const QString& text, bool on, const QString& toolTip)
{
    setText(text);
    setChecked(on);
    setToolTip(toolTip);
    return this;
}

bool XRadioButton::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QRadioButton::event(e);
}

} // namespace orv
