#ifndef ORV_LUMEX_XTYPEDCOMBOBOX_H
#define ORV_LUMEX_XTYPEDCOMBOBOX_H

#include <orv/Log.h>
#include <orv/XEventListener.h>
#include <orv/XTypeName.h>
#include <orv/lumex/XComboBox.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <vector>

namespace orv {

// One item of a typed combo box: its value and its text.
template <typename T>
struct XNevicItem
{
    T value;
    QString text;
};

// A combo box holding one value of T (a number or an enumeration) per item.
template <typename T>
class XTypedComboBox : public XComboBox
{
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "numbers and enumerations only");
    using Stored = typename std::conditional<std::is_enum<T>::value, long long, T>::type;

public:
    XTypedComboBox()
    {
        QObject::connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this](int index) { onIndexChanged(index); });
    }

    // appends an item showing text, or the value's number when text is empty
    XTypedComboBox* add(const T& value, const QString& text)
    {
        const Stored stored = static_cast<Stored>(value);
        addItem(text.isEmpty() ? QString::number(stored) : text, QVariant::fromValue(stored));
        return this;
    }

    // makes the first item with value current, with notification; false (and a warning) when missing
    bool select(const T& value)
    {
        const int index = indexOfValue(value);
        if (index < 0) {
            logWarning("XTypedComboBox<$>::select, value '$' not found", typeName(),
                       QString::number(static_cast<Stored>(value)));
            return false;
        }
        setCurrentIndex(index);
        return true;
    }

    int indexOfValue(const T& value) const
    {
        const Stored stored = static_cast<Stored>(value);
        for (int i = 0; i < count(); ++i) {
            if (itemData(i).template value<Stored>() == stored)
                return i;
        }
        return -1;
    }

    // the values in item order
    std::vector<T> values() const
    {
        std::vector<T> out;
        for (int i = 0; i < count(); ++i)
            out.push_back(static_cast<T>(itemData(i).template value<Stored>()));
        return out;
    }

    // the value of the current item; false for no valid item
    bool selected(T& out) const
    {
        const int index = currentIndex();
        if (index < 0 || index >= count())
            return false;
        out = static_cast<T>(itemData(index).template value<Stored>());
        return true;
    }

    // the value at the current index (a negative index counts as 0); an index without a value
    // logs an ERROR and gives 0
    T selected() const
    {
        const int index = qMax(0, currentIndex());
        if (index >= count()) {
            logError("XTypedComboBox_inline::selected, index:$ - type problem", index);
            return T{};
        }
        return static_cast<T>(itemData(index).template value<Stored>());
    }

    static QString typeName()
    {
        if constexpr (std::is_enum<T>::value)
            return XTypeName<typename std::underlying_type<T>::type>::name();
        else
            return XTypeName<T>::name();
    }

    XEventListener<std::function<void(T)>> listenerValue;
    XEventListener<std::function<void(const XNevicItem<T>&)>> listenerItem;

private:
    void onIndexChanged(int index)
    {
        if (index < 0 || index >= count())
            return;
        bool ok = false;
        const QVariant data = itemData(index);
        data.toLongLong(&ok);
        if (!ok)
            return;
        const T value = static_cast<T>(data.template value<Stored>());
        listenerValue.fire(value);
        listenerItem.fire(XNevicItem<T>{value, itemText(index)});
    }
};

} // namespace orv

#endif
