#ifndef ORV_DADI_XBYTESFINDER_H
#define ORV_DADI_XBYTESFINDER_H

#include <orv/base_export.h>

#include <QByteArray>

namespace orv {
namespace dadi {

#if defined(__x86_64__)
// whether this CPU runs AVX2 code (asked once)
bool cpuHasAvx2();
#endif

// Finds a byte pattern in a block of bytes, exactly or with ASCII letters folded.
// Two rare pattern bytes at different offsets are tested for a whole block of positions at
// once (SIMD); only positions where both agree are compared in full. Never reads outside
// data[0, size). Immutable after construction: find() may run in several threads at once.
class ORV_BASE_EXPORT XBytesFinder
{
public:
    // The block loop: the best the processor has, or a narrower one (to compare them).
    enum class Level { Best, Sse2, Scalar };

    XBytesFinder() = default; // the empty pattern
    // With asciiCaseInsensitive only the ASCII letters fold; every other byte compares exactly.
    explicit XBytesFinder(const QByteArray& pattern, bool asciiCaseInsensitive, Level level = Level::Best);

    // The first start >= from of the pattern in data[0, size), or -1.
    // The empty pattern is found at from when 0 <= from <= size.
    long long find(const char* data, long long size, long long from) const;

    // The pattern (ASCII letters in lower case when case-insensitive).
    const QByteArray& pattern() const { return needle; }
    long long size() const { return needle.size(); }
    bool isCaseInsensitive() const { return caseInsensitive; }
    // True when the pattern stands at p (size() readable bytes).
    bool matchesAt(const char* p) const;

    // Rough frequency rank of a byte in text and code: lower is rarer.
    static int byteRank(unsigned char c);

private:
    friend class XBytesFinderSet;

    // The two tested bytes: offsets and values; a letter folded by orMask 0x20 is in lower case.
    struct Pair
    {
        long long offset1 = 0;
        long long offset2 = 0;
        unsigned char value1 = 0;
        unsigned char value2 = 0;
        unsigned char orMask1 = 0;
        unsigned char orMask2 = 0;
    };

    long long findScalar(const char* data, long long from, long long lastStart) const;
#if defined(__x86_64__)
    long long findSse2(const char* data, long long from, long long lastStart) const;
    __attribute__((target("avx2"))) long long findAvx2(const char* data, long long from, long long lastStart) const;
#endif

    QByteArray needle;
    Pair pair;
    bool caseInsensitive = false;
    bool pairIsWhole = false; // the pattern is no longer than the two tested bytes
    bool useAvx2 = false;
    bool useScalar = false;
};

} // namespace dadi
} // namespace orv

#endif
