/*
 * Holds an editor's value in its own type and converts it to and from text. Text comes in through
 * the setString methods, is parsed into a T and stored; it goes out through typeToString, and
 * fireAccept hands the current value to the listeners. The bounds are only kept here: no setter
 * compares the value with them.
 */
#ifndef ORV_LUMEX_EDITORS_ABSTRACTPANEL_H
#define ORV_LUMEX_EDITORS_ABSTRACTPANEL_H

#include <orv/Log.h>
#include <orv/lumex/editors/AbstractEditor.h>
#include <orv/lumex/editors/TypeText.h>

#include <orv/lumex/XLabel.h>

#include <limits>
#include <type_traits>

namespace orv {

// Debug texts of the edited values ("AbstractPanel<$>, valueCurrent:$").
ORV_LUMEX_EXPORT QString editorDebugText(bool v);
ORV_LUMEX_EXPORT QString editorDebugText(long long v);
ORV_LUMEX_EXPORT QString editorDebugText(unsigned long long v);
ORV_LUMEX_EXPORT QString editorDebugText(double v);
ORV_LUMEX_EXPORT QString editorDebugText(const QString& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QColor& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QFont& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QTimeZone& v);
ORV_LUMEX_EXPORT QString editorDebugText(const String64& v);
ORV_LUMEX_EXPORT QString editorDebugText(const StringEnum& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QMargins& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QPoint& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QPointF& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QRect& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QRectF& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QSize& v);
ORV_LUMEX_EXPORT QString editorDebugText(const QSizeF& v);
ORV_LUMEX_EXPORT QString editorDebugText(const Vector2& v);
ORV_LUMEX_EXPORT QString editorDebugText(const Vector3& v);
ORV_LUMEX_EXPORT QString editorDebugText(const Vector4& v);
template <typename T>
QString editorDebugText(const GuiArray<T>& v)
{
    return v.toString();
}
// Without this overload an int would be ambiguous between the bool, long long, unsigned long long
// and double versions. Widening by signedness keeps the number intact: the largest 64-bit unsigned
// value would print as -1 through long long. The two widest types match the plain overloads
// exactly, and these win over a template, so the calls below don't recurse.
template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
QString editorDebugText(T v)
{
    if constexpr (std::is_signed_v<T>)
        return editorDebugText(static_cast<long long>(v));
    else
        return editorDebugText(static_cast<unsigned long long>(v));
}
inline QString editorDebugText(float v)
{
    return editorDebugText(static_cast<double>(v));
}

// Start bounds of a value type: the whole range of numbers, false..true, black..white.
template <typename T>
struct EditorBounds
{
    static T lowest()
    {
        // lowest() and not min(), which for floating-point types is the smallest positive normal
        // value and would shut out zero and negative numbers.
        if constexpr (std::is_arithmetic_v<T>)
            return std::numeric_limits<T>::lowest();
        else
            return T{};
    }
    static T highest()
    {
        // A type that is not a number gets T{} from both functions, so its start bounds are equal
        // and span no range.
        if constexpr (std::is_arithmetic_v<T>)
            return std::numeric_limits<T>::max();
        else
            return T{};
    }
};
// Needed because a default-constructed QColor is invalid and so no usable bound.
template <>
struct EditorBounds<QColor>
{
    static QColor lowest() { return QColor(Qt::black); }
    static QColor highest() { return QColor(QStringLiteral("#ffffff")); }
};

// The value holder of one type: current value, minimum, maximum, typed listeners and the text forms.
template <typename T>
class AbstractPanel : public AbstractEditor
{
public:
    // The empty braces zero a number; without them a built-in T would start with an indeterminate
    // value.
    explicit AbstractPanel(bool vertical, QWidget* parent = nullptr)
        : AbstractEditor(vertical, parent),
          m_valueCurrent{},
          m_valueMin(EditorBounds<T>::lowest()),
          m_valueMax(EditorBounds<T>::highest())
    {}

    // told the accepted value itself, before listenerAcceptedString
    XEventListener<std::function<void(const T&)>> listenerAccepted;

    // Doesn't fire a listener. setStringCurrent stores through this virtual method too, so an
    // override also sees values that came as text.
    virtual void setValueCurrent(const T& v) { m_valueCurrent = v; }
    virtual void showInfo(unsigned int indent) { logTest(indent, toString()); }
    virtual void fireAccept()
    {
        listenerAccepted.fire(m_valueCurrent);
        // The text is built after the typed fire call has returned, so it shows the value as it is
        // by then.
        listenerAcceptedString.fire(valueCurrentAsString());
    }
    virtual void fireParseError() { listenerParseError.fire(); }

    QString valueCurrentAsXMLString() override { return typeToString(m_valueCurrent); }
    QString valueCurrentAsString() override { return typeToString(m_valueCurrent); }
    // empty: the type's default value; a refused text changes nothing
    void setStringCurrent(QString text) override
    {
        // Parsing into a local keeps whatever a refused text leaves behind out of the current
        // value. Empty text skips parseType, so v stays T{}: 0 for an int, even with a minimum of
        // 5.
        T v{};
        if (text.isEmpty() || parseType(text, v))
            setValueCurrent(v);
    }
    void setStringMin(QString text) override { readBound(text, m_valueMin); }
    void setStringMax(QString text) override { readBound(text, m_valueMax); }
    XLabel* insertLabel(const QString& text, int minWidth, int alignment) override
    {
        return insertLabelFront(text, minWidth, alignment);
    }
    QString getType() override { return EditorTypeName<T>::name(); }
    QString toString() override
    {
        return QStringLiteral("AbstractPanel<%1>, valueCurrent:%2").arg(getType(), editorDebugText(m_valueCurrent));
    }

    // Writing through this reference bypasses setValueCurrent and any override of it.
    T& valueCurrent() { return m_valueCurrent; }
    T valueCurrent() const { return m_valueCurrent; }
    T& valueMin() { return m_valueMin; }
    T valueMin() const { return m_valueMin; }
    T& valueMax() { return m_valueMax; }
    T valueMax() const { return m_valueMax; }
    void setValueMin(const T& v) { m_valueMin = v; }
    void setValueMax(const T& v) { m_valueMax = v; }

protected:
    // Empty text makes the bound T{}, 0 for a number, not the start bound from EditorBounds; a
    // refused text leaves it as it was.
    static void readBound(const QString& text, T& bound)
    {
        T v{};
        if (text.isEmpty() || parseType(text, v))
            bound = v;
    }

    T m_valueCurrent;
    T m_valueMin;
    T m_valueMax;
};

} // namespace orv

#endif
