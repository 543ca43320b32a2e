#ifndef ORV_TIMESTATSGENERATION_H
#define ORV_TIMESTATSGENERATION_H

#include <atomic>

namespace orv {

// Counts the clears of the time statistics; a handle made before the last clear is stale.
inline std::atomic<unsigned int>& timeStatsGeneration()
{
    static std::atomic<unsigned int> generation{0};
    return generation;
}

} // namespace orv

#endif
