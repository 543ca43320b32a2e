/*
 * Converts values to editor text and back. The typeToString() overloads write, and the parseType()
 * overloads read and return whether the text was accepted. Compound types are written as
 * comma-separated numbers and rebuilt by passing those numbers to the constructor, so the writing
 * order must match the constructor's parameter order. Readers based on readNumber() or readTuple()
 * change the target only on success, but the font reader can also replace it on failure.
 */
#include <orv/lumex/editors/TypeText.h>

#include <orv/Log.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <QGuiApplication>

#include <cmath>
#include <type_traits>
#include <utility>

namespace orv {

namespace typetext {

// Matches whole words exactly, without trimming. " true" with a leading space or "tRUE" therefore
// counts as false.
bool isTruthWord(const QString& text)
{
    return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("TRUE")
           || text == QLatin1String("True");
}

QString realSmart(double v)
{
    XStringStream s;
    // Smart notation picks plain or exponent form by magnitude, which keeps very large and very
    // small numbers short in a line editor.
    s.setRealNumberNotation(QTextStream::SmartNotation);
    s << v;
    return s.toString();
}

QString realDefault(double v)
{
    XStringStream s;
    s << v;
    return s.toString();
}

QStringList commaTokens(const QString& text)
{
    QStringList out;
    Tokenizer tok(text, QStringLiteral(","), false);
    const unsigned int n = tok.size();
    for (unsigned int i = 0; i < n; ++i)
        out << tok.tokenAt(i);
    return out;
}

void warnSmartParse(const QString& typeName, const QString& text)
{
    logWarning("::smartParse<$>, parsing problems with: '$'", typeName, text);
}

} // namespace typetext

namespace {

QString joinInts(std::initializer_list<int> values)
{
    QString out;
    for (int v : values) {
        // The empty test works as a first-item check because a written number is never empty. The
        // values 3 and 4 give "3,4".
        if (!out.isEmpty())
            out += QLatin1Char(',');
        // QString::number() ignores the user's locale, so no group separator or decimal comma can
        // be mistaken for the comma between values.
        out += QString::number(v);
    }
    return out;
}

QString joinReals(std::initializer_list<double> values)
{
    QString out;
    bool first = true;
    for (double v : values) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += typetext::realSmart(v);
    }
    return out;
}

// Exactly n tokens of a non-empty text, each read as an int or as a finite float.
template <typename E>
bool readNumbers(const QString& text, int n, E* out)
{
    static_assert(std::is_same_v<E, int> || std::is_same_v<E, float>, "int or float elements");
    if (text.isEmpty())
        return false;
    const QStringList tokens = typetext::commaTokens(text);
    // The count must match exactly: "1,2,3" is refused for a two-number type instead of dropping
    // the last number.
    if (tokens.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        if constexpr (std::is_same_v<E, int>) {
            out[i] = tokens[i].toInt(&ok, 10);
        } else {
            out[i] = tokens[i].toFloat(&ok);
            // toFloat() also accepts words such as "inf" and "nan", so a successful conversion
            // still has to be tested for a finite result.
            ok = ok && std::isfinite(out[i]);
        }
        if (!ok)
            return false;
    }
    return true;
}

// The index pack supplies both the array size and the constructor arguments. For a QRect,
// "1,2,30,40" fills n with four ints and expands to QRect(1, 2, 30, 40). A failure may leave n
// partly filled, but v is assigned only after all the numbers were read.
template <typename T, typename E, std::size_t... I>
bool readTuple(const QString& text, T& v, std::index_sequence<I...>)
{
    E n[sizeof...(I)];
    if (!readNumbers(text, int(sizeof...(I)), n))
        return false;
    v = T(n[I]...);
    return true;
}

// A value built from its N comma-separated numbers of type E, in constructor order.
template <typename E, std::size_t N, typename T>
bool readTuple(const QString& text, T& v)
{
    return readTuple<T, E>(text, v, std::make_index_sequence<N>());
}

template <typename T, typename Conv>
bool readNumber(const QString& text, T& v, Conv conv)
{
    bool ok = false;
    // The number goes into a local first, so v keeps its old value when the conversion fails or
    // the result is not finite.
    const T read = conv(text, &ok);
    if (!ok)
        return false;
    // Decided at compile time, so integer types skip the finite test.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(read))
            return false;
    }
    v = read;
    return true;
}

} // namespace

// ---- writers ----

QString typeToString(const bool& v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString typeToString(const short& v)
{
    return QString::number(v);
}
QString typeToString(const unsigned short& v)
{
    return QString::number(v);
}
QString typeToString(const int& v)
{
    return QString::number(v);
}
QString typeToString(const unsigned int& v)
{
    return QString::number(v);
}
QString typeToString(const long long& v)
{
    return QString::number(v);
}
QString typeToString(const unsigned long long& v)
{
    return QString::number(v);
}
QString typeToString(const float& v)
{
    return typetext::realSmart(v);
}
QString typeToString(const double& v)
{
    return typetext::realSmart(v);
}
QString typeToString(const QString& v)
{
    return v;
}
QString typeToString(const QColor& v)
{
    // name() yields "#rrggbb" without the alpha part, so opaque and half-transparent red both
    // become "#ff0000".
    return v.name();
}
QString typeToString(const QFont& v)
{
    // The font reader creates weights 75 and 50, which lie on either side of this limit, so the
    // bold flag survives a round trip.
    const bool bold = v.weight() > 57;
    // Oblique fonts also differ from StyleNormal and are written as italic.
    const bool italic = v.style() != QFont::StyleNormal;
    // one pass: a family holding "%1" must not be filled by the later arguments
    return QStringLiteral("%1,%2,%3,%4")
        .arg(v.family(), QString::number(v.pointSize()), typeToString(bold), typeToString(italic));
}
QString typeToString(const QTimeZone& v)
{
    // An invalid zone becomes an empty text, which the zone reader refuses.
    return v.isValid() ? QString::fromUtf8(v.id()) : QString();
}
QString typeToString(const QMargins& v)
{
    return joinInts({v.left(), v.top(), v.right(), v.bottom()});
}
QString typeToString(const QPoint& v)
{
    return joinInts({v.x(), v.y()});
}
QString typeToString(const QPointF& v)
{
    return joinReals({v.x(), v.y()});
}
QString typeToString(const QRect& v)
{
    // Writes width and height, not the right and bottom edges, because the reader passes the four
    // numbers to QRect's x, y, width, height constructor.
    return joinInts({v.x(), v.y(), v.width(), v.height()});
}
QString typeToString(const QRectF& v)
{
    return joinReals({v.x(), v.y(), v.width(), v.height()});
}
QString typeToString(const QSize& v)
{
    return joinInts({v.width(), v.height()});
}
QString typeToString(const QSizeF& v)
{
    return joinReals({v.width(), v.height()});
}
QString typeToString(const Vector2& v)
{
    return joinReals({v.x, v.y});
}
QString typeToString(const Vector3& v)
{
    return joinReals({v.x, v.y, v.z});
}
QString typeToString(const Vector4& v)
{
    return joinReals({v.x, v.y, v.z, v.w});
}
QString typeToString(const String64& v)
{
    return v.toString();
}
QString typeToString(const StringEnum& v)
{
    return v.toString();
}

// ---- readers ----

bool parseType(const QString& text, bool& v)
{
    // No text is an error here. Words outside the truth list, such as "yes", read as false, and
    // the call still succeeds.
    v = typetext::isTruthWord(text);
    return true;
}
bool parseType(const QString& text, short& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toShort(ok, 10); });
}
bool parseType(const QString& text, unsigned short& v)
{
    // The Qt conversion checks the range of the target type, so "65536" and "-1" both fail and v
    // stays unchanged.
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toUShort(ok, 10); });
}
bool parseType(const QString& text, int& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toInt(ok, 10); });
}
bool parseType(const QString& text, unsigned int& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toUInt(ok, 10); });
}
bool parseType(const QString& text, long long& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toLongLong(ok, 10); });
}
bool parseType(const QString& text, unsigned long long& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toULongLong(ok, 10); });
}
bool parseType(const QString& text, float& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toFloat(ok); });
}
bool parseType(const QString& text, double& v)
{
    return readNumber(text, v, [](const QString& t, bool* ok) { return t.toDouble(ok); });
}
bool parseType(const QString& text, QString& v)
{
    v = text;
    return true;
}
bool parseType(const QString& text, QColor& v)
{
    v = QColor(text);
    return true;
}

// Expects family, size, bold and italic, as in "Arial,12,true,false". An empty text or a wrong
// number of parts leaves v alone, but an unreadable or too large size sets v to the application
// font and still returns false. Callers that must keep their font on failure have to pass a copy.
bool parseType(const QString& text, QFont& v)
{
    if (text.isEmpty())
        return false;
    const QStringList tokens = text.split(QLatin1Char(','));
    if (tokens.size() != 4)
        return false;
    const QString family = tokens[0].trimmed();
    bool ok = false;
    // Reading the size as unsigned makes a negative size fail like any other unreadable one.
    const unsigned int size = tokens[1].toUInt(&ok, 10);
    if (!ok) {
        logWarning("::parseType, cannot parse<uint> this '$', line is '$'", tokens[1], text);
        v = QGuiApplication::font();
        return false;
    }
    // The limit is inclusive: 96 is accepted and 97 is refused.
    if (size > 96) {
        logWarning("::parseType, size: $ is too big. maximum is:$", size, 96);
        v = QGuiApplication::font();
        return false;
    }
    const bool bold = typetext::isTruthWord(tokens[2]);
    const bool italic = typetext::isTruthWord(tokens[3]);
    // QFont refuses point sizes below 1 (with a warning); 0 keeps the default size.
    v = size > 0 ? QFont(family, static_cast<int>(size), bold ? 75 : 50, italic)
                 : QFont(family, -1, bold ? 75 : 50, italic);
    return true;
}

bool parseType(const QString& text, QTimeZone& v)
{
    const QByteArray id = text.toLocal8Bit();
    // The id is checked against the zones available on this system before a QTimeZone is built.
    // Empty or unknown ids return false and keep the old zone.
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return false;
    const QTimeZone zone(id);
    if (!zone.isValid())
        return false;
    v = zone;
    return true;
}

bool parseType(const QString& text, QMargins& v)
{
    return readTuple<int, 4>(text, v);
}
bool parseType(const QString& text, QPoint& v)
{
    return readTuple<int, 2>(text, v);
}
bool parseType(const QString& text, QPointF& v)
{
    // The coordinates are read as float and widened by the constructor, so they carry float
    // precision even where QPointF stores doubles.
    return readTuple<float, 2>(text, v);
}
bool parseType(const QString& text, QRect& v)
{
    return readTuple<int, 4>(text, v);
}
bool parseType(const QString& text, QRectF& v)
{
    return readTuple<float, 4>(text, v);
}
bool parseType(const QString& text, QSize& v)
{
    return readTuple<int, 2>(text, v);
}
bool parseType(const QString& text, QSizeF& v)
{
    return readTuple<float, 2>(text, v);
}
bool parseType(const QString& text, Vector2& v)
{
    return readTuple<float, 2>(text, v);
}
bool parseType(const QString& text, Vector3& v)
{
    return readTuple<float, 3>(text, v);
}
bool parseType(const QString& text, Vector4& v)
{
    return readTuple<float, 4>(text, v);
}

bool parseType(const QString& text, String64& v)
{
    v.setString64(text);
    return true;
}
bool parseType(const QString& text, StringEnum& v)
{
    // Success is returned for each text, so the result does not tell a caller whether it matched
    // one of the enum's strings.
    v.fromString(text);
    return true;
}

} // namespace orv
