#ifndef ORV_FUZZ_FUZZCHECK_H
#define ORV_FUZZ_FUZZCHECK_H

// The check of a fuzz harness: a failed one prints the condition and two values, then aborts,
// so that libFuzzer (or the replay test) reports the input.

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzCheckFailed(const char* what, long long a, long long b)
{
    std::fprintf(stderr, "fuzz check failed: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

#define CHECK(cond, a, b)                                                                                              \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            fuzzCheckFailed(#cond, static_cast<long long>(a), static_cast<long long>(b));                              \
    } while (0)

#endif
