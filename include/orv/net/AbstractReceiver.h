#ifndef ORV_NET_ABSTRACTRECEIVER_H
#define ORV_NET_ABSTRACTRECEIVER_H

#include <orv/base_export.h>

namespace orv {

// Anything bytes can be received from.
class ORV_BASE_EXPORT AbstractReceiver
{
public:
    // Bytes placed into buffer (at most length); 0 or less when nothing was received.
    virtual int receive(void* buffer, int length, int flags) = 0;
    virtual int closeReceiver() = 0;

protected:
    ~AbstractReceiver() = default;
};

} // namespace orv

#endif
