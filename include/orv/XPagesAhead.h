#ifndef ORV_XPAGESAHEAD_H
#define ORV_XPAGESAHEAD_H

#include <orv/base_export.h>

#include <cstddef>
#include <cstdint>

namespace orv {

// Makes the pages of [from, from + bytes) present and writable in one call: a page first
// touched by a write costs a fault of its own, and under some hypervisors a fault costs ten
// times the work of backing the page in bulk. Contents stay as they are; where the kernel
// cannot (an older kernel, a range not mapped writable) the pages come by faults as before.
// False when the kernel has no such call: asking again is of no use.
ORV_BASE_EXPORT bool backPages(const void* from, size_t bytes);

// Backs a growing heap of one thread a step ahead of its newest allocations. follow is handed
// the address of a block just allocated that stays (a result kept, a node of a tree); when it
// lies near or past the end of the pages backed so far, the next step after it is backed.
// Blocks taken from free lists lie below and change nothing. It is a hint only: no more than
// one step of pages is ever backed ahead of what the heap uses. Not thread-safe: one per thread.
class ORV_BASE_EXPORT XPagesAhead
{
public:
    static constexpr size_t kStep = 256 << 10;

    void follow(const void* newest);

private:
    static constexpr std::uintptr_t kReach = 4 * kStep; // growth that still counts as the same heap
    static constexpr int kStrays = 8;

    std::uintptr_t backedFrom = 0;
    std::uintptr_t backedTo = 0;
    int strays = 0; // blocks in a row from outside the window
};

} // namespace orv

#endif
