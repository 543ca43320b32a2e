#ifndef ORV_LUMEX_XPROP_H
#define ORV_LUMEX_XPROP_H

#include <orv/Log.h>
#include <orv/XEventListener.h>
#include <orv/XPrint.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QAbstractButton;

namespace orv {

namespace xprop_detail {

template <typename T>
QString textOf(const T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("true") : QStringLiteral("false");
    else
        return xprintF("$", v);
}

} // namespace xprop_detail

// A value with a change listener list: assigning a different value fires the callbacks.
template <typename T>
class XProp
{
public:
    XProp() : value() {}
    XProp(const T& v) : value(v) {}
    // catches a string literal given to a bool property
    XProp(const char*) : value() { logError("XProp_inline::XProp, SHOULD NOT BE HERE"); }
    XProp(XProp&& other) : value(other.value) { listenerChanged.swapCallbacks(other.listenerChanged); }
    XProp(const XProp&) = delete;
    XProp& operator=(const XProp&) = delete;
    ~XProp() = default;

    XProp& operator=(const T& v)
    {
        logDebug("XProp_inline::operator='$'", xprop_detail::textOf(v));
        const T old = value;
        value = v;
        if (!(old == value)) {
            logDebug(4u, "XProp_inline::operator, FIRE EVENT");
            listenerChanged.fire(value);
        }
        return *this;
    }

    XProp& operator=(const char* text)
    {
        logError("XProp_inline::operator=, pointer'$', SHOULD NOT BE HERE", text ? text : "");
        return *this;
    }

    const T& get() const { return value; }

    virtual QString toString() const { return xprop_detail::textOf(value); }

    XEventListener<std::function<void(const T&)>> listenerChanged;

protected:
    T value;
};

// A bool property that can drive and follow a push button or check box.
class ORV_LUMEX_EXPORT XPropBool : public XProp<bool>
{
public:
    XPropBool() = default;
    XPropBool(const bool& v) : XProp<bool>(v) {}
    XPropBool(const char* text) : XProp<bool>(text) {}
    XPropBool(XPropBool&& other) = default;

    // sets the value and fires when it changed; no log lines
    XPropBool& operator=(const bool& v);
    operator bool() const { return value; }
    // inverts the value and fires; answers the new value
    bool toggle();
    // clicks toggle the property; a checkable button follows it without emitting signals
    void registerButton(QAbstractButton* button, bool checkable, bool checked);

    QString toString() const override;
};

} // namespace orv

#endif
