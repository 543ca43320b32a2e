#include "XTermFinder.h"

#include "XTextBytes.h"

#include <QChar>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orv {
namespace dadi {

namespace {

// Rough frequency of a byte in text and code; the rarest pattern byte anchors the search.
int byteFrequency(unsigned char c)
{
    static const char* const letters = "etaoinsrhldcumfpgwybvkxjqz";
    if (c == ' ' || c == '\n' || c == '\t')
        return 255;
    if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        return 250 - 8 * static_cast<int>(strchr(letters, c) - letters);
    if (c >= '0' && c <= '9')
        return 120;
    if (strchr("()[]{};,._=\"':/-*<>", c) && c != 0)
        return 150;
    if (c >= 0x80)
        return 40;
    if (c < 0x20)
        return 10;
    return 60;
}

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

struct FoldToAscii
{
    unsigned char folded; // the ASCII character it folds to
    QByteArray utf8;
};

// The characters outside ASCII whose case folding is an ASCII character.
const std::vector<FoldToAscii>& foldsToAscii()
{
    static const std::vector<FoldToAscii> list = [] {
        std::vector<FoldToAscii> r;
        for (uint cp = 0x80; cp <= 0x10FFFF; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const uint f = QChar::toCaseFolded(cp);
            if (f < 0x80)
                r.push_back({static_cast<unsigned char>(f), QString::fromUcs4(&cp, 1).toUtf8()});
        }
        return r;
    }();
    return list;
}

} // namespace

XTermFinder::XTermFinder(const XSymbol& term)
    : text(term.text),
      pattern(term.text.toUtf8()),
      caseInsensitive(term.flagCaseInsensitive),
      wholeWord(term.flagWholeWord)
{
    never = pattern.isEmpty() || pattern.contains('\n');
    hasCR = pattern.contains('\r');
    for (char c : pattern)
        asciiPattern = asciiPattern && static_cast<unsigned char>(c) < 0x80;
    if (wholeWord && !never) {
        // an occurrence that begins or ends with a delimiter is never a whole word
        const long long n = pattern.size();
        const unsigned char first = static_cast<unsigned char>(pattern[0]);
        const unsigned char last = static_cast<unsigned char>(pattern[static_cast<int>(n - 1)]);
        if ((first < 0x80 && XTextBytes::isAsciiDelimiter(first))
            || (last < 0x80 && XTextBytes::isAsciiDelimiter(last))
            || XTextBytes::delimiterStartsAt(pattern.constData(), n, 0)
            || XTextBytes::delimiterEndsAt(pattern.constData(), 0, n))
            never = true;
    }
    folded = pattern;
    for (int i = 0; i < folded.size(); ++i)
        folded[i] = static_cast<char>(asciiLower(static_cast<unsigned char>(folded[i])));
    int best = INT_MAX;
    for (int i = 0; i < pattern.size(); ++i) {
        const int f = byteFrequency(static_cast<unsigned char>(pattern[i]));
        if (f < best) {
            best = f;
            anchor = i;
        }
    }
}

void XTermFinder::findAll(const char* data, long long size, long long limit, std::vector<Hit>& out,
                          QString& scratch) const
{
    if (never || size <= 0)
        return;
    if (fastPathPossible(data, size))
        findBytes(data, size, limit, out);
    else
        findDecoded(data, size, limit, out, scratch);
}

bool XTermFinder::fastPathPossible(const char* data, long long size) const
{
    if (!caseInsensitive)
        return true;
    if (!asciiPattern)
        return false;
    for (const FoldToAscii& f : foldsToAscii()) {
        if (folded.indexOf(static_cast<char>(asciiLower(f.folded))) < 0)
            continue;
        if (memmem(data, static_cast<size_t>(size), f.utf8.constData(), static_cast<size_t>(f.utf8.size())))
            return false;
    }
    return true;
}

bool XTermFinder::equalsAt(const char* p) const
{
    if (!caseInsensitive)
        return memcmp(p, pattern.constData(), static_cast<size_t>(pattern.size())) == 0;
    const char* f = folded.constData();
    for (int i = 0; i < folded.size(); ++i) {
        if (asciiLower(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(f[i]))
            return false;
    }
    return true;
}

bool XTermFinder::accept(const char* data, long long size, long long start, long long end) const
{
    if (hasCR) {
        // the CR of a line end is not part of the line's text
        for (long long p = start; p < end; ++p) {
            if (data[p] == '\r' && (p + 1 == size || data[p + 1] == '\n'))
                return false;
        }
    }
    if (!wholeWord)
        return true;
    if (start > 0 && data[start - 1] != '\n') {
        const unsigned char before = static_cast<unsigned char>(data[start - 1]);
        if (before < 0x80 ? !XTextBytes::isAsciiDelimiter(before) : !XTextBytes::delimiterEndsAt(data, 0, start))
            return false;
    }
    const bool lineEnds = end == size || data[end] == '\n'
                          || (data[end] == '\r' && (end + 1 == size || data[end + 1] == '\n'));
    if (!lineEnds) {
        const unsigned char after = static_cast<unsigned char>(data[end]);
        if (after < 0x80 ? !XTextBytes::isAsciiDelimiter(after) : !XTextBytes::delimiterStartsAt(data, size, end))
            return false;
    }
    return true;
}

void XTermFinder::findBytes(const char* data, long long size, long long limit, std::vector<Hit>& out) const
{
    const long long m = pattern.size();
    if (m > size)
        return;
    const unsigned char a = static_cast<unsigned char>(pattern[anchor]);
    const unsigned char lo = caseInsensitive ? asciiLower(a) : a;
    const unsigned char up = caseInsensitive && lo >= 'a' && lo <= 'z' ? static_cast<unsigned char>(lo - 32) : lo;
    const long long lastStart = size - m;
    long long found = 0;
    // next positions of the anchor in its two cases; -2 = not searched yet, -1 = none left
    long long nextLo = -2;
    long long nextUp = lo == up ? -1 : -2;
    long long start = 0;
    auto seek = [&](unsigned char c, long long from) -> long long {
        const long long to = lastStart + anchor; // last position the anchor may take
        if (from > to)
            return -1;
        const void* p = memchr(data + from, c, static_cast<size_t>(to - from + 1));
        return p ? static_cast<const char*>(p) - data : -1;
    };
    while (start <= lastStart) {
        const long long from = start + anchor;
        if (nextLo != -1 && nextLo < from)
            nextLo = seek(lo, from);
        if (nextUp != -1 && nextUp < from)
            nextUp = seek(up, from);
        long long at;
        if (nextLo < 0 && nextUp < 0)
            break;
        else if (nextLo < 0)
            at = nextUp;
        else if (nextUp < 0)
            at = nextLo;
        else
            at = std::min(nextLo, nextUp);
        const long long s = at - anchor;
        if (equalsAt(data + s) && accept(data, size, s, s + m)) {
            out.push_back({s, s + m});
            if (limit > 0 && ++found >= limit)
                return;
        }
        start = s + 1;
    }
}

void XTermFinder::findDecoded(const char* data, long long size, long long limit, std::vector<Hit>& out,
                              QString& line) const
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int units = text.size();
    long long found = 0;
    long long next = 0;
    while (next < size) {
        const XTextBytes::Range r = XTextBytes::lineFrom(data, size, next, next);
        if (r.end == r.begin || r.end - r.begin > INT_MAX / 2)
            continue;
        XTextBytes::decode(data, r.begin, r.end, line);
        XUtf16ToBytes starts(data, r.begin, r.end);
        for (int k = line.indexOf(text, 0, cs); k >= 0; k = line.indexOf(text, k + 1, cs)) {
            const long long s = starts.byteAt(k);
            XUtf16ToBytes ends(data, s, r.end);
            const long long e = ends.byteAt(units);
            if (wholeWord && !XTextBytes::isWordAt(data, r.begin, r.end, s, e))
                continue;
            out.push_back({s, e});
            if (limit > 0 && ++found >= limit)
                return;
        }
    }
}

} // namespace dadi
} // namespace orv
