#ifndef ORV_DADI_XBYTESFINDERSET_H
#define ORV_DADI_XBYTESFINDERSET_H

#include "XBytesFinder.h"

#include <vector>

namespace orv {
namespace dadi {

// Tells whether any of a few byte patterns occurs in a block of bytes and counts the block's
// line feeds in the same pass: each 64-byte step loads the bytes once for the line feeds and
// tests the two rare bytes of every pattern. Immutable after construction; thread-safe.
class ORV_BASE_EXPORT XBytesFinderSet
{
public:
    using Level = XBytesFinder::Level;

    XBytesFinderSet() = default; // no pattern: nothing occurs
    explicit XBytesFinderSet(std::vector<XBytesFinder> patterns, Level level = Level::Best);

    // True when some pattern starts in data[0, size) and fits there; lineFeeds gains the
    // number of line feeds in data[0, size) either way. Never reads outside data[0, size).
    bool occursCounting(const char* data, long long size, unsigned long long& lineFeeds) const;

    const std::vector<XBytesFinder>& patterns() const { return finders; }

    // The number of line feeds in data[0, size).
    static unsigned long long countLineFeeds(const char* data, long long size, Level level = Level::Best);

    // Patterns tested in one pass; a set of more takes one pass per pattern.
    static constexpr int kFusedPatterns = 4;

private:
    bool occursApart(const char* data, long long size, unsigned long long& lineFeeds) const;
#if defined(__x86_64__)
    template <int N>
    __attribute__((target("avx2"))) bool occursAvx2(const char* data, long long size,
                                                    unsigned long long& lineFeeds) const;
#endif

    std::vector<XBytesFinder> finders;
    long long reach = 0; // longest pattern less one
    bool always = false; // the empty pattern is part of the set
    bool fused = false;
    Level level = Level::Best;
};

} // namespace dadi
} // namespace orv

#endif
