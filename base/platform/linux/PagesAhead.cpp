#include <orv/XPagesAhead.h>

#include <cerrno>

#include <sys/mman.h>
#include <unistd.h>

namespace orv {

namespace {

std::uintptr_t pageSize()
{
    static const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

bool backPages(const void* from, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    if (from == nullptr || bytes == 0)
        return true;
    const std::uintptr_t page = pageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(from) + bytes;
    if (::madvise(reinterpret_cast<void*>(start), static_cast<size_t>(end - start), MADV_POPULATE_WRITE) == 0)
        return true;
    // other failures are left alone: the pages then come by faults
    return errno != EINVAL;
#else
    (void)from;
    (void)bytes;
    return false;
#endif
}

void XPagesAhead::follow(const void* newest)
{
    const auto at = reinterpret_cast<std::uintptr_t>(newest);
    if (at == 0)
        return;
    const std::uintptr_t page = at & ~(pageSize() - 1);
    const bool near = backedTo != 0 && at + kStep / 2 >= backedTo && at < backedTo + kReach;
    if (!near) {
        // Inside what is backed, or elsewhere: a block another heap lent (a thread's cache
        // keeps blocks of every heap it freed). Only blocks that keep coming from elsewhere
        // move the window there.
        if (at >= backedFrom && at < backedTo) {
            strays = 0;
            return;
        }
        if (backedTo != 0 && ++strays < kStrays)
            return;
        backedFrom = page;
        backedTo = page;
    }
    strays = 0;
    const std::uintptr_t end = page + kStep;
    backPages(reinterpret_cast<const void*>(backedTo), static_cast<size_t>(end - backedTo));
    backedTo = end;
}

} // namespace orv
