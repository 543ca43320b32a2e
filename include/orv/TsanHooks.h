#ifndef ORV_TSANHOOKS_H
#define ORV_TSANHOOKS_H

#if defined(__SANITIZE_THREAD__)
#include <orv/base_export.h>
#include <sanitizer/tsan_interface.h>
#endif

namespace orv {

#if defined(__SANITIZE_THREAD__)
// What runs on a pool released at their end; a wait for a pool acquires it.
ORV_BASE_EXPORT void* tsanPoolRunsEnded();
#endif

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

inline void tsanRelease(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(address));
#else
    (void)address;
#endif
}

// The end of a run on a thread pool, acquired by the pool's waitForDone.
inline void tsanPoolRunEnded()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(tsanPoolRunsEnded());
#endif
}

} // namespace orv

#endif
