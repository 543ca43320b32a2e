/*
 * Renders byte arrays as text for the log: as characters, hex, decimal, bits and an MD5 sum. Each
 * renderer builds a Selection, walks the byte indexes once and skips the middle of long data,
 * putting dots in its place. The showQByteArray, showArray and show_array wrappers end in
 * qByteArrayToString and logTest, while the show wrappers go through showText and logAtLevel. The
 * flag bits are shared: 2 hex, 4 characters, 8 decimal, 16 bits, 32 MD5, though show_array looks
 * only at 2, 4 and 32.
 */
#include <orv/ArrayTools.h>

#include <orv/Log.h>
#include <orv/MD5.h>
#include <orv/StringTools.h>

namespace orv {

namespace {

const char* const DOTS = " .. ";

// Which bytes a dump shows: all, or head bytes, the dots at index head, and the tail bytes.
struct Selection
{
    // With n = 10, head = 3 and tail = 2, indexes 0 to 2 are shown, 3 yields the dots, 4 to 7 are
    // skipped, and 8 and 9 are shown.
    size_t n;
    size_t head;
    size_t tail;
    // When head + tail reaches n nothing is left out, and index head is then an ordinary byte.
    bool abridged() const { return head + tail < n; }
    bool isDots(size_t i) const { return abridged() && i == head; }
    bool isShown(size_t i) const { return !abridged() || i < head || i >= n - tail; }
};

QString hexByte(unsigned char b)
{
    static const char* digits = "0123456789ABCDEF";
    return QString(QLatin1Char(digits[b >> 4])) + QLatin1Char(digits[b & 0x0F]);
}

QChar asciiOf(unsigned char b)
{
    // Bytes below 32, such as line breaks, become a dot to keep the dump on one line; the others
    // map to the code point of the same value.
    return b < 32 ? QLatin1Char('.') : QChar(ushort(b));
}

QString md5Of(const QByteArray& ar)
{
    MD5 md5;
    md5.update(ar.constData(), unsigned(ar.size()));
    return md5.finalize().toString();
}

} // namespace

QString ArrayTools::qByteArrayToString(QByteArray ar, size_t head, size_t tail, bool chars, bool hex, bool md5,
                                       size_t maxCount, unsigned int group, QString separator)
{
    const size_t size = size_t(ar.size());
    // maxCount 0 means no limit. A limit cuts n itself, so the tail bytes and the printed count
    // refer to the first maxCount bytes, not to the whole array.
    const Selection sel{(maxCount != 0 && maxCount < size) ? maxCount : size, head, tail};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(ar.constData());
    QString hexText, charText;
    for (size_t i = 0; i < sel.n; ++i) {
        // Tested before isShown, which is false for the dots index too and would skip it without a
        // mark.
        if (sel.isDots(i)) {
            hexText += QLatin1String(DOTS);
            charText += QLatin1String(DOTS);
            continue;
        }
        if (!sel.isShown(i))
            continue;
        hexText += hexByte(p[i]);
        charText += asciiOf(p[i]);
        if (i + 1 < sel.n) {
            // The separator replaces the space after each group-th byte: with group 4 it follows
            // indexes 3, 7 and so on. A group of 0 or 1 gives spaces only.
            if (group > 1 && i != 0 && (i + 1) % group == 0)
                hexText += separator;
            else
                hexText += QLatin1Char(' ');
        }
    }
    QString s = QStringLiteral("[") + format1000((long long)sel.n) + QStringLiteral("] = ");
    if (chars)
        s += QStringLiteral("{") + charText + QStringLiteral("} ");
    if (hex)
        s += QStringLiteral("HEX{") + hexText + QStringLiteral("} ");
    // The sum covers the whole array, including bytes left out by maxCount, head or tail.
    if (md5)
        s += QStringLiteral("MD5{") + md5Of(ar) + QStringLiteral("} ");
    return s;
}

// Gives the same hex text as qByteArrayToString without grouping, and without the count, braces or
// checksum.
QString ArrayTools::qByteArray_to_hex_string(QByteArray ar, size_t head, size_t tail, size_t maxCount)
{
    const size_t size = size_t(ar.size());
    const Selection sel{(maxCount != 0 && maxCount < size) ? maxCount : size, head, tail};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(ar.constData());
    QString hexText;
    for (size_t i = 0; i < sel.n; ++i) {
        if (sel.isDots(i)) {
            hexText += QLatin1String(DOTS);
            continue;
        }
        if (!sel.isShown(i))
            continue;
        hexText += hexByte(p[i]);
        if (i + 1 < sel.n)
            hexText += QLatin1Char(' ');
    }
    return hexText;
}

void ArrayTools::showQByteArray(QByteArray ar, size_t head, size_t tail, bool chars, bool hex, bool md5,
                                unsigned int group, QString separator)
{
    showQByteArray(0, ar, head, tail, chars, hex, md5, group, separator);
}

void ArrayTools::showQByteArray(unsigned int indent, QByteArray ar, size_t head, size_t tail, bool chars, bool hex,
                                bool md5, unsigned int group, QString separator)
{
    logTest(indent, qByteArrayToString(ar, head, tail, chars, hex, md5, 0, group, separator));
}

void ArrayTools::showArray(const void* data, size_t size, size_t head, size_t tail, bool chars, bool hex, bool md5,
                           unsigned int group, QString separator)
{
    // Wraps the caller's memory without copying. The text is built before this returns, so data
    // only has to stay valid for the call.
    const QByteArray view = QByteArray::fromRawData(static_cast<const char*>(data), int(size));
    showQByteArray(0, view, head, tail, chars, hex, md5, group, separator);
}

void ArrayTools::showArray(unsigned int indent, const void* data, size_t size, size_t head, size_t tail, bool chars,
                           bool hex, bool md5, unsigned int, QString)
{
    const QByteArray view = QByteArray::fromRawData(static_cast<const char*>(data), int(size));
    showQByteArray(indent, view, head, tail, chars, hex, md5, 0, QString());
}

void ArrayTools::show_array(const void* data, size_t size, size_t head, size_t tail, unsigned int flags,
                            unsigned int group, QString separator)
{
    showArray(data, size, head, tail, flags & 4, flags & 2, flags & 32, group, separator);
}

void ArrayTools::show_array(unsigned int indent, const void* data, size_t size, size_t head, size_t tail,
                            unsigned int flags, unsigned int group, QString separator)
{
    showArray(indent, data, size, head, tail, flags & 4, flags & 2, flags & 32, group, separator);
}

QString ArrayTools::showText(const QByteArray& ar, unsigned int flags, size_t head, size_t tail)
{
    const Selection sel{size_t(ar.size()), head, tail};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(ar.constData());
    QString asc, hex, dec, bin;
    for (size_t i = 0; i < sel.n; ++i) {
        if (sel.isDots(i)) {
            for (QString* s : {&asc, &hex, &dec, &bin})
                *s += QLatin1String(DOTS);
            continue;
        }
        if (!sel.isShown(i))
            continue;
        const bool last = i + 1 >= sel.n;
        asc += asciiOf(p[i]);
        hex += hexByte(p[i]);
        // Padded to three digits so that columns line up: 7 becomes 007.
        dec += QString::asprintf("%03d", int(p[i]));
        // Lowest bit first: 5 gives "*.*.....".
        for (int bit = 0; bit < 8; ++bit)
            bin += QLatin1Char((p[i] >> bit) & 1 ? '*' : '.');
        if (!last) {
            hex += QLatin1Char(' ');
            dec += QLatin1Char(' ');
            bin += QLatin1Char('|');
        }
    }
    QString s = QStringLiteral("[") + format1000((long long)sel.n) + QStringLiteral("] = ");
    if (flags & 4)
        s += QStringLiteral("ASC{") + asc + QStringLiteral("} ");
    if (flags & 2)
        s += QStringLiteral("HEX{") + hex + QStringLiteral("} ");
    if (flags & 8)
        s += QStringLiteral("DEC{") + dec + QStringLiteral("} ");
    if (flags & 16)
        s += QStringLiteral("BIN{") + bin + QStringLiteral("} ");
    if (flags & 32)
        s += QStringLiteral("MD5{") + md5Of(ar) + QStringLiteral("} ");
    return s;
}

void ArrayTools::show(unsigned int indent, unsigned int level, QByteArray ar, unsigned int flags, size_t head,
                      size_t tail)
{
    logAtLevel(level, indent, showText(ar, flags, head, tail));
}

void ArrayTools::show(QByteArray ar, unsigned int flags, size_t head, size_t tail)
{
    // 64 is the log level used when the caller gives none.
    show(0, 64, ar, flags, head, tail);
}

void ArrayTools::show(unsigned int indent, QByteArray ar, unsigned int flags, size_t head, size_t tail)
{
    show(indent, 64, ar, flags, head, tail);
}

} // namespace orv
