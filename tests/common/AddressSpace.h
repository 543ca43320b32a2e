#ifndef ORV_TESTS_ADDRESS_SPACE_H
#define ORV_TESTS_ADDRESS_SPACE_H

// Tests of what happens when memory runs out: they limit the address space of a child process.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

namespace orvtest {

// The address sanitizer reserves more address space than any such limit allows.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process uses now, in bytes (0 when unknown).
inline unsigned long long addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toULongLong() << 10;
    }
    return 0;
}

// Limits this process's address space to what it uses now and `more` bytes; false when it can't.
inline bool limitAddressSpace(unsigned long long more)
{
    const unsigned long long inUse = addressSpaceInUse();
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = rlim_t(inUse + more);
    return inUse != 0 && ::setrlimit(RLIMIT_AS, &lim) == 0;
}

} // namespace orvtest

#endif
