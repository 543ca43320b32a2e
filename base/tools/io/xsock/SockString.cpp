/*
 * Searches the text only while isOK() holds; otherwise contains() answers false.
 */
#include <orv/net/SockString.h>

namespace orv {

SockString::~SockString() = default;

bool SockString::contains(const QString& s) const
{
    return isOK() && text.contains(s);
}

} // namespace orv
