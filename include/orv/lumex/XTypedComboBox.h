#ifndef ORV_LUMEX_XTYPEDCOMBOBOX_H
#define ORV_LUMEX_XTYPEDCOMBOBOX_H

#include <orv/Log.h>
#include <orv/XEventListener.h>
#include <orv/lumex/XComboBox.h>

#include <QString>

#include <functional>
#include <vector>

namespace orv {

// A combo box of values of type T, each shown as its text; the chosen value goes to listenerValue.
template <typename T>
class XTypedComboBox : public XComboBox
{
public:
    // typeName names T in messages, e.g. "uint32"
    explicit XTypedComboBox(const QString& typeName) : typeName(typeName)
    {
        listenerIndexChanged.add([this](int index) {
            if (index >= 0 && index < static_cast<int>(values.size()))
                listenerValue.fire(values[static_cast<size_t>(index)]);
        });
    }

    XEventListener<std::function<void(T)>> listenerValue;

    void addValue(const T& value, const QString& text)
    {
        values.push_back(value);
        add(text, QVariant(), QString());
    }

    // selects the item of that value; with notification the listeners hear of it even when it
    // was already selected; false (and a warning) when no item has the value
    bool select(const T& value, bool withNotification)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            if (!(values[i] == value))
                continue;
            const int index = static_cast<int>(i);
            const bool same = currentIndex() == index;
            setCurrentIndex(index, withNotification);
            if (withNotification && same)
                listenerValue.fire(values[i]);
            return true;
        }
        logWarning("XTypedComboBox<$>::select, value '$' not found", typeName, value);
        return false;
    }

    bool hasValue() const { return currentIndex() >= 0 && currentIndex() < static_cast<int>(values.size()); }
    T value() const { return values.at(static_cast<size_t>(currentIndex())); }
    const std::vector<T>& allValues() const { return values; }

private:
    QString typeName;
    std::vector<T> values;
};

} // namespace orv

#endif
