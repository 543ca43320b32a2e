/*
 * Turns values into text for debug output, with one overload for each value type that delegates to
 * the type's own toString(), to Qt or to a shared helper. No overload changes its argument or
 * keeps state.
 */
#include <orv/lumex/editors/AbstractPanel.h>

#include <orv/QtTextForms.h>
#include <orv/XStringStream.h>
#include <orv/lumex/XTools.h>

namespace orv {

QString editorDebugText(bool v)
{
    return typeToString(v);
}
// Among these overloads a plain int has no best match, because bool, both 64-bit integers and
// double are equally good conversions. It must be widened to one type first, while a float goes to
// the double overload by promotion.
QString editorDebugText(long long v)
{
    return QString::number(v);
}
QString editorDebugText(unsigned long long v)
{
    return QString::number(v);
}
QString editorDebugText(double v)
{
    // Uses the stream's default notation, unlike typeToString(), which asks for smart notation.
    return typetext::realDefault(v);
}
QString editorDebugText(const QString& v)
{
    return v;
}
QString editorDebugText(const QColor& v)
{
    return XTools::colorAsString(v);
}
QString editorDebugText(const QFont& v)
{
    return XTools::fontAsString(v);
}
QString editorDebugText(const QTimeZone& v)
{
    return XTools::timeZoneAsString(v, true);
}
QString editorDebugText(const String64& v)
{
    return v.toString();
}
QString editorDebugText(const StringEnum& v)
{
    return v.toString();
}
QString editorDebugText(const QMargins& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QPoint& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QPointF& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QRect& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QRectF& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QSize& v)
{
    return qt::toString(v);
}
QString editorDebugText(const QSizeF& v)
{
    return qt::toString(v);
}
QString editorDebugText(const Vector2& v)
{
    return v.toString();
}
QString editorDebugText(const Vector3& v)
{
    return v.toString(false);
}
QString editorDebugText(const Vector4& v)
{
    return v.toString();
}

} // namespace orv
