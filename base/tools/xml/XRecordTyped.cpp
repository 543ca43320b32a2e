/*
 * Translates arrays, bytes, memory blocks and Qt geometry to and from the text attributes of a
 * record. Arrays and geometry become comma-separated numbers, while bytes and blocks become
 * Base64. Geometry is read through geometryPieces, which hands back an empty list unless the
 * number of pieces is right, and the getters answer that with the caller's default. A piece that
 * is no number does not trigger the default; the small conversion helpers choose a substitute for
 * it.
 */
#include <orv/XRecord.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/String64.h>
#include <orv/StringEnum.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>

#include <QStringList>

namespace orv {

const QRect XRecord::QRECT_DEFAULT;
const QPoint XRecord::QPOINT_DEFAULT(0, 0);
// A default-built QSize is -1 by -1 and so invalid, like QSIZE_F_DEFAULT below. A result of this
// value can be told from a stored 0 by 0.
const QSize XRecord::QSIZE_DEFAULT;
const QMargins XRecord::QMARGINS_DEFAULT(0, 0, 0, 0);
const QRectF XRecord::QRECT_F_DEFAULT(0.0, 0.0, 0.0, 0.0);
const QPointF XRecord::QPOINT_F_DEFAULT(0.0, 0.0);
const QSizeF XRecord::QSIZE_F_DEFAULT(-1.0, -1.0);
const Res XRecord::RES_DEFAULT;

namespace {

// The decimal point is a dot in any locale, which leaves the comma free as separator between
// numbers.
QString fixed6(double v)
{
    return QString::number(v, 'f', 6);
}

QStringList piecesOf(const QString& text, const QString& delimiters)
{
    QStringList out;
    Tokenizer toks(text, delimiters);
    while (toks.hasMoreToken())
        out << toks.nextToken();
    return out;
}

// The pieces of a stored geometry value, empty unless there are exactly n.
QStringList geometryPieces(const XRecord& r, const QString& key, int n)
{
    // An empty list means no usable value; it cannot be confused with a result, since the callers
    // ask for 2 or 4 pieces. A point stored as "1,2,3" is rejected as a whole.
    if (!r.hasAttribute(key))
        return QStringList();
    const QStringList p = piecesOf(r.getString(key), QStringLiteral(", "));
    return p.size() == n ? p : QStringList();
}

// Text that is no number, or exceeds the int range, becomes 0.
int asInt(const QString& s)
{
    return s.toInt(nullptr, 10);
}

// Parses 64 bits and then narrows, so 4294967297 becomes 1, where asInt would give 0.
int asNarrowedLong(const QString& s)
{
    return static_cast<int>(s.toLongLong(nullptr, 10));
}

// Goes through float, so about seven digits survive: 16777217 comes back as 16777216. Text that is
// no number becomes 1.0, not 0.
double asFloat1(const QString& s)
{
    bool ok = false;
    const float v = s.toFloat(&ok);
    return ok ? static_cast<double>(v) : 1.0;
}

} // namespace

// ---- float arrays ----

void XRecord::setArrayFloat(const QString& key, const float* ar, unsigned int count)
{
    // A null array leaves an existing attribute untouched, whereas a count of 0 stores an empty
    // value.
    if (!ar) {
        logError("XRecord::setArrayFloat, ar == nullptr");
        return;
    }
    QStringList parts;
    for (unsigned int i = 0; i < count; ++i)
        parts << fixed6(static_cast<double>(ar[i]));
    setString(key, parts.join(QLatin1Char(',')));
}

// On false, ar is left as it was. On true, all count elements have been written, even if the
// stored number of values differs.
bool XRecord::getArrayFloat(const QString& key, float* ar, unsigned int count) const
{
    if (!ar || !hasAttribute(key))
        return false;
    const QStringList p = piecesOf(getString(key), QStringLiteral(", \t"));
    const unsigned int n = static_cast<unsigned int>(p.size());
    if (n > count)
        logWarning("XRecord::getArrayFloat, too many tokens, expected $ but we have $, truncate....", count, n);
    else if (n < count)
        logWarning("XRecord::getArrayFloat, too less tokens, expected $ but we have $, fill up with '0' ", count, n);
    // With count 4 and "1,2" stored, ar becomes 1, 2, 0, 0. Surplus values are dropped, and text
    // that is no number becomes 0.
    for (unsigned int i = 0; i < count; ++i)
        ar[i] = i < n ? p[static_cast<int>(i)].toFloat() : 0.0f;
    return true;
}

// Blanks and tabs separate as well as commas, so "a b,c" gives three strings.
std::vector<QString> XRecord::getArrayString(const QString& key) const
{
    std::vector<QString> out;
    for (const QString& piece : piecesOf(getString(key), QStringLiteral(", \t")))
        out.push_back(piece.trimmed());
    return out;
}

// Looks for a comma only, so an array of one element is not recognised as an array.
bool XRecord::hasArray(const QString& key) const
{
    return getString(key).contains(QLatin1Char(','));
}

// ---- bytes and Base64 ----

void XRecord::setQByteArray(const QString& key, const QByteArray& bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    // The cast to unsigned char keeps bytes above 127 positive: 0xFF is written as 255 and not -1.
    // The bytes 1 and 255 become the text "1, 255", which is then Base64-encoded as a whole.
    for (char c : bytes)
        parts << QString::number(static_cast<unsigned char>(c));
    setBase64String(key, parts.join(QLatin1String(", ")));
}

QByteArray XRecord::getQByteArray(const QString& key) const
{
    QByteArray out;
    const QString text = getBase64String(key, QString());
    // Reverses setQByteArray. Only the low eight bits of each number are kept, so 256 would become
    // 0. A missing key gives an empty array.
    for (const QString& piece : piecesOf(text, QStringLiteral(", ")))
        out.append(static_cast<char>(piece.toLongLong(nullptr, 10) & 0xFF));
    return out;
}

void XRecord::setBase64String(const QString& key, const QString& text)
{
    setString(key, base64_encode(text));
}

QString XRecord::getBase64String(const QString& key, const QString& def) const
{
    // The default is returned as it is, without decoding, so pass it in plain form.
    if (!hasAttribute(key))
        return def;
    return base64_decode(getString(key));
}

void XRecord::setString64(const QString& key, const String64& value)
{
    setString(key, value.toString());
}

void XRecord::setStringEnum(const QString& key, const StringEnum& value)
{
    setString(key, value.toString());
}

StringEnum XRecord::getStringEnum(const QString& key, const StringEnum& def) const
{
    if (!hasAttribute(key))
        return def;
    const QString text = getString(key);
    // A stored value needs at least two comma-separated pieces to be accepted; a single word is
    // logged and replaced by the default.
    if (piecesOf(text, QStringLiteral(",")).size() < 2) {
        logWarning("XRecord::getStringEnum, key:$, value:'$' ?", key, text);
        return def;
    }
    return StringEnum(text);
}

// ---- memory blocks ----

void XRecord::set_mem(const QString& key, const XMem& block)
{
    // An empty block still creates the key. get_mem gives an empty block for that empty value.
    if (block.isEmpty()) {
        setString(key, QString());
        return;
    }
    const QByteArray bytes(block.mem(), static_cast<int>(block.size()));
    // Encodes the raw bytes, not their decimal text as setQByteArray does, so the two formats
    // cannot be read with each other's getter.
    setString(key, QString::fromLatin1(bytes.toBase64()));
}

XMem XRecord::get_mem(const QString& key) const
{
    XMem block;
    const QString text = getString(key);
    // fromBase64 by default skips characters outside the Base64 alphabet, so damaged text gives
    // different bytes and not an error.
    if (!text.isEmpty())
        block.set_raw_data(QByteArray::fromBase64(text.toUtf8()));
    return block;
}

void XRecord::set_string_array(const QString& key, const std::vector<QString>& strings)
{
    // The strings are packed by XMem and stored as one block, so no splitting at commas or blanks
    // takes place, unlike getArrayString.
    XMem block;
    block.set_string_array(strings);
    set_mem(key, block);
}

std::vector<QString> XRecord::get_string_array(const QString& key) const
{
    if (!hasAttribute(key))
        return {};
    return get_mem(key).get_string_array();
}

// ---- geometry ----

void XRecord::setQPoint(const QString& key, const QPoint& v)
{
    setString(key, QStringLiteral("%1,%2").arg(v.x()).arg(v.y()));
}

void XRecord::setQPointF(const QString& key, const QPointF& v)
{
    setString(key, fixed6(v.x()) + QLatin1Char(',') + fixed6(v.y()));
}

void XRecord::setQSize(const QString& key, const QSize& v)
{
    setString(key, QStringLiteral("%1,%2").arg(v.width()).arg(v.height()));
}

void XRecord::setQSizeF(const QString& key, const QSizeF& v)
{
    setString(key, fixed6(v.width()) + QLatin1Char(',') + fixed6(v.height()));
}

void XRecord::setQRect(const QString& key, const QRect& v)
{
    // Stores width and height, which the QRect constructor in getQRect expects. right() and
    // bottom() would not fit, as QRect defines them as one less than position plus size.
    setString(key, QStringLiteral("%1,%2,%3,%4").arg(v.x()).arg(v.y()).arg(v.width()).arg(v.height()));
}

void XRecord::setQRectF(const QString& key, const QRectF& v)
{
    setString(key, fixed6(v.x()) + QLatin1Char(',') + fixed6(v.y()) + QLatin1Char(',') + fixed6(v.width())
                       + QLatin1Char(',') + fixed6(v.height()));
}

void XRecord::setQMargins(const QString& key, const QMargins& v)
{
    // The order left, top, right, bottom must match the QMargins constructor used in getQMargins.
    setString(key, QStringLiteral("%1,%2,%3,%4").arg(v.left()).arg(v.top()).arg(v.right()).arg(v.bottom()));
}

void XRecord::setRes(const QString& key, const Res& v)
{
    setString(key, QStringLiteral("%1,%2").arg(v.width).arg(v.height));
}

QPoint XRecord::getQPoint(const QString& key, const QPoint& def) const
{
    const QStringList p = geometryPieces(*this, key, 2);
    // "a,2" has two pieces and so gives the point 0,2, not the default.
    return p.isEmpty() ? def : QPoint(asNarrowedLong(p[0]), asNarrowedLong(p[1]));
}

QPointF XRecord::getQPointF(const QString& key, const QPointF& def) const
{
    const QStringList p = geometryPieces(*this, key, 2);
    // Here a bad piece counts as 1.0, so "a,2" gives 1.0,2.0.
    return p.isEmpty() ? def : QPointF(asFloat1(p[0]), asFloat1(p[1]));
}

QSize XRecord::getQSize(const QString& key, const QSize& def) const
{
    const QStringList p = geometryPieces(*this, key, 2);
    return p.isEmpty() ? def : QSize(asNarrowedLong(p[0]), asNarrowedLong(p[1]));
}

QSizeF XRecord::getQSizeF(const QString& key, const QSizeF& def) const
{
    const QStringList p = geometryPieces(*this, key, 2);
    return p.isEmpty() ? def : QSizeF(asFloat1(p[0]), asFloat1(p[1]));
}

QRect XRecord::getQRect(const QString& key, const QRect& def) const
{
    const QStringList p = geometryPieces(*this, key, 4);
    // Uses asInt, unlike getQPoint and getQSize: a number beyond the int range becomes 0 and is
    // not narrowed.
    return p.isEmpty() ? def : QRect(asInt(p[0]), asInt(p[1]), asInt(p[2]), asInt(p[3]));
}

QRectF XRecord::getQRectF(const QString& key, const QRectF& def) const
{
    const QStringList p = geometryPieces(*this, key, 4);
    return p.isEmpty() ? def : QRectF(asFloat1(p[0]), asFloat1(p[1]), asFloat1(p[2]), asFloat1(p[3]));
}

QMargins XRecord::getQMargins(const QString& key, const QMargins& def) const
{
    const QStringList p = geometryPieces(*this, key, 4);
    return p.isEmpty() ? def : QMargins(asInt(p[0]), asInt(p[1]), asInt(p[2]), asInt(p[3]));
}

Res XRecord::getRes(const QString& key, const Res& def) const
{
    const QStringList p = geometryPieces(*this, key, 2);
    // A piece that does not parse as an unsigned number becomes 0.
    return p.isEmpty() ? def : Res(p[0].toUInt(nullptr, 10), p[1].toUInt(nullptr, 10));
}

} // namespace orv
