#include <orv/lumex/XProp.h>

#include <QAbstractButton>

namespace orv {

XPropBool& XPropBool::operator=(const bool& v)
{
    const bool old = value;
    value = v;
    if (old != value)
        listenerChanged.fire(value);
    return *this;
}

bool XPropBool::toggle()
{
    value = !value;
    listenerChanged.fire(value);
    return value;
}

void XPropBool::registerButton(QAbstractButton* button, bool checkable, bool checked)
{
    if (!button)
        return;
    if (checkable) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { toggle(); });
    if (checkable) {
        listenerChanged += [button](const bool& on) {
            const bool blocked = button->blockSignals(true);
            button->setChecked(on);
            button->blockSignals(blocked);
        };
    }
}

QString XPropBool::toString() const
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace orv
