#ifndef ORV_LUMEX_XBUTTONGROUPTYPED_H
#define ORV_LUMEX_XBUTTONGROUPTYPED_H

#include <orv/Log.h>
#include <orv/XEventListener.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XRadioButton.h>

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

#include <functional>

namespace orv {

// Radio buttons in a widget whose identifiers are values of an enumeration T.
template <typename T>
class XButtonGroupTyped : public XButtonGroup
{
public:
    explicit XButtonGroupTyped(QWidget* parent) : XButtonGroup(parent), parentWidget(parent)
    {
        listenerId.add([this](int id) { listenerTyped.fire(static_cast<T>(id)); });
    }

    XEventListener<std::function<void(T)>> listenerTyped;

    // a radio button placed into the parent's layout
    XRadioButton* addButton(const QString& text, T id)
    {
        auto* radio = new XRadioButton(text, QString());
        if (parentWidget && parentWidget->layout())
            parentWidget->layout()->addWidget(radio);
        QButtonGroup::addButton(radio, static_cast<int>(id));
        return radio;
    }

    // checks the button with that identifier and fires the listeners; false when there is none
    bool select(T id)
    {
        QAbstractButton* b = button(static_cast<int>(id));
        if (!b) {
            logWarning("XButtonGroupTyped<TYPE>::select, bt with ID:$ does not exist", static_cast<int>(id));
            return false;
        }
        b->setChecked(true);
        listenerTyped.fire(id);
        return true;
    }

private:
    QWidget* parentWidget;
};

} // namespace orv

#endif
