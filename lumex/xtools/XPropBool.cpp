/*
 * Holds a boolean that tells its listeners about changes and can be tied to buttons. A click runs
 * toggle(), which fires listenerChanged, and this sets the checked state of the checkable buttons,
 * so several of them show one value. Assigning an equal value fires nothing.
 */
#include <orv/lumex/XProp.h>

#include <QAbstractButton>
#include <QPointer>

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
        // a button deleted before the property is skipped
        listenerChanged += [button = QPointer<QAbstractButton>(button)](const bool& on) {
            if (!button)
                return;
            // Blocking keeps setChecked from emitting toggled; the former block state is put back,
            // not simply cleared.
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
