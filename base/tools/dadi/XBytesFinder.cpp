/*
 * Finds one byte pattern by testing two of its bytes, picked by rank, at many start positions at
 * once. The constructor folds the pattern if asked, picks the two bytes and fixes the loop width.
 * find() settles the empty, too short and single-byte cases, then hands the starts from ..
 * lastStart to one loop. A wide loop passes a range shorter than one of its blocks to the next
 * narrower loop. Each loop reports the lowest matching start, so the level changes only the speed.
 */
#include "XBytesFinder.h"

#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv {
namespace dadi {

namespace {

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct LowerTable
{
    unsigned char to[256];
    constexpr LowerTable() : to()
    {
        for (int c = 0; c < 256; ++c)
            to[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};

constexpr LowerTable kLower;

// Rough frequency of a byte in text and code, letters by their frequency in English text.
struct RankTable
{
    unsigned char of[256];
    constexpr RankTable() : of()
    {
        const char letters[] = "etaoinsrhldcumfpgwybvkxjqz";
        const char punctuation[] = "()[]{};,._=\"':/-*<>";
        for (int c = 0; c < 256; ++c) {
            // Later rules override earlier ones: '\n' gets 10 here as a control byte and ends at
            // 255.
            int rank = c >= 0x80 ? 40 : c < 0x20 ? 10 : 60;
            if (c >= '0' && c <= '9')
                rank = 120;
            for (const char* p = punctuation; *p; ++p)
                if (c == *p)
                    rank = 150;
            // Both cases get the same rank, from 250 for 'e' down to 50 for 'z', so folding a
            // pattern leaves its ranks as they were.
            for (int i = 0; letters[i]; ++i)
                if (c == letters[i] || c == letters[i] - 32)
                    rank = 250 - 8 * i;
            if (c == ' ' || c == '\n' || c == '\t')
                rank = 255;
            of[c] = static_cast<unsigned char>(rank);
        }
    }
};

constexpr RankTable kRanks;

} // namespace

#if defined(__x86_64__)
bool cpuHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

int XBytesFinder::byteRank(unsigned char c)
{
    return kRanks.of[c];
}

XBytesFinder::XBytesFinder(const QByteArray& pattern, bool asciiCaseInsensitive, Level level)
    : needle(pattern), caseInsensitive(asciiCaseInsensitive), useScalar(level == Level::Scalar)
{
    const int m = needle.size();
    if (m == 0)
        return;
    if (caseInsensitive) {
        // The non-const data() detaches the QByteArray, so the caller's pattern keeps its case.
        unsigned char* w = reinterpret_cast<unsigned char*>(needle.data());
        for (int i = 0; i < m; ++i)
            w[i] = kLower.to[w[i]];
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(needle.constData());
    const unsigned char* rank = kRanks.of;
    // the rarest byte, then the rarest other one, a different value preferred on a tie
    int first = 0;
    for (int i = 1; i < m; ++i) {
        if (rank[bytes[i]] < rank[bytes[first]])
            first = i;
    }
    // In a pattern of one byte second stays equal to first, and the pair tests that byte twice.
    int second = first;
    int secondKey = 0;
    for (int i = 0; i < m; ++i) {
        if (i == first)
            continue;
        // Doubling the rank leaves room for the tie-break. In "112" all digits rank 120, so the
        // second '1' gets 241 and the '2' gets 240: offsets 0 and 2 are tested, which a run of '1'
        // cannot pass.
        const int key = 2 * rank[bytes[i]] + (bytes[i] == bytes[first] ? 1 : 0);
        if (second == first || key < secondKey) {
            second = i;
            secondKey = key;
        }
    }
    if (second < first)
        std::swap(first, second);
    // OR with 0x20 turns 'K' (0x4B) into 'k' (0x6B), and only the two cases of a letter can give
    // that value. Other bytes need mask 0: with 0x20 an '@' (0x40) would pass for a '`' (0x60).
    const auto mask = [this](unsigned char c) -> unsigned char {
        return caseInsensitive && isAsciiLetter(c) ? 0x20 : 0;
    };
    pair.offset1 = first;
    pair.offset2 = second;
    pair.value1 = bytes[first];
    pair.value2 = bytes[second];
    pair.orMask1 = mask(pair.value1);
    pair.orMask2 = mask(pair.value2);
    // The tested offsets then cover the whole pattern, so a start that passes the pair test needs
    // no matchesAt().
    pairIsWhole = m <= 2;
#if defined(__x86_64__)
    // With useAvx2 and useScalar both false, find() takes the SSE2 loop, which x86-64 processors
    // can run.
    useAvx2 = level == Level::Best && cpuHasAvx2();
#endif
}

// Folds only the bytes at p, because the constructor has already folded needle.
bool XBytesFinder::matchesAt(const char* p) const
{
    const size_t m = static_cast<size_t>(needle.size());
    if (!caseInsensitive)
        return std::memcmp(p, needle.constData(), m) == 0;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(needle.constData());
    for (size_t i = 0; i < m; ++i) {
        if (kLower.to[a[i]] != b[i])
            return false;
    }
    return true;
}

long long XBytesFinder::find(const char* data, long long size, long long from) const
{
    if (from < 0)
        from = 0;
    const long long m = needle.size();
    // Comes before the null test, so the empty pattern is found even without data.
    if (m == 0)
        return from <= size ? from : -1;
    if (!data || from > size || size - from < m)
        return -1;
    const long long lastStart = size - m;
    // A single folded letter has two byte values to look for, so it goes through the pair loops
    // instead of memchr().
    if (m == 1 && pair.orMask1 == 0) {
        const void* hit = std::memchr(data + from, pair.value1, static_cast<size_t>(size - from));
        return hit ? static_cast<const char*>(hit) - data : -1;
    }
#if defined(__x86_64__)
    if (!useScalar)
        return useAvx2 ? findAvx2(data, from, lastStart) : findSse2(data, from, lastStart);
#endif
    return findScalar(data, from, lastStart);
}

long long XBytesFinder::findScalar(const char* data, long long from, long long lastStart) const
{
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(data) + pair.offset1;
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(data) + pair.offset2;
    for (long long p = from; p <= lastStart; ++p) {
        if ((p1[p] | pair.orMask1) == pair.value1 && (p2[p] | pair.orMask2) == pair.value2
            && (pairIsWhole || matchesAt(data + p)))
            return p;
    }
    return -1;
}

#if defined(__x86_64__)

namespace {

// Bit k of the result: position p + k has both tested bytes.
inline unsigned int pairMask16(const char* p1, const char* p2, __m128i v1, __m128i v2, __m128i o1, __m128i o2)
{
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p1)), o1);
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p2)), o2);
    return static_cast<unsigned int>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, v1), _mm_cmpeq_epi8(b, v2))));
}

// The target attribute allows AVX2 here while the rest of the file may be built without it; only a
// processor that passed cpuHasAvx2() may run this.
__attribute__((target("avx2"))) inline unsigned int pairMask32(const char* p1, const char* p2, __m256i v1, __m256i v2,
                                                               __m256i o1, __m256i o2)
{
    const __m256i a = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1)), o1);
    const __m256i b = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p2)), o2);
    return static_cast<unsigned int>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, v1), _mm256_cmpeq_epi8(b, v2))));
}

} // namespace

long long XBytesFinder::findSse2(const char* data, long long from, long long lastStart) const
{
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(pair.value1));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(pair.value2));
    const __m128i o1 = _mm_set1_epi8(static_cast<char>(pair.orMask1));
    const __m128i o2 = _mm_set1_epi8(static_cast<char>(pair.orMask2));
    const char* p1 = data + pair.offset1;
    const char* p2 = data + pair.offset2;
    // a block of 16 start positions reads no further than its last start + pattern size
    long long p = from;
    for (; p + 15 <= lastStart; p += 16) {
        // mask &= mask - 1 clears the lowest set bit, so candidates come in rising order: 0b10100
        // tries p + 2, then p + 4, and the first full match is the lowest start.
        for (unsigned int mask = pairMask16(p1 + p, p2 + p, v1, v2, o1, o2); mask != 0; mask &= mask - 1) {
            const long long s = p + __builtin_ctz(mask);
            if (pairIsWhole || matchesAt(data + s))
                return s;
        }
    }
    if (p > lastStart)
        return -1;
    // With fewer than 16 starts in all, a block ending at lastStart would begin before from and
    // could read before data.
    if (lastStart - from < 15)
        return findScalar(data, p, lastStart);
    // the last block ends at lastStart; its starts before p were tested already
    const long long q = lastStart - 15;
    // With from 0 and lastStart 20 the loop leaves p at 16; q is 5 and the shift 11, so only bits
    // 11 to 15 remain, the starts 16 to 20.
    unsigned int mask = pairMask16(p1 + q, p2 + q, v1, v2, o1, o2) & (0xFFFFu << (p - q));
    for (; mask != 0; mask &= mask - 1) {
        const long long s = q + __builtin_ctz(mask);
        if (pairIsWhole || matchesAt(data + s))
            return s;
    }
    return -1;
}

__attribute__((target("avx2"))) long long XBytesFinder::findAvx2(const char* data, long long from,
                                                                 long long lastStart) const
{
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(pair.value1));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(pair.value2));
    const __m256i o1 = _mm256_set1_epi8(static_cast<char>(pair.orMask1));
    const __m256i o2 = _mm256_set1_epi8(static_cast<char>(pair.orMask2));
    const char* p1 = data + pair.offset1;
    const char* p2 = data + pair.offset2;
    long long p = from;
    for (; p + 31 <= lastStart; p += 32) {
        unsigned int mask = pairMask32(p1 + p, p2 + p, v1, v2, o1, o2);
        for (; mask != 0; mask &= mask - 1) {
            const long long s = p + __builtin_ctz(mask);
            if (pairIsWhole || matchesAt(data + s))
                return s;
        }
    }
    if (p > lastStart)
        return -1;
    // With fewer than 32 starts the loop above has not run, so p is still from.
    if (lastStart - from < 31)
        return findSse2(data, p, lastStart);
    const long long q = lastStart - 31;
    // p - q lies between 1 and 31, so the shift stays below the width of the integer. With from 0
    // and lastStart 40, p is 32, q is 9, and bits 23 to 31 stand for the starts 32 to 40.
    unsigned int mask = pairMask32(p1 + q, p2 + q, v1, v2, o1, o2) & (0xFFFFFFFFu << (p - q));
    for (; mask != 0; mask &= mask - 1) {
        const long long s = q + __builtin_ctz(mask);
        if (pairIsWhole || matchesAt(data + s))
            return s;
    }
    return -1;
}

#endif

} // namespace dadi
} // namespace orv
