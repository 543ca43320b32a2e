/*
 * Gives each thread its kernel id, fetched once and then cached per thread.
 */
#include <orv/ThreadTools.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace orv {

unsigned int getCurrentThreadID()
{
    thread_local const unsigned int id = static_cast<unsigned int>(::syscall(SYS_gettid));
    return id;
}

} // namespace orv
