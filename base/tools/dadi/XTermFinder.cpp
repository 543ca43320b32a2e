/*
 * Finds or counts the occurrences of one term in raw file bytes and reports hits as byte offsets.
 * The constructor classifies the term once, and findAll and countFrom use that to choose a route.
 * Byte search serves case-sensitive terms, and ASCII terms over data where no other character can
 * fold into them. The remaining lines are decoded to UTF-16, in overlapping windows when long, and
 * matches are mapped back to bytes. Both routes apply the same line-end and whole-word rules,
 * accept for bytes and XTextBytes::isWordAt for decoded text, so results do not depend on the
 * route.
 */
#include "XTermFinder.h"

#include "XTextBytes.h"

#include <QChar>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#endif

namespace orv {
namespace dadi {

namespace {

// Changes A to Z only, whatever the locale; bytes from 0x80 up pass unchanged, so UTF-8 sequences
// stay intact.
unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// Longest part of a line decoded at once; a longer line is decoded a window at a time.
constexpr long long kDecodedSpan = 4 << 20;

// The start of the UTF-8 character at p (p itself, or up to 3 bytes back, not before floor).
long long charStart(const char* data, long long p, long long floor)
{
    // A UTF-8 character has at most three continuation bytes, so three steps back are enough; the
    // cap also keeps a malformed run of such bytes from pulling the position far back.
    for (int k = 0; k < 3 && p > floor && (static_cast<unsigned char>(data[p]) & 0xC0) == 0x80; ++k)
        --p;
    return p;
}

// True when some byte of data[0, size) is outside ASCII.
bool hasHighByte(const char* data, long long size)
{
    long long i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 48));
        // The mask collects the top bit of each byte of the four blocks ORed together, so it is
        // nonzero exactly when one of the 64 bytes is 0x80 or more.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            return true;
    }
#endif
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return true;
    return false;
}

} // namespace

const std::vector<XTermFinder::FoldToAscii>& XTermFinder::foldsToAscii()
{
    // Built on first use by testing the code points above ASCII, surrogates left out since they
    // are not characters. U+212A (Kelvin sign), for instance, folds to k, so a caseless search for
    // k has to find its three bytes too.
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

XTermFinder::XTermFinder(const XSymbol& term)
    : text(term.text),
      pattern(term.text.toUtf8()),
      bytes(pattern, term.flagCaseInsensitive),
      caseInsensitive(term.flagCaseInsensitive),
      wholeWord(term.flagWholeWord)
{
    // A hit lies within one line, so a term with a line feed cannot match. An empty term must be
    // stopped here as well, because the code below and countByte read pattern[0].
    never = pattern.isEmpty() || pattern.contains('\n');
    hasCR = pattern.contains('\r');
    for (char c : pattern)
        asciiPattern = asciiPattern && static_cast<unsigned char>(c) < 0x80;
    if (wholeWord && !never) {
        // an occurrence that begins or ends with a delimiter is never a whole word
        const long long n = pattern.size();
        // accept and isWordAt look only at the neighbours outside a hit, so a delimiter at the
        // term's own edge has to be ruled out here.
        const unsigned char first = static_cast<unsigned char>(pattern[0]);
        const unsigned char last = static_cast<unsigned char>(pattern[static_cast<int>(n - 1)]);
        if ((first < 0x80 && XTextBytes::isAsciiDelimiter(first)) || (last < 0x80 && XTextBytes::isAsciiDelimiter(last))
            || XTextBytes::delimiterStartsAt(pattern.constData(), n, 0)
            || XTextBytes::delimiterEndsAt(pattern.constData(), 0, n))
            never = true;
    }
}

const std::vector<XBytesFinder>& XTermFinder::foldFinders()
{
    // Keeps the order of foldsToAscii(), because foldsIntoTerm(k) and foldFinders()[k] are used
    // with the same index.
    static const std::vector<XBytesFinder> list = [] {
        std::vector<XBytesFinder> r;
        for (const FoldToAscii& f : foldsToAscii())
            r.emplace_back(f.utf8, false);
        return r;
    }();
    return list;
}

bool XTermFinder::foldsIntoTerm(size_t k) const
{
    // The finder's pattern has its ASCII letters folded to lower case for a caseless term, so the
    // folded character is lowered before the lookup.
    return bytes.pattern().indexOf(static_cast<char>(asciiLower(foldsToAscii()[k].folded))) >= 0;
}

bool XTermFinder::needles(std::vector<XBytesFinder>& out) const
{
    // True with nothing appended tells the caller that no hit is possible, while false below means
    // that no list can be given.
    if (never)
        return true;
    if (caseInsensitive && !asciiPattern)
        return false;
    out.push_back(bytes);
    // A caseless hit that is not the plain ASCII spelling must contain at least one character that
    // folds to a byte of the term, so adding those characters as needles covers the mixed
    // spellings.
    if (caseInsensitive) {
        for (size_t k = 0; k < foldFinders().size(); ++k) {
            if (foldsIntoTerm(k))
                out.push_back(foldFinders()[k]);
        }
    }
    return true;
}

void XTermFinder::findAll(const char* data, long long size, long long limit, std::vector<Hit>& out,
                          QString& scratch) const
{
    if (never || size <= 0)
        return;
    if (!caseInsensitive || (asciiPattern && !hasHighByte(data, size))) {
        findBytes(data, size, limit, out);
        return;
    }
    if (!asciiPattern) {
        findDecoded(data, size, limit, out, scratch);
        return;
    }
    // Only the lines holding a character that folds to a byte of the term are decoded.
    std::vector<std::pair<const XBytesFinder*, long long>> needles; // next position, -2: not searched yet
    // The second value of a pair is the needle's next position: -2 asks for a first search, and -1
    // means that none is left.
    for (size_t k = 0; k < foldFinders().size(); ++k) {
        if (foldsIntoTerm(k))
            needles.push_back({&foldFinders()[k], -2});
    }
    // The limit counts the hits of this call only, as out may already hold others. left() gives 0
    // for no limit, which the callees read as unlimited; a used-up limit must therefore return
    // before the next call.
    const size_t first = out.size();
    auto left = [&]() -> long long { return limit > 0 ? limit - static_cast<long long>(out.size() - first) : 0; };
    auto shift = [&](size_t from, long long by) {
        for (size_t i = from; i < out.size(); ++i) {
            out[i].start += by;
            out[i].end += by;
        }
    };
    long long pos = 0;
    // pos stands at the start of a line in each round. Whole lines up to the next folding
    // character go through the byte search, then the line holding that character is decoded.
    while (pos < size) {
        long long at = -1;
        for (auto& n : needles) {
            // A needle is searched again only when its known position has been passed, so the
            // bytes up to that position are not scanned twice for it.
            if (n.second != -1 && n.second < pos)
                n.second = n.first->find(data, size, pos);
            if (n.second >= 0 && (at < 0 || n.second < at))
                at = n.second;
        }
        long long lineStart = size;
        long long lineEnd = size;
        if (at >= 0) {
            lineStart = at;
            while (lineStart > pos && data[lineStart - 1] != '\n')
                --lineStart;
            const void* lf = memchr(data + at, '\n', static_cast<size_t>(size - at));
            lineEnd = lf ? static_cast<const char*>(lf) - data + 1 : size;
        }
        if (lineStart > pos) {
            const size_t from = out.size();
            // This stretch starts and ends at line boundaries, so accept judges its edges
            // correctly though it sees only the slice; the hits come back relative to the slice
            // and are then shifted.
            findBytes(data + pos, lineStart - pos, left(), out);
            shift(from, pos);
            if (limit > 0 && left() <= 0)
                return;
        }
        if (at < 0)
            return;
        const size_t from = out.size();
        findDecoded(data + lineStart, lineEnd - lineStart, left(), out, scratch);
        shift(from, lineStart);
        if (limit > 0 && left() <= 0)
            return;
        pos = lineEnd;
    }
}

long long XTermFinder::countFrom(const char* data, long long size, long long from, QString& scratch) const
{
    if (never || from >= size)
        return 0;
    if (!caseInsensitive || (asciiPattern && !hasHighByte(data, size)))
        return countBytes(data, size, from);
    // line by line from the line that holds from (hits never cross a line end), each line the
    // way findAll takes it, a window of decoded text at a time: nothing grows with the line
    long long count = 0;
    // Goes back to the line's start so that a whole-word test at from still sees the text before
    // it; hits before from are left out later.
    long long next = from;
    while (next > 0 && data[next - 1] != '\n')
        --next;
    std::vector<Hit> window;
    while (next < size) {
        const void* lf = memchr(data + next, '\n', static_cast<size_t>(size - next));
        const long long end = lf ? static_cast<const char*>(lf) - data + 1 : size;
        if (asciiPattern && !hasHighByte(data + next, end - next)) {
            // from is made relative to the line: with from 130 and the line at 100, counting
            // starts at 30; for later lines the difference is negative and becomes 0.
            count += countBytes(data + next, end - next, std::max(0ll, from - next));
        } else {
            long long lineNext = next;
            const XTextBytes::Range r = XTextBytes::lineFrom(data, end, next, lineNext);
            // A UTF-16 unit takes at most three bytes of UTF-8, so four per unit plus four exceeds
            // the length of a hit. A term of 5 units gives an overlap of 24 bytes.
            const long long overlap = 4 * static_cast<long long>(text.size()) + 4;
            const long long span = std::max(kDecodedSpan, 4 * overlap);
            long long begin = r.begin;
            long long acceptFrom = std::max(r.begin, from);
            while (r.end > r.begin) {
                const bool last = r.end - begin <= span;
                const long long stop = last ? r.end : charStart(data, begin + span, begin + 1);
                // A window answers only for hits starting before its last overlap bytes, and the
                // next window takes over at that point. With begin 0, stop 4194304 and overlap 24,
                // the border is 4194280, so a hit near it is counted once.
                const long long acceptBefore = last ? r.end : stop - overlap;
                long long found = 0;
                window.clear();
                // The limit of 0 leaves found untouched, so the size of window is the count; it is
                // cleared for each window to keep memory bounded.
                findInWindow(data, r, XTextBytes::Range{begin, stop}, acceptFrom, acceptBefore, 0, found, window,
                             scratch);
                count += static_cast<long long>(window.size());
                if (last)
                    break;
                // The border may still lie before from when from is deep inside a long line, hence
                // the larger of the two.
                acceptFrom = std::max(acceptBefore, from);
                begin = charStart(data, acceptBefore, begin + 1);
            }
        }
        next = end;
    }
    return count;
}

long long XTermFinder::countBytes(const char* data, long long size, long long from) const
{
    long long count = 0;
    const long long m = pattern.size();
    // With no word rule and no CR in the term, accept would pass every hit, so the bytes can
    // simply be counted.
    if (m == 1 && !wholeWord && !hasCR)
        return countByte(data, size, from);
    // Going on at s + 1 rather than s + m keeps overlapping hits: "aa" occurs three times in
    // "aaaa".
    for (long long s = bytes.find(data, size, from); s >= 0; s = bytes.find(data, size, s + 1))
        count += accept(data, size, s, s + m) ? 1 : 0;
    return count;
}

#if defined(__x86_64__)
namespace {

// The bytes equal to lower or upper in p[i, size) in rounds of 64, each lane summed before it can
// pass 255; i is left at the first byte not looked at.
__attribute__((target("avx2"))) long long countByteAvx2(const unsigned char* p, long long size, long long& i,
                                                        unsigned char lower, unsigned char upper)
{
    const __m256i lo = _mm256_set1_epi8(static_cast<char>(lower));
    const __m256i up = _mm256_set1_epi8(static_cast<char>(upper));
    const __m256i zero = _mm256_setzero_si256();
    long long count = 0;
    while (size - i >= 64) {
        __m256i a = zero;
        __m256i b = zero;
        // Each round adds at most 1 to a lane, so 255 rounds are the most that an 8-bit lane can
        // hold.
        const long long rounds = std::min((size - i) / 64, 255ll);
        for (long long r = 0; r < rounds; ++r, i += 64) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
            // An equal byte compares to 0xFF, which is -1, so subtracting the mask adds 1. The two
            // compares are ORed first, so a character without case, where lo equals up, still
            // counts once.
            a = _mm256_sub_epi8(a, _mm256_or_si256(_mm256_cmpeq_epi8(x, lo), _mm256_cmpeq_epi8(x, up)));
            b = _mm256_sub_epi8(b, _mm256_or_si256(_mm256_cmpeq_epi8(y, lo), _mm256_cmpeq_epi8(y, up)));
        }
        // The sum against zero adds each group of eight byte lanes into one 64-bit lane, which
        // cannot overflow here.
        const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero));
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2)
                 + _mm256_extract_epi64(sums, 3);
    }
    return count;
}

} // namespace
#endif

long long XTermFinder::countByte(const char* data, long long size, long long from) const
{
    // a dense byte is counted without a find per hit: one compare per byte
    const unsigned char c = static_cast<unsigned char>(pattern[0]);
    const unsigned char lower = caseInsensitive ? static_cast<unsigned char>(std::tolower(c)) : c;
    const unsigned char upper = caseInsensitive ? static_cast<unsigned char>(std::toupper(c)) : c;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    long long i = from;
    long long count = 0;
#if defined(__x86_64__)
    // AVX2 is chosen at run time and moves i on; the loops below take what remains. For 100 bytes
    // from 0 it does 64, SSE2 does 32 and the last loop 4; without AVX2, SSE2 starts at from.
    if (cpuHasAvx2())
        count += countByteAvx2(p, size, i, lower, upper);
#endif
#if defined(__SSE2__)
    const __m128i lo = _mm_set1_epi8(static_cast<char>(lower));
    const __m128i up = _mm_set1_epi8(static_cast<char>(upper));
    while (size - i >= 16) {
        // up to 255 rounds of 16 bytes summed per lane, then the lanes added up
        __m128i sums = _mm_setzero_si128();
        const long long rounds = std::min((size - i) / 16, 255ll);
        for (long long r = 0; r < rounds; ++r, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lo), _mm_cmpeq_epi8(v, up));
            sums = _mm_sub_epi8(sums, hit);
        }
        const __m128i wide = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(wide) + _mm_cvtsi128_si32(_mm_srli_si128(wide, 8));
    }
#endif
    for (; i < size; ++i)
        count += (p[i] == lower || p[i] == upper) ? 1 : 0;
    return count;
}

// Decides whether a byte match is a hit. data must begin at a line start and end at a line end or
// at the end of the text, since both edges count as word borders.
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
    // A CR counts as a line end only before a LF or as the last byte, the same rule as in
    // lineFrom, so "ab" in "ab\r\n" ends its line.
    const bool lineEnds =
        end == size || data[end] == '\n' || (data[end] == '\r' && (end + 1 == size || data[end + 1] == '\n'));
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
    long long found = 0;
    for (long long s = bytes.find(data, size, 0); s >= 0; s = bytes.find(data, size, s + 1)) {
        if (accept(data, size, s, s + m)) {
            out.push_back({s, s + m});
            if (limit > 0 && ++found >= limit)
                return;
        }
    }
}

void XTermFinder::findDecoded(const char* data, long long size, long long limit, std::vector<Hit>& out,
                              QString& line) const
{
    // Counted across all windows and lines, so the limit holds for the call as a whole.
    long long found = 0;
    long long next = 0;
    // windows of a long line overlap by more than a hit can span: each hit lies whole in one
    const long long overlap = 4 * static_cast<long long>(text.size()) + 4;
    const long long span = std::max(kDecodedSpan, 4 * overlap);
    while (next < size) {
        const XTextBytes::Range r = XTextBytes::lineFrom(data, size, next, next);
        // An empty line has no hits, and lineFrom has already moved next past it, so the loop goes
        // on.
        if (r.end == r.begin)
            continue;
        long long begin = r.begin;
        long long acceptFrom = r.begin;
        while (true) {
            const bool last = r.end - begin <= span;
            const long long end = last ? r.end : charStart(data, begin + span, begin + 1);
            const long long acceptBefore = last ? r.end : end - overlap;
            if (!findInWindow(data, r, XTextBytes::Range{begin, end}, acceptFrom, acceptBefore, limit, found, out,
                              line))
                return;
            if (last)
                break;
            acceptFrom = acceptBefore;
            // May step back up to three bytes to decode from a whole character; acceptFrom stays
            // at the border, so nothing is reported twice.
            begin = charStart(data, acceptBefore, begin + 1);
        }
    }
}

bool XTermFinder::findInWindow(const char* data, XTextBytes::Range lineRange, XTextBytes::Range window,
                               long long acceptFrom, long long acceptBefore, long long limit, long long& found,
                               std::vector<Hit>& out, QString& line) const
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int units = text.size();
    XTextBytes::decode(data, window.begin, window.end, line);
    // Match positions only grow, as this forward-only mapper requires.
    XUtf16ToBytes starts(data, window.begin, window.end);
    for (int k = line.indexOf(text, 0, cs); k >= 0; k = line.indexOf(text, k + 1, cs)) {
        const long long s = starts.byteAt(k);
        if (s >= acceptBefore)
            break;
        if (s < acceptFrom)
            continue;
        // The end is mapped separately because a hit can differ from the term in byte length: k
        // matches the three-byte Kelvin sign. Using starts for it would carry that mapper past the
        // start of an overlapping next hit.
        XUtf16ToBytes ends(data, s, window.end);
        const long long e = ends.byteAt(units);
        // Tested against the whole line, not the window, since a window's edge is not a word
        // border.
        if (wholeWord && !XTextBytes::isWordAt(data, lineRange.begin, lineRange.end, s, e))
            continue;
        out.push_back({s, e});
        if (limit > 0 && ++found >= limit)
            return false;
    }
    return true;
}

} // namespace dadi
} // namespace orv
