#ifndef ORV_LUMEX_EDITORS_TYPETEXT_H
#define ORV_LUMEX_EDITORS_TYPETEXT_H

// Text forms of the values that typed editors edit: typeToString writes a value, parseType reads
// one (true and the value set when the text is accepted, false and the value untouched when it is
// refused), smartParse reads a line edit's text for the composite types.

#include <orv/String64.h>
#include <orv/StringEnum.h>
#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/Vector4.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <cstddef>
#include <vector>

namespace orv {

// The array value of the array editors.
template <typename T>
class GuiArray
{
public:
    GuiArray() = default;
    GuiArray(const GuiArray&) = default;
    GuiArray& operator=(const GuiArray&) = default;
    virtual ~GuiArray() = default;

    // "size():$, [$]"
    virtual QString toString() const;
    // The elements joined by ",", empty for an empty array.
    virtual QString valuesAsString() const;
    virtual bool isArray() const { return true; }
    virtual std::size_t size() const { return values.size(); }

    bool operator==(const GuiArray& other) const { return values == other.values; }

    std::vector<T> values;
};

namespace typetext {

// True for exactly "true", "1", "TRUE" or "True".
ORV_LUMEX_EXPORT bool isTruthWord(const QString& text);
// Real numbers in smart notation (%g, six significant digits).
ORV_LUMEX_EXPORT QString realSmart(double v);
// Real numbers in the text builder's default notation (fixed, six decimals).
ORV_LUMEX_EXPORT QString realDefault(double v);
// The comma tokens of a list: empty runs give no token, tokens are not trimmed.
ORV_LUMEX_EXPORT QStringList commaTokens(const QString& text);

} // namespace typetext

// ---- writers ----
ORV_LUMEX_EXPORT QString typeToString(const bool& v);
ORV_LUMEX_EXPORT QString typeToString(const short& v);
ORV_LUMEX_EXPORT QString typeToString(const unsigned short& v);
ORV_LUMEX_EXPORT QString typeToString(const int& v);
ORV_LUMEX_EXPORT QString typeToString(const unsigned int& v);
ORV_LUMEX_EXPORT QString typeToString(const long long& v);
ORV_LUMEX_EXPORT QString typeToString(const unsigned long long& v);
ORV_LUMEX_EXPORT QString typeToString(const float& v);
ORV_LUMEX_EXPORT QString typeToString(const double& v);
ORV_LUMEX_EXPORT QString typeToString(const QString& v);
ORV_LUMEX_EXPORT QString typeToString(const QColor& v);
ORV_LUMEX_EXPORT QString typeToString(const QFont& v);
ORV_LUMEX_EXPORT QString typeToString(const QTimeZone& v);
ORV_LUMEX_EXPORT QString typeToString(const QMargins& v);
ORV_LUMEX_EXPORT QString typeToString(const QPoint& v);
ORV_LUMEX_EXPORT QString typeToString(const QPointF& v);
ORV_LUMEX_EXPORT QString typeToString(const QRect& v);
ORV_LUMEX_EXPORT QString typeToString(const QRectF& v);
ORV_LUMEX_EXPORT QString typeToString(const QSize& v);
ORV_LUMEX_EXPORT QString typeToString(const QSizeF& v);
ORV_LUMEX_EXPORT QString typeToString(const Vector2& v);
ORV_LUMEX_EXPORT QString typeToString(const Vector3& v);
ORV_LUMEX_EXPORT QString typeToString(const Vector4& v);
ORV_LUMEX_EXPORT QString typeToString(const String64& v);
ORV_LUMEX_EXPORT QString typeToString(const StringEnum& v);

// Array elements: integers in decimal, reals in the builder's default notation.
template <typename T>
QString arrayElementToString(const T& v)
{
    return typeToString(v);
}
template <>
inline QString arrayElementToString<float>(const float& v)
{
    return typetext::realDefault(v);
}
template <>
inline QString arrayElementToString<double>(const double& v)
{
    return typetext::realDefault(v);
}

template <typename T>
QString typeToString(const GuiArray<T>& v)
{
    QString out;
    for (std::size_t i = 0; i < v.values.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += arrayElementToString(v.values[i]);
    }
    return out;
}

// ---- readers ----
ORV_LUMEX_EXPORT bool parseType(const QString& text, bool& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, short& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, unsigned short& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, int& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, unsigned int& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, long long& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, unsigned long long& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, float& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, double& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QString& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QColor& v);
// Refused texts of a bad point size reset the font to the application font (and log WARN).
ORV_LUMEX_EXPORT bool parseType(const QString& text, QFont& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QTimeZone& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QMargins& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QPoint& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QPointF& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QRect& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QRectF& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QSize& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, QSizeF& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, Vector2& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, Vector3& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, Vector4& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, String64& v);
ORV_LUMEX_EXPORT bool parseType(const QString& text, StringEnum& v);

// Every token converts with the element type's reader; the elements are appended to v in order.
// A token that does not convert refuses the text (elements appended before it stay in v).
template <typename T>
bool parseType(const QString& text, GuiArray<T>& v)
{
    const QStringList tokens = typetext::commaTokens(text);
    for (const QString& token : tokens) {
        T element{};
        if (!parseType(token, element))
            return false;
        v.values.push_back(element);
    }
    return true;
}

// The type names that editors report.
template <typename T>
struct EditorTypeName;

#define ORV_EDITOR_TYPE_NAME(TYPE, NAME)                                                                               \
    template <>                                                                                                        \
    struct EditorTypeName<TYPE>                                                                                        \
    {                                                                                                                  \
        static QString name() { return QStringLiteral(NAME); }                                                         \
    };

ORV_EDITOR_TYPE_NAME(bool, "bool")
ORV_EDITOR_TYPE_NAME(short, "int16")
ORV_EDITOR_TYPE_NAME(unsigned short, "uint16")
ORV_EDITOR_TYPE_NAME(int, "int32")
ORV_EDITOR_TYPE_NAME(unsigned int, "uint32")
ORV_EDITOR_TYPE_NAME(long long, "int64")
ORV_EDITOR_TYPE_NAME(unsigned long long, "uint64")
ORV_EDITOR_TYPE_NAME(float, "float")
ORV_EDITOR_TYPE_NAME(double, "double")
ORV_EDITOR_TYPE_NAME(QString, "QString")
ORV_EDITOR_TYPE_NAME(QColor, "QColor")
ORV_EDITOR_TYPE_NAME(QFont, "QFont")
ORV_EDITOR_TYPE_NAME(QTimeZone, "QTimeZone")
ORV_EDITOR_TYPE_NAME(QMargins, "QMargins")
ORV_EDITOR_TYPE_NAME(QPoint, "QPoint")
ORV_EDITOR_TYPE_NAME(QPointF, "QPointF")
ORV_EDITOR_TYPE_NAME(QRect, "QRect")
ORV_EDITOR_TYPE_NAME(QRectF, "QRectF")
ORV_EDITOR_TYPE_NAME(QSize, "QSize")
ORV_EDITOR_TYPE_NAME(QSizeF, "QSizeF")
ORV_EDITOR_TYPE_NAME(Vector2, "Vector2")
ORV_EDITOR_TYPE_NAME(Vector3, "Vector3")
ORV_EDITOR_TYPE_NAME(Vector4, "Vector4")
ORV_EDITOR_TYPE_NAME(String64, "String64")
ORV_EDITOR_TYPE_NAME(StringEnum, "StringEnum")
ORV_EDITOR_TYPE_NAME(GuiArray<int>, "GuiArray<int>")
ORV_EDITOR_TYPE_NAME(GuiArray<unsigned int>, "GuiArray<unsigned int>")
ORV_EDITOR_TYPE_NAME(GuiArray<long long>, "GuiArray<long long>")
ORV_EDITOR_TYPE_NAME(GuiArray<unsigned long long>, "GuiArray<unsigned long long>")
ORV_EDITOR_TYPE_NAME(GuiArray<float>, "GuiArray<float>")
ORV_EDITOR_TYPE_NAME(GuiArray<double>, "GuiArray<double>")

#undef ORV_EDITOR_TYPE_NAME

namespace typetext {
ORV_LUMEX_EXPORT void warnSmartParse(const QString& typeName, const QString& text);
} // namespace typetext

// Reads the field's text (untrimmed) into a fresh value; accepted: value = the fresh value.
// Refused: WARN "::smartParse<$>, parsing problems with: '$'", value unchanged.
template <typename T>
bool smartParse(const QLineEdit* field, T& value)
{
    const QString text = field ? field->text() : QString();
    T fresh{};
    if (!parseType(text, fresh)) {
        typetext::warnSmartParse(EditorTypeName<T>::name(), text);
        return false;
    }
    value = fresh;
    return true;
}

template <typename T>
QString GuiArray<T>::toString() const
{
    return QStringLiteral("size():%1, [%2]").arg(QString::number(values.size()), valuesAsString());
}

template <typename T>
QString GuiArray<T>::valuesAsString() const
{
    return typeToString(*this);
}

} // namespace orv

#endif
