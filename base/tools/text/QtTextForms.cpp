/*
 * Turns Qt value types into plain text, mostly numbers joined by commas, and parses two text forms
 * back: a width and height into Res, and a list of numbers into bytes. The overloads for points,
 * sizes, rectangles and margins format each part with num or real and join the parts with pair or
 * four, so the integer and floating forms share one layout. The QVariant overload switches on the
 * stored type and either formats the scalar itself or passes the value to the matching overload.
 * Both parsers rely on Tokenizer to split their input and drop the separators.
 */
#include <orv/QtTextForms.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>

#include <QLine>
#include <QLineF>
#include <QMetaType>

#include <cstring>

namespace orv {

namespace {

// Fixed notation with six decimals, so 1.5 becomes "1.500000" and large values never switch to an
// exponent. QString::number ignores the user's locale, so the decimal sign stays a point and can't
// be confused with the comma between parts.
QString real(double v)
{
    return QString::number(v, 'f', 6);
}

QString pair(const QString& a, const QString& b)
{
    return a + QLatin1Char(',') + b;
}

QString four(const QString& a, const QString& b, const QString& c, const QString& d)
{
    return a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(',') + d;
}

// The long long parameter takes plain int coordinates as well as the widened sums built in
// to_string_rect_as_coord.
QString num(long long v)
{
    return QString::number(v);
}

} // namespace

// ---- Res ----

Res::Res(unsigned int w, unsigned int h) : width(w), height(h) {}

// Each side is stored only if it converts, so "640xabc" sets width to 640, logs a warning and
// leaves height at its initial value. Text that doesn't split into exactly two tokens changes
// neither side.
Res::Res(const QString& text)
{
    // The second argument is a set of single characters, so either letter case separates.
    // Tokenizer stores no empty tokens, which means "800xx600" also passes the size check below.
    Tokenizer tok(text, QStringLiteral("xX"), false);
    if (tok.size() != 2) {
        logWarning("Res::Res, s: '$', so w=0,h=0", text);
        return;
    }
    bool ok = false;
    const unsigned int w = tok.tokenAt(0).toUInt(&ok, 10);
    if (ok)
        width = w;
    else
        logWarning("Res::Res, w: '$'", tok.tokenAt(0));
    const unsigned int h = tok.tokenAt(1).toUInt(&ok, 10);
    if (ok)
        height = h;
    else
        logWarning("Res::Res, h: '$'", tok.tokenAt(1));
}

// Copies the two numbers and leaves the source as it was, so assigning an object to itself is
// harmless.
Res& Res::operator=(Res&& other)
{
    width = other.width;
    height = other.height;
    return *this;
}

bool Res::operator==(const Res& other) const
{
    return width == other.width && height == other.height;
}

bool Res::equals(const Res& other) const
{
    return *this == other;
}

bool Res::isValid() const
{
    return width > 0 && height > 0;
}

// The result, such as "1920x1080", can be read back by the text constructor. The comma form from
// qt::toString(const Res&) can't, because a comma is no separator there.
QString Res::toString() const
{
    return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

// Gives the largest rectangle with the proportions of source that fits into target, placed at
// target's top left corner and not centred. Both heights are divisors, so they must not be zero
// for the ratios to mean anything.
QRectF getRectFAspect(const QRectF& source, const QRectF& target)
{
    const double a = source.width() / source.height();
    const double t = target.width() / target.height();
    // A source wider in proportion is limited by the target's width: 1600x900 into 400x400 gives
    // 400x225. Otherwise the height limits it: 100x200 into 400x400 has ratio 0.5 and gives
    // 200x400.
    if (a > t)
        return QRectF(target.x(), target.y(), target.width(), target.width() / a);
    return QRectF(target.x(), target.y(), target.height() * a, target.height());
}

namespace qt {

// Month and day are padded to two digits, as in 2024/03/07. An invalid date yields an empty
// string.
QString toString(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// Uses the 24-hour clock with a comma before the milliseconds, as in 09:05:03,007. An invalid time
// yields an empty string.
QString toString(const QTime& time)
{
    return time.toString(QStringLiteral("hh:mm:ss,zzz"));
}

QString toString(const QDateTime& dateTime, bool withTime)
{
    return dateTime.toString(withTime ? QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz") : QStringLiteral("yyyy/MM/dd"));
}

QString toString(const QPoint& p)
{
    return pair(num(p.x()), num(p.y()));
}

QString toString(const QPointF& p)
{
    return pair(real(p.x()), real(p.y()));
}

QString toString(const QSize& s)
{
    return pair(num(s.width()), num(s.height()));
}

QString toString(const QSizeF& s)
{
    return pair(real(s.width()), real(s.height()));
}

// The last two numbers are the size, not a corner: a 30x40 rectangle at 10,20 prints
// "10,20,30,40", where to_string_rect_as_coord prints "10,20,40,60".
QString toString(const QRect& r)
{
    return four(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

QString toString(const QRectF& r)
{
    return four(real(r.x()), real(r.y()), real(r.width()), real(r.height()));
}

// The far corner is x + width and y + height, one more than QRect::right() and QRect::bottom(),
// which name the last pixel inside.
QString to_string_rect_as_coord(const QRect& r)
{
    // Widening x and y before the addition keeps the sum from overflowing int for rectangles near
    // the end of the range.
    return four(num(r.x()), num(r.y()), num(static_cast<long long>(r.x()) + r.width()),
                num(static_cast<long long>(r.y()) + r.height()));
}

QString to_string_rect_as_coord(const QRectF& r)
{
    return four(real(r.x()), real(r.y()), real(r.x() + r.width()), real(r.y() + r.height()));
}

QString toString(const QMargins& m)
{
    return four(num(m.left()), num(m.top()), num(m.right()), num(m.bottom()));
}

QString toString(const QMarginsF& m)
{
    return four(real(m.left()), real(m.top()), real(m.right()), real(m.bottom()));
}

QString toString(const Res& res)
{
    return pair(QString::number(res.width), QString::number(res.height));
}

// A reference without a string behind it, or to a null string, prints the marker, while an empty
// but non-null one prints as empty text.
QString toString(const QStringRef& ref)
{
    if (ref.isNull())
        return QStringLiteral("{nullptr}");
    return ref.toString();
}

// Treats the bytes as UTF-8 text that ends at the first zero byte or at the array's size,
// whichever comes first. Five bytes holding "ab", a zero and "cd" therefore print as "ab";
// asString shows them in full.
QString toString(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    if (!data)
        return QStringLiteral("nullptr");
    return QString::fromUtf8(data, static_cast<int>(qstrnlen(data, static_cast<uint>(bytes.size()))));
}

QString asString(const QByteArray& bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += QLatin1String(", ");
        // Without the cast, bytes from 128 up would print as negative numbers where char is
        // signed; 0xFF must appear as 255.
        out += QString::number(static_cast<unsigned char>(bytes.at(i)));
    }
    return out;
}

// Reverses asString: "1, 255" becomes the bytes 0x01 and 0xFF. Comma and space each separate on
// their own, so "1,255" and "1 255" give the same result.
QByteArray fromString(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    Tokenizer tok(text, QStringLiteral(", "), false);
    // nextLong moves on even when a token doesn't convert, so the loop ends and such a token
    // becomes a zero byte. The mask keeps the low eight bits: 256 gives 0 and -1 gives 255.
    while (tok.hasMoreToken())
        out.append(static_cast<char>(tok.nextLong(0) & 0xFF));
    return out;
}

QString toString(const QUrl& url)
{
    return url.toString();
}

QString toString(const QDir& dir)
{
    return dir.absolutePath();
}

// A file prints its absolute path and size, a folder its path in square brackets.
QString toString(const QFileInfo& fi)
{
    // QFileInfo::fileName() is empty for a path that ends in a slash, so root folders fall through
    // to the checks below.
    if (!fi.fileName().isEmpty()) {
        if (!fi.isDir())
            return fi.absoluteFilePath() + QLatin1String(", sz:") + formatBytes(static_cast<double>(fi.size()));
        return QLatin1Char('[') + fi.absoluteFilePath() + QLatin1Char(']');
    }
    const int drive = drive_num_from_path(fi);
    if (drive >= 0)
        return QLatin1Char('[') + QChar('A' + drive) + QLatin1String(":]");
    // a root folder has no file name and, here, no drive letter
    if (fi.isRoot())
        return QLatin1Char('[') + fi.absoluteFilePath() + QLatin1Char(']');
    return QLatin1String("fi ??? <") + fi.absoluteFilePath() + QLatin1Char('>');
}

namespace {

template <typename T>
QString geometry(const QVariant& v, int type)
{
    if (v.userType() == type)
        return toString(v.value<T>());
    // convert changes the variant in place, so it works on a copy and leaves the caller's value
    // alone.
    QVariant copy(v);
    // A failed conversion prints a default-made T, which isn't zero for each type: QPoint gives
    // "0,0" but QSize gives "-1,-1".
    if (!copy.convert(type))
        return toString(T());
    return toString(copy.value<T>());
}

// Prints the two end points as x1,y1,x2,y2. The parameter named real hides the helper function of
// that name in this body, so the six-decimal format is written out here and has to stay in step
// with the helper.
QString lineText(const QVariant& v, bool real)
{
    if (real) {
        const QLineF l = v.toLineF();
        return four(QString::number(l.x1(), 'f', 6), QString::number(l.y1(), 'f', 6), QString::number(l.x2(), 'f', 6),
                    QString::number(l.y2(), 'f', 6));
    }
    const QLine l = v.toLine();
    return four(num(l.x1()), num(l.y1()), num(l.x2()), num(l.y2()));
}

} // namespace

// Comes back with text in each case: a marker for null, an error text when a number doesn't
// convert, or a fixed text for types outside the switch. isNull also covers a variant holding a
// null QString, which therefore doesn't reach the switch.
QString toString(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("{nullptr}");
    bool ok = false;
    // The cast allows QMetaType constants as labels, which is needed for Float because
    // QVariant::Type has no enumerator for it.
    switch (static_cast<int>(v.type())) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Here and in the other numeric cases the flag keeps a failed conversion from looking like a
    // genuine 0.
    case QMetaType::Int: {
        const int i = v.toInt(&ok);
        return ok ? QString::number(i) : QStringLiteral("QVARIANT-PARSE-ERROR=INT");
    }
    case QMetaType::UInt: {
        const uint i = v.toUInt(&ok);
        return ok ? QString::number(i) : QStringLiteral("QVARIANT-PARSE-ERROR=UINT");
    }
    case QMetaType::LongLong: {
        const qlonglong i = v.toLongLong(&ok);
        return ok ? QString::number(i) : QStringLiteral("QVARIANT-PARSE-ERROR=LONGLONG");
    }
    case QMetaType::ULongLong: {
        const qulonglong i = v.toULongLong(&ok);
        return ok ? QString::number(i) : QStringLiteral("QVARIANT-PARSE-ERROR=ULONGLONG");
    }
    case QMetaType::Double: {
        const double d = v.toDouble(&ok);
        return ok ? real(d) : QStringLiteral("QVARIANT-PARSE-ERROR=DOUBLE");
    }
    case QMetaType::Float: {
        const float f = v.toFloat(&ok);
        return ok ? real(static_cast<double>(f)) : QStringLiteral("QVARIANT-PARSE-ERROR=FLOAT");
    }
    case QMetaType::QChar:
        return QString(v.toChar());
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QRect:
        return geometry<QRect>(v, QMetaType::QRect);
    case QMetaType::QRectF:
        return geometry<QRectF>(v, QMetaType::QRectF);
    case QMetaType::QSize:
        return geometry<QSize>(v, QMetaType::QSize);
    case QMetaType::QSizeF:
        return geometry<QSizeF>(v, QMetaType::QSizeF);
    case QMetaType::QPoint:
        return geometry<QPoint>(v, QMetaType::QPoint);
    case QMetaType::QPointF:
        return geometry<QPointF>(v, QMetaType::QPointF);
    case QMetaType::QLine:
        return lineText(v, false);
    case QMetaType::QLineF:
        return lineText(v, true);
    default:
        break;
    }
    // The type's name goes to the log only; the returned text is the same for each unsupported
    // type.
    const char* name = v.typeName();
    logWarning("::variantToString, type '$' actually not supported !", name ? name : "nullptr");
    return QStringLiteral("QVARIANT-TYPE-NOT-SUPPORTED");
}

// Looks at the type alone and has no null check, so a null QString still reports "string".
// Polygons and vectors have names here though toString has no text form for them. An invalid
// variant ends in the default branch as "unknown type:0".
QString variantTypeAsString(const QVariant& v)
{
    const int type = static_cast<int>(v.type());
    switch (type) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
        return QStringLiteral("int");
    case QMetaType::UInt:
        return QStringLiteral("uint");
    case QMetaType::LongLong:
        return QStringLiteral("longlong");
    case QMetaType::ULongLong:
        return QStringLiteral("ulonglong");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QChar:
        return QStringLiteral("char");
    case QMetaType::QString:
        return QStringLiteral("string");
    case QMetaType::QRect:
        return QStringLiteral("rect");
    case QMetaType::QRectF:
        return QStringLiteral("rectF");
    case QMetaType::QSize:
        return QStringLiteral("size");
    case QMetaType::QSizeF:
        return QStringLiteral("sizeF");
    case QMetaType::QLine:
        return QStringLiteral("line");
    case QMetaType::QLineF:
        return QStringLiteral("lineF");
    case QMetaType::QPoint:
        return QStringLiteral("point");
    case QMetaType::QPointF:
        return QStringLiteral("pointF");
    case QMetaType::QPolygon:
        return QStringLiteral("polygon");
    case QMetaType::QPolygonF:
        return QStringLiteral("polygonF");
    case QMetaType::QVector2D:
        return QStringLiteral("vector2D");
    case QMetaType::QVector3D:
        return QStringLiteral("vector3D");
    case QMetaType::QVector4D:
        return QStringLiteral("vector4D");
    default:
        return QLatin1String("unknown type:") + QString::number(type);
    }
}

} // namespace qt
} // namespace orv
