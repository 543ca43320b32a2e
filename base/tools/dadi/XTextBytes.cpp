/*
 * Cuts raw UTF-8 text into lines and sentences, tests word borders and converts between bytes and
 * UTF-16, without needing a decoded copy for the byte tests. The delimiter tests share one set of
 * tables, filled from XDelimiter on first use. decode and XUtf16ToBytes both advance through step,
 * and this is what makes a position in decoded text map back to the right byte, malformed input
 * included. Positions are offsets from data, and ranges exclude their end.
 */
#include "XTextBytes.h"

#include <orv/XDelimiter.h>

#include <cstring>

namespace orv {
namespace dadi {

namespace {

struct DelimiterTables
{
    bool ascii[128] = {};
    bool sentenceAscii[128] = {};
    std::vector<QByteArray> wide;         // 3-byte UTF-8 word delimiters
    std::vector<QByteArray> sentenceWide; // 3-byte UTF-8 sentence terminators

    DelimiterTables()
    {
        // A null list counts as empty, and the mask keeps the index within the 128 entries.
        for (const char* p = XDelimiter::pDelimASCII; p && *p; ++p)
            ascii[static_cast<unsigned char>(*p) & 0x7F] = true;
        for (const char* p = XDelimiter::pDelimASCII_Sentence; p && *p; ++p)
            sentenceAscii[static_cast<unsigned char>(*p) & 0x7F] = true;
        for (const char* c : XDelimiter::arDelimChinese) {
            const QByteArray bytes(c);
            // Only three-byte entries are kept, because matchesWide compares exactly three bytes;
            // each of them ends a sentence as well as a word.
            if (bytes.size() == 3) {
                wide.push_back(bytes);
                sentenceWide.push_back(bytes);
            }
        }
    }
};

const DelimiterTables& tables()
{
    static const DelimiterTables t;
    return t;
}

// Called for every byte past ASCII of a line: three compares, no call of memcmp per delimiter.
bool matchesWide(const std::vector<QByteArray>& set, const char* p)
{
    // Reads three bytes at p, so callers first check that they lie inside their range.
    for (const QByteArray& d : set) {
        const char* w = d.constData();
        if (w[0] == p[0] && w[1] == p[1] && w[2] == p[2])
            return true;
    }
    return false;
}

bool isCont(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

XTextBytes::Range XTextBytes::lineFrom(const char* data, long long size, long long begin, long long& next)
{
    const void* lf = memchr(data + begin, '\n', static_cast<size_t>(size - begin));
    long long end = lf ? static_cast<const char*>(lf) - data : size;
    // Set before the CR is cut off, so it points past the LF: "ab\r\ncd" from 0 gives the range
    // [0, 2) and next 4. Without a LF it is size + 1, so loops must test next < size.
    next = end + 1;
    if (end > begin && data[end - 1] == '\r')
        --end;
    return {begin, end};
}

XTextBytes::Range XTextBytes::lineAround(const char* data, long long size, long long floor, long long pos,
                                         long long& next)
{
    long long begin = floor;
    if (pos > floor) {
        // Searches only the bytes before pos, so a pos on a LF belongs to the line which that LF
        // ends.
        const void* lf = memrchr(data + floor, '\n', static_cast<size_t>(pos - floor));
        if (lf)
            begin = static_cast<const char*>(lf) - data + 1;
    }
    return lineFrom(data, size, begin, next);
}

XTextBytes::Range XTextBytes::sentenceAt(const char* data, Range line, long long from)
{
    const DelimiterTables& t = tables();
    for (long long i = from; i < line.end; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x80) {
            // The terminator belongs to the sentence, so the following one starts right after it;
            // in "a.b" with "." as a terminator, the first range is [0, 2).
            if (t.sentenceAscii[c])
                return {from, i + 1};
        } else if (i + 3 <= line.end && matchesWide(t.sentenceWide, data + i)) {
            return {from, i + 3};
        }
    }
    return {from, line.end};
}

long long XTextBytes::sentenceBreak(const char* data, long long end, long long from)
{
    const DelimiterTables& t = tables();
    for (long long i = from; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x80) {
            // The line's end is not known here, so the LF itself stops the scan and is included in
            // the result.
            if (c == '\n' || t.sentenceAscii[c])
                return i + 1;
        } else if (i + 3 <= end && matchesWide(t.sentenceWide, data + i)) {
            return i + 3;
        }
    }
    return end;
}

bool XTextBytes::isAsciiDelimiter(unsigned char c)
{
    return c < 0x80 && tables().ascii[c];
}

bool XTextBytes::delimiterEndsAt(const char* data, long long begin, long long pos)
{
    // The bound keeps the three bytes within the given range, so nothing before begin is read or
    // matched.
    return pos - 3 >= begin && matchesWide(tables().wide, data + pos - 3);
}

bool XTextBytes::delimiterStartsAt(const char* data, long long end, long long pos)
{
    return pos + 3 <= end && matchesWide(tables().wide, data + pos);
}

bool XTextBytes::isWordAt(const char* data, long long lineBegin, long long lineEnd, long long start, long long end)
{
    // The line's edges count as word borders; elsewhere the neighbouring byte must be an ASCII
    // delimiter or belong to a three-byte one.
    if (start > lineBegin) {
        const unsigned char before = static_cast<unsigned char>(data[start - 1]);
        if (before < 0x80 ? !isAsciiDelimiter(before) : !delimiterEndsAt(data, lineBegin, start))
            return false;
    }
    if (end < lineEnd) {
        const unsigned char after = static_cast<unsigned char>(data[end]);
        if (after < 0x80 ? !isAsciiDelimiter(after) : !delimiterStartsAt(data, lineEnd, end))
            return false;
    }
    return true;
}

int XTextBytes::step(const unsigned char* p, long long n, int& units, uint32_t& codePoint)
{
    const unsigned char c = p[0];
    units = 1;
    if (c < 0x80) {
        codePoint = c;
        return 1;
    }
    // Stays in place for each malformed case below, where one byte is consumed and one unit
    // produced. C0, C1 and bytes above F4 match no branch, as they cannot begin a valid character.
    codePoint = 0xFFFD;
    if (c >= 0xC2 && c <= 0xDF) {
        if (n >= 2 && isCont(p[1])) {
            codePoint = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            return 2;
        }
        return 1;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 followed by less than A0 would be an overlong form, and ED followed by more than 9F a
        // surrogate; both are refused. E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = 0x4E2D.
        if (n >= 3 && isCont(p[1]) && isCont(p[2]) && !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xED && p[1] > 0x9F)) {
            codePoint = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            return 3;
        }
        return 1;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // Refuses overlong forms after F0 and code points above 0x10FFFF after F4.
        if (n >= 4 && isCont(p[1]) && isCont(p[2]) && isCont(p[3]) && !(c == 0xF0 && p[1] < 0x90)
            && !(c == 0xF4 && p[1] > 0x8F)) {
            codePoint = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            units = 2;
            return 4;
        }
        return 1;
    }
    return 1;
}

void XTextBytes::decode(const char* data, long long begin, long long end, QString& out)
{
    // One unit per byte is enough room, since no step yields more units than the bytes it
    // consumes; the surplus is cut off at the end.
    out.resize(static_cast<int>(end - begin));
    QChar* w = out.data();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data) + begin;
    const unsigned char* e = reinterpret_cast<const unsigned char*>(data) + end;
    while (p < e) {
        if (*p < 0x80) {
            *w++ = QChar(static_cast<ushort>(*p++));
            continue;
        }
        int units = 1;
        uint32_t cp = 0;
        p += step(p, e - p, units, cp);
        if (units == 2) {
            *w++ = QChar(QChar::highSurrogate(cp));
            *w++ = QChar(QChar::lowSurrogate(cp));
        } else {
            *w++ = QChar(static_cast<ushort>(cp));
        }
    }
    out.resize(static_cast<int>(w - out.data()));
}

XUtf16ToBytes::XUtf16ToBytes(const char* data, long long begin, long long end)
    : data(reinterpret_cast<const unsigned char*>(data)), end(end), bytePos(begin)
{}

long long XUtf16ToBytes::byteAt(long long unit)
{
    // Continues from where the last call stopped, so a run of growing positions walks the range
    // once. A unit past the text gives end.
    while (unitPos < unit && bytePos < end) {
        int units = 1;
        uint32_t cp = 0;
        const int n = XTextBytes::step(data + bytePos, end - bytePos, units, cp);
        if (unitPos + units > unit)
            break; // inside a surrogate pair: stay at the start of its character
        bytePos += n;
        unitPos += units;
    }
    return bytePos;
}

} // namespace dadi
} // namespace orv
