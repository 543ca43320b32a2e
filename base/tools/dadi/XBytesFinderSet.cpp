/*
 * Tells in one go whether a pattern of the set occurs in a block and how many line feeds the block
 * holds. occursCounting() takes the fused AVX2 pass when the constructor found it usable, and
 * otherwise occursApart(), which counts first and then searches pattern by pattern. The fused pass
 * only spots candidate starts: XBytesFinder::matchesAt() confirms them, and find() covers the
 * starts near the end. The vector counters hand the bytes left over to the next narrower counter.
 */
#include "XBytesFinderSet.h"

#include <algorithm>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv {
namespace dadi {

namespace {

unsigned long long countScalar(const char* data, long long size)
{
    unsigned long long count = 0;
    for (long long i = 0; i < size; ++i)
        count += data[i] == '\n';
    return count;
}

#if defined(__x86_64__)

unsigned long long countSse2(const char* data, long long size)
{
    unsigned long long count = 0;
    long long i = 0;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        // per-byte counters, summed before any of them can pass 255
        __m128i counts = zero;
        // size - 15 is one past the last i with 16 readable bytes. For size 40 the end is 25, so i
        // takes 0 and 16, and the 8 bytes from 32 on go to countScalar().
        const long long end = std::min(size - 15, i + 255 * 16);
        for (; i < end; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            // An equal byte compares to 0xFF, that is -1, so subtracting it adds 1 to its counter.
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(x, lf));
        }
        // Against zero, _mm_sad_epu8 adds up the 8 counters of each half: at most 8 * 255 = 2040,
        // so the low 32 bits hold each sum.
        const __m128i sums = _mm_sad_epu8(counts, zero);
        count += static_cast<unsigned long long>(_mm_cvtsi128_si32(sums))
                 + static_cast<unsigned long long>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    return count + countScalar(data + i, size - i);
}

__attribute__((target("avx2"))) inline unsigned long long sum64(__m256i counts)
{
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    return static_cast<unsigned long long>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1)
                                           + _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
}

// The two tested bytes of a pattern, spread over a vector's lanes.
struct PairLanes
{
    __m256i value1, value2, orMask1, orMask2;
    long long offset1, offset2;

    // the starts at q .. q + 31 where both bytes agree
    __attribute__((target("avx2"))) __m256i agree(const char* q) const
    {
        // The offset goes into the load address, so lane k stands for the start q + k and not for
        // the place of the tested byte. The bytes up to q + 31 + offset must be readable.
        const __m256i a = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + offset1)), orMask1);
        const __m256i b = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + offset2)), orMask2);
        return _mm256_and_si256(_mm256_cmpeq_epi8(a, value1), _mm256_cmpeq_epi8(b, value2));
    }
};

__attribute__((target("avx2"))) unsigned long long countAvx2(const char* data, long long size)
{
    unsigned long long count = 0;
    long long i = 0;
    const __m256i lf = _mm256_set1_epi8('\n');
    while (i + 64 <= size) {
        // two sets of per-byte counters, each summed before it can pass 255
        __m256i a = _mm256_setzero_si256();
        __m256i b = _mm256_setzero_si256();
        const long long end = std::min(size - 63, i + 255 * 64);
        for (; i < end; i += 64) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
            a = _mm256_sub_epi8(a, _mm256_cmpeq_epi8(x, lf));
            b = _mm256_sub_epi8(b, _mm256_cmpeq_epi8(y, lf));
        }
        count += sum64(a) + sum64(b);
    }
    return count + countSse2(data + i, size - i);
}

#endif

} // namespace

XBytesFinderSet::XBytesFinderSet(std::vector<XBytesFinder> patterns, Level level)
    : finders(std::move(patterns)), level(level)
{
    for (const XBytesFinder& f : finders) {
        // An empty pattern has no tested bytes in its pair, so a set with one must go to
        // occursApart(). Its size less one is -1, which reach ignores because it starts at 0.
        always = always || f.size() == 0;
        reach = std::max(reach, f.size() - 1);
    }
#if defined(__x86_64__)
    fused = level == Level::Best && cpuHasAvx2() && !finders.empty()
            && finders.size() <= static_cast<size_t>(kFusedPatterns);
#endif
}

unsigned long long XBytesFinderSet::countLineFeeds(const char* data, long long size, Level level)
{
    if (!data || size <= 0)
        return 0;
#if defined(__x86_64__)
    if (level == Level::Best && cpuHasAvx2())
        return countAvx2(data, size);
    if (level != Level::Scalar)
        return countSse2(data, size);
#endif
    return countScalar(data, size);
}

bool XBytesFinderSet::occursApart(const char* data, long long size, unsigned long long& lineFeeds) const
{
    // Counts the whole block first, since the search below may return early.
    lineFeeds += countLineFeeds(data, size, level);
    for (const XBytesFinder& f : finders) {
        if (f.find(data, size, 0) >= 0)
            return true;
    }
    return false;
}

bool XBytesFinderSet::occursCounting(const char* data, long long size, unsigned long long& lineFeeds) const
{
    // With size 0 only an empty pattern can still be found.
    if (!data || size < 0)
        size = 0;
    if (always || !fused)
        return occursApart(data, size, lineFeeds);
#if defined(__x86_64__)
    switch (finders.size()) {
    case 1:
        return occursAvx2<1>(data, size, lineFeeds);
    case 2:
        return occursAvx2<2>(data, size, lineFeeds);
    case 3:
        return occursAvx2<3>(data, size, lineFeeds);
    // fused allows no more than kFusedPatterns, so this is a set of four; a higher limit needs a
    // case for each new size.
    default:
        return occursAvx2<4>(data, size, lineFeeds);
    }
#else
    return occursApart(data, size, lineFeeds);
#endif
}

#if defined(__x86_64__)

// N must equal finders.size(). As a constant it gives the loops over the patterns a fixed length.
template <int N>
__attribute__((target("avx2"))) bool XBytesFinderSet::occursAvx2(const char* data, long long size,
                                                                 unsigned long long& lineFeeds) const
{
    static_assert(N >= 1 && N <= kFusedPatterns, "patterns tested in one pass");
    PairLanes lanes[N];
    for (int j = 0; j < N; ++j) {
        const XBytesFinder::Pair& pair = finders[static_cast<size_t>(j)].pair;
        lanes[j].value1 = _mm256_set1_epi8(static_cast<char>(pair.value1));
        lanes[j].value2 = _mm256_set1_epi8(static_cast<char>(pair.value2));
        lanes[j].orMask1 = _mm256_set1_epi8(static_cast<char>(pair.orMask1));
        lanes[j].orMask2 = _mm256_set1_epi8(static_cast<char>(pair.orMask2));
        lanes[j].offset1 = pair.offset1;
        lanes[j].offset2 = pair.offset2;
    }
    const __m256i lf = _mm256_set1_epi8('\n');
    unsigned long long count = 0;
    bool found = false;
    long long p = 0;
    // A step tests the starts p .. p + 63: every byte it reads, a whole pattern at its last
    // start included, lies below p + 64 + reach.
    const long long lastStep = size - 64 - reach;
    // For size 200 and a longest pattern of 5 bytes, lastStep is 132: the steps run at 0, 64 and
    // 128, read no further than byte 195, and find() takes over from 192.
    while (p <= lastStep && !found) {
        // no call inside this loop: the counters stay in registers
        __m256i countsLow = _mm256_setzero_si256();
        __m256i countsHigh = _mm256_setzero_si256();
        const long long end = std::min(lastStep + 1, p + 255 * 64);
        bool candidate = false;
        for (; p < end; p += 64) {
            const char* q = data + p;
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
            countsLow = _mm256_sub_epi8(countsLow, _mm256_cmpeq_epi8(x, lf));
            countsHigh = _mm256_sub_epi8(countsHigh, _mm256_cmpeq_epi8(y, lf));
            // Joins both halves and every pattern into one vector, so a single test decides
            // whether the step needs a closer look.
            __m256i any = _mm256_or_si256(lanes[0].agree(q), lanes[0].agree(q + 32));
            for (int j = 1; j < N; ++j)
                any = _mm256_or_si256(any, _mm256_or_si256(lanes[j].agree(q), lanes[j].agree(q + 32)));
            if (!_mm256_testz_si256(any, any)) {
                candidate = true;
                break;
            }
        }
        count += sum64(countsLow) + sum64(countsHigh);
        if (!candidate)
            continue;
        // the step at p has candidates (its line feeds are counted): compare them in full
        for (int half = 0; half < 64 && !found; half += 32) {
            // Goes by half, then by pattern, so the first hit here need not be the lowest one; the
            // answer is only yes or no.
            for (int j = 0; j < N && !found; ++j) {
                const unsigned int mask =
                    static_cast<unsigned int>(_mm256_movemask_epi8(lanes[j].agree(data + p + half)));
                for (unsigned int m = mask; m != 0 && !found; m &= m - 1)
                    found = finders[static_cast<size_t>(j)].matchesAt(data + p + half + __builtin_ctz(m));
            }
        }
        // Moves on even after a hit: the bytes p .. p + 63 are counted already, and the count
        // below must start right behind them.
        p += 64;
    }
    lineFeeds += count + countAvx2(data + p, size - p);
    if (found)
        return true;
    // the starts from p on, each pattern within the bytes
    for (const XBytesFinder& f : finders) {
        // A block too short for the loop above is searched here as a whole, with p still 0; find()
        // gives -1 for a pattern longer than the bytes left.
        if (f.find(data, size, p) >= 0)
            return true;
    }
    return false;
}

#endif

} // namespace dadi
} // namespace orv
