#ifndef ORV_TSANHOOKS_H
#define ORV_TSANHOOKS_H

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace orv {

// Hand-overs that Qt's (uninstrumented) library makes, told to ThreadSanitizer: the receiving
// side acquires what the handing side released (e.g. a runnable started on a thread pool).
// Nothing in other builds.
inline void tsanAcquire(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(address));
#else
    (void)address;
#endif
}

} // namespace orv

#endif
